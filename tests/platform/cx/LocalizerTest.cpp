/*
** Tests of TcxLocalizer: the translation file's format, the choice of the language and the
** switch of the pack's texts.
*/
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cx/cxClasses.h"
#include "cx/cxLocalizer.h"
#include "cx/dxCore.h"

namespace {

class LocalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavro-cx-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        dxInitialize();
    }
    void TearDown() override {
        localizer.reset();
        dxFinalize();
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& text) {
        const std::string path = dir + "/traducao.ini";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string dir;
    std::unique_ptr<TcxLocalizer> localizer = std::make_unique<TcxLocalizer>(nullptr);
};

const char kTwoLanguages[] = "\xEF\xBB\xBF# the pack's texts\r\n"
                             "[Português]\r\n"
                             "cxSGridNoDataInfo=<Nenhum dado>\r\n"
                             "; no group box text: it keeps its default\r\n"
                             "cxSUnknownText=ignored\r\n"
                             "[ Español ]\r\n"
                             "cxSGridNoDataInfo=<No hay datos>\r\n"
                             "cxSGridGroupByBoxCaption=Arrastre una columna\\naquí \\\\ para agrupar\r\n";

}  // namespace

TEST_F(LocalizerTest, APackTextIsTranslatedResetAndAddedAgainWithANewDefault) {
    const std::vector<std::string> names = cxResourceStringNames();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), "cxSGridNoDataInfo");
    EXPECT_EQ(names.back(), "cxSGridClearSorting");
    EXPECT_TRUE(cxSetResourceString("cxSGridNoDataInfo", "<vazio>"));
    EXPECT_FALSE(cxSetResourceString("cxSNoSuchText", "x"));
    EXPECT_FALSE(cxHasResourceString("cxSNoSuchText"));
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<vazio>");
    EXPECT_EQ(cxGetResourceStringDefault("cxSGridNoDataInfo"), "<No data to display>");
    cxResetResourceStrings();
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No data to display>");

    // Added again, a text takes the new default in place of its translation; a new one goes last.
    EXPECT_TRUE(cxSetResourceString("cxSGridClearSorting", "Sem ordem"));
    cxAddResourceString("cxSGridClearSorting", "Clear the sorting");
    cxAddResourceString(std::string("cxSOwnText_") + "of a later unit", "its own default text");
    EXPECT_EQ(cxGetResourceString("cxSGridClearSorting"), "Clear the sorting");
    EXPECT_EQ(cxGetResourceStringDefault("cxSGridClearSorting"), "Clear the sorting");
    EXPECT_EQ(cxGetResourceString("cxSOwnText_of a later unit"), "its own default text");
    EXPECT_TRUE(cxSetResourceString("cxSOwnText_of a later unit", "o seu texto"));
    EXPECT_EQ(cxGetResourceString("cxSOwnText_of a later unit"), "o seu texto");
    cxResetResourceStrings();
    EXPECT_EQ(cxGetResourceString("cxSOwnText_of a later unit"), "its own default text");
    ASSERT_EQ(cxResourceStringNames().size(), 10u);
    EXPECT_EQ(cxResourceStringNames().back(), "cxSOwnText_of a later unit");
}

TEST_F(LocalizerTest, ReadsTheLanguagesInTheirOrder) {
    localizer->LoadFromFile(Write(kTwoLanguages));
    ASSERT_EQ(localizer->LanguageCount(), 2);
    EXPECT_EQ(localizer->LanguageName(0), "Português");
    EXPECT_EQ(localizer->LanguageName(1), "Español");
    EXPECT_FALSE(localizer->Active());
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No data to display>");  // not active yet
}

TEST_F(LocalizerTest, TheChosenLanguageReplacesTheDefaultsWhileActive) {
    localizer->LoadFromFile(Write(kTwoLanguages));
    localizer->SetLanguageIndex(1);
    localizer->SetActive(true);
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No hay datos>");
    EXPECT_EQ(cxGetResourceString("cxSGridGroupByBoxCaption"), "Arrastre una columna\naquí \\ para agrupar");
    localizer->SetLanguageIndex(0);
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<Nenhum dado>");
    EXPECT_EQ(cxGetResourceString("cxSGridGroupByBoxCaption"), "Drag a column header here to group by that column");
    EXPECT_FALSE(cxHasResourceString("cxSUnknownText"));
    localizer->SetActive(false);
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No data to display>");
    localizer->SetActive(true);
    localizer.reset();  // freeing the localizer gives the defaults back too
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No data to display>");
}

TEST_F(LocalizerTest, AnIndexOutsideTheLanguagesIsBroughtIntoThem) {
    localizer->LoadFromFile(Write(kTwoLanguages));
    const struct { int set, used; } cases[] = {{0, 0}, {1, 1}, {2, 1}, {9, 1}, {-1, 0}};
    for (const auto& c : cases) {
        localizer->SetLanguageIndex(c.set);
        EXPECT_EQ(localizer->LanguageIndex(), c.used) << c.set;
    }
    localizer->LoadFromFile(Write("[Único]\ncxSGridNoDataInfo=só\n"));
    localizer->SetLanguageIndex(1);
    localizer->SetActive(true);
    EXPECT_EQ(localizer->LanguageIndex(), 0);
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "só");
}

TEST_F(LocalizerTest, AFileNotInTheFormatIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"cxSGridNoDataInfo=x\n", "line 1: a translation must follow a language section"},
                 {"[A]\n\nplain text\n", "line 3: expected a section"},
                 {"[A]\n[]\n", "line 2: a language section needs a name"},
                 {"[A\n", "line 1: a section name must end with ']'"},
                 {"[A]\n=x\n", "line 2: a translation needs a resource name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            localizer->LoadFromFile(Write(c.text));
            ADD_FAILURE() << "loaded";
        } catch (const EcxLocalizerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(localizer->LanguageCount(), 0);
        EXPECT_THROW(localizer->SetActive(true), EcxLocalizerError);
    }
    EXPECT_THROW(localizer->LoadFromFile(dir + "/missing.ini"), EcxLocalizerError);
}

TEST_F(LocalizerTest, LoadingAnotherFileSwitchesTheLocalizerOff) {
    localizer->LoadFromFile(Write(kTwoLanguages));
    localizer->SetActive(true);
    localizer->LoadFromFile(Write("[B]\ncxSGridNoDataInfo=b\n"));
    EXPECT_FALSE(localizer->Active());
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No data to display>");
}
