/*
** Tests of the grid translation file that the data module loads at library start from the
** folder of the host program (this test program's folder: the test is built into a folder of
** its own, and its cases run one after the other in one test).
*/
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "U_Datamodule_Library.h"
#include "U_Library.h"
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
        {"three languages", "[A]\ncxSGridNoDataInfo=a\n[B]\ncxSGridNoDataInfo=b\n[C]\ncxSGridNoDataInfo=c\n",
         true, "b", false},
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
}
