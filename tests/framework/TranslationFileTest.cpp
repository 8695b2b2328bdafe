/*
** Tests of the grid translation file that the data module loads at library start from the
** folder of the host program (this test program's folder: the test is built into a folder of
** its own, and its cases run one after the other in one test). The last cases load a built
** routine library from another folder, so that reading the library's folder shows.
*/
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TavroPlugin.h"
#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "bdetest.h"
#include "cx/cxClasses.h"
#include "ws/Automation.h"

TEST(TranslationFile, LoadedFromTheHostProgramsFolderAtIndexOne) {
    const std::string path = HostProgramFolder() + kTranslationFileName;
    const std::string english = "<No data to display>";
    const struct {
        const char* name;
        const char* file;  // nullptr: no file
        bool active;
        const char* text;
        bool error;
    } cases[] = {
        {"no file", nullptr, false, "<No data to display>", false},
        {"one language", "[Português]\ncxSGridNoDataInfo=<Nenhum dado>\n", true, "<Nenhum dado>", false},
        {"two languages",
         "# the pack's texts\n[Português]\ncxSGridNoDataInfo=<Nenhum dado>\n"
         "[Español]\ncxSGridNoDataInfo=<No hay datos>\ncxSFilterBoxAllCaption=(Todos)\n",
         true, "<No hay datos>", false},
        {"three languages", "[A]\ncxSGridNoDataInfo=a\n[B]\ncxSGridNoDataInfo=b\n[C]\ncxSGridNoDataInfo=c\n", true, "b",
         false},
        {"not the format", "cxSGridNoDataInfo=sem seção\n", false, "<No data to display>", true},
        {"no language", "# nothing\n", false, "<No data to display>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path.c_str());
        if (c.file) std::ofstream(path) << c.file;
        ws_reset_logs();
        ScriptedUser user;
        if (c.error) user.Answer(mrOk);
        LibInit();  // the library starts whatever the file holds
        ASSERT_NE(DataModule_Library, nullptr);
        EXPECT_EQ(DataModule_Library->cxLocalizer->Active(), c.active);
        EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), c.text);
        EXPECT_EQ(user.Pending(), 0);
        EXPECT_EQ(ui::Boxes().size(), c.error ? 1u : 0u);
        LibExit();
        EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "");  // the pack is finalized
    }
    ::unlink(path.c_str());
    (void)english;

    // A file that the pack refuses shows an error box when the library reads it: the one in
    // the host program's folder is read, the one beside the library is not.
    const bdetest::TempDir libraryFolder;
    const std::string library = libraryFolder.path() + "/libratesplug.so";
    std::filesystem::copy_file(TAVRO_RATESPLUG_PATH, library);
    const std::string refused = "# nothing\n";
    const std::string accepted = "[Português]\ncxSGridNoDataInfo=<Nenhum dado>\n";
    const struct {
        const char* name;
        const std::string& host;    // the file in the host program's folder
        const std::string& beside;  // the file beside the library
        bool error;
    } loads[] = {
        {"refused beside the library", accepted, refused, false},
        {"refused in the host's folder", refused, accepted, true},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.name);
        std::ofstream(path) << c.host;
        std::ofstream(libraryFolder.path() + "/" + kTranslationFileName) << c.beside;
        ws_reset_logs();
        ScriptedUser user;
        if (c.error) user.Answer(mrOk);
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        EXPECT_EQ(user.Pending(), 0);
        EXPECT_EQ(ui::Boxes().size(), c.error ? 1u : 0u);
        reinterpret_cast<TLibExitProc>(dlsym(handle, kLibExitExport))();
        dlclose(handle);
    }
    ::unlink(path.c_str());
}
