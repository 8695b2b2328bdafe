/*
** Tests of the host protocol: LibInit, DBSync, ShowRoutineForm and LibExit.
*/
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "U_TAVRO.h"
#include "cx/dxCore.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "vcl/Dialogs.h"
#include "ws/Automation.h"

using fwtest::LibraryTest;

TEST_F(LibraryTest, LibInitMakesTheDataModuleOwnedByTheApplicationAndSetsTheDateFormat) {
    // Started again from another format, as the platform's default is already this one.
    LibExit();
    FormatSettings.ShortDateFormat = "yyyy-mm-dd";
    LibInit();
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->Owner(), static_cast<TComponent*>(Application));
    EXPECT_EQ(Application->FindComponent("DataModule_Library"), DataModule_Library);
    EXPECT_TRUE(dxInitialized());
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd/mm/yyyy");

    TDatabase* db = DataModule_Library->Database1;
    EXPECT_EQ(db->DatabaseName(), "Data_Base");
    EXPECT_EQ(db->DriverName(), "ORACLE");
    EXPECT_FALSE(db->LoginPrompt());
    EXPECT_FALSE(db->Connected());
    EXPECT_EQ(Session->FindDatabase("data_base"), db);

    TsiLangDispatcher* lang = DataModule_Library->siLangDispatcher_Main;
    EXPECT_EQ(lang->NumOfLanguages(), 3);
    EXPECT_EQ(lang->LangNames()->CommaText(), "Portuguese,Spanish,English");
    EXPECT_EQ(lang->ActiveLanguage(), 1);
    EXPECT_EQ(lang->Language(), "Portuguese");
    EXPECT_FALSE(DataModule_Library->cxLocalizer->Active());
}

TEST_F(LibraryTest, DBSyncBindsTheHostConnectionAndTakesTheHandOverRowsInOrder) {
    WriteRow("*BDE*USER NAME", "DEMO", 2);
    WriteRow("*BDE*SERVER NAME", "tavro", 1);
    WriteRow("*BDE*LANGUAGE", "3", 3);
    WriteRow("OUTRA", "fica", 4);  // not a hand-over row
    Sync();

    TDatabase* db = DataModule_Library->Database1;
    EXPECT_EQ(db->Handle(), host);
    EXPECT_EQ(db->Params()->Text(), "SERVER NAME=tavro\r\nUSER NAME=DEMO\r\nLANGUAGE=3\r\n");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'"), "0");
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION"), "1");
    // Nothing commits: the deletion waits in the host's transaction.
    EXPECT_TRUE(bde_has_pending_changes(host));
    EXPECT_TRUE(trace.Containing("commit").empty());
    EXPECT_TRUE(trace.Containing("COMMIT").empty());
    // Binding the host's connection runs none of the connect handler's statements.
    EXPECT_TRUE(trace.Containing("SET ROLE").empty());
    EXPECT_TRUE(trace.Containing("SET_NLS_PARAMETERS").empty());
    EXPECT_TRUE(trace.Containing("SET_EMPRESA").empty());
}

TEST_F(LibraryTest, DBSyncTakesTheLanguageAsAWholeNumberOrOne) {
    const struct {
        const char* value;  // nullptr: no row
        int language;
    } cases[] = {{"2", 2}, {"1", 1}, {"3", 3}, {"abc", 1}, {"2,5", 1}, {nullptr, 1}, {"7", 7}, {"0", 0}};
    for (const auto& c : cases) {
        if (c.value) WriteRow("*BDE*LANGUAGE", c.value, 1);
        Sync();
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), c.language)
            << (c.value ? c.value : "no row");
    }
}

TEST_F(LibraryTest, WindowsMadeAfterDBSyncStartInTheHostsLanguage) {
    const struct {
        const char* language;
        const char* caption;
    } cases[] = {{"2", "Ventana"}, {"3", "Window"}, {"1", "Janela"}, {"7", "Janela"}};
    for (const auto& c : cases) {
        WriteRow("*BDE*LANGUAGE", c.language, 1);
        Sync();
        std::unique_ptr<TForm> form(TComponent::Create<TForm>(nullptr));
        form->SetName("F_Janela");
        auto* lang = new TsiLang(form.get());
        lang->AddTranslation("F_Janela", siCaption, {"Janela", "Ventana", "Window"});
        lang->SetLangDispatcherName("DataModule_Library.siLangDispatcher_Main");
        lang->Resolve();
        EXPECT_EQ(form->Caption(), c.caption) << c.language;
    }
}

TEST_F(LibraryTest, DBSyncCreatesTheApplicationWindowAndASecondCallKeepsIt) {
    if (Application->Handle()) ws_destroy_window(Application->Handle());
    ASSERT_FALSE(ws_is_window(Application->Handle()));
    Sync();
    const ws_hwnd window = Application->Handle();
    EXPECT_TRUE(ws_is_window(window));
    Sync();
    EXPECT_EQ(Application->Handle(), window);
}

TEST_F(LibraryTest, DBSyncRemovesEveryBdeFromTheNameAndKeepsOnlyTheHandOverRows) {
    WriteRow("*BDE*DEFAULT *BDE*COMPANY", "12", 1);
    WriteRow("*bde*LOWER", "x", 2);  // the match is exact in case
    Sync();
    EXPECT_EQ(DataModule_Library->Database1->Params()->Text(), "DEFAULT COMPANY=12\r\n");
}

TEST_F(LibraryTest, ASecondDBSyncReadsTheRowsWrittenInBetween) {
    WriteRow("*BDE*LANGUAGE", "2", 1);
    WriteRow("*BDE*A", "1", 2);
    Sync();
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 2);

    WriteRow("*BDE*B", "2", 1);
    Sync();
    TDatabase* db = DataModule_Library->Database1;
    EXPECT_EQ(db->Handle(), host);
    EXPECT_EQ(db->Params()->Text(), "B=2\r\n");  // the earlier parameters are gone
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 1);
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'"), "0");
    EXPECT_EQ(GetEmpresaAtual().AsInteger(), 1);  // still working on the host's connection
}

namespace {
// A query that records how it closes: as a data set of its own, or dropped by its database's close.
struct WatchedQuery : TQuery {
    std::vector<std::string> Events;
    WatchedQuery() {
        BeforeClose = [this](TDataSet*) { Events.push_back("closed"); };
    }
    void DatabaseGone_() override {
        Events.push_back("database closed");
        TDBDataSet::DatabaseGone_();
    }
};
}  // namespace

TEST_F(LibraryTest, DBSyncClosesTheDataSetsOfTheDatabaseFirst) {
    Sync();
    WatchedQuery query;
    query.SetDatabaseName("Data_Base");
    query.SQL()->Add("SELECT 1 X FROM DUAL");
    query.Open();
    query.Events.clear();
    Sync();
    EXPECT_FALSE(query.Active());
    // Closed before the database closes, which then finds no data set left to drop.
    EXPECT_EQ(query.Events, std::vector<std::string>{"closed"});
}

TEST_F(LibraryTest, AFailingHandOverQueryEndsDBSyncBeforeTheLanguageIsSet) {
    WriteRow("*BDE*LANGUAGE", "2", 1);
    Sync();
    bdetest::must(host, "DROP TABLE TAVRO.TAVRO_SESSION");
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(3);
    EXPECT_THROW(Sync(), EDatabaseError);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->ActiveLanguage(), 3);
    EXPECT_EQ(DataModule_Library->Database1->Params()->Text(), "LANGUAGE=2\r\n");
}

namespace {
// Set by a unit of the grid pack's loader when it is finalized: whether the data module was gone.
int gProbeFinalized = 0;
bool gModuleGoneAtFinalize = false;
}  // namespace

TEST_F(LibraryTest, LibExitEmptiesTheUnitVariableAndFinalizesThePackLast) {
    dxUnitsLoaderAddUnit(
        "probe", [] {},
        [] {
            ++gProbeFinalized;
            gModuleGoneAtFinalize = DataModule_Library == nullptr;
        });
    Sync();
    LibExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(Application->FindComponent("DataModule_Library"), nullptr);
    EXPECT_EQ(gProbeFinalized, 1);
    EXPECT_TRUE(gModuleGoneAtFinalize);
    EXPECT_FALSE(dxInitialized());
    EXPECT_EQ(Session->FindDatabase("Data_Base"), nullptr);
    // The exits of the library leave the host's connection open and its own.
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM DUAL"), "1");
    EXPECT_THROW(Sync(), Exception);  // nothing to bind any more
}

// ---- ShowRoutineForm ---------------------------------------------------------------------------

namespace {

// A routine window that records what happened to it.
struct Watch {
    int shown = 0;
    bool destroyed = false;
};

TForm* MakeRoutineForm(Watch& watch) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetName("F_Rotina");
    form->OnShow = [&watch](TObject*) { ++watch.shown; };
    form->OnDestroy = [&watch](TObject*) { watch.destroyed = true; };
    return form;
}

// Fixes the server clock, reads it back as the routine does, and gives the local clock
// `difference` days after it.
class ClockTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Sync();
        bde_set_server_clock(0, 1, EncodeDateTime(2024, 5, 10, 12, 0, 0, 0));
        server = GetDataServidor();
    }
    TDateTime server;
};

}  // namespace

TEST_F(ClockTest, AModalWindowShowsWhenTheClocksAreAtMostAnEighthOfADayApart) {
    const double oneSecond = 1.0 / 86400;
    const struct {
        double difference;  // local - server
        bool shows;
    } cases[] = {{0, true}, {0.125, true}, {-0.125, true}, {0.125 + oneSecond, false}, {-(0.125 + oneSecond), false},
                 {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difference);
        ws_reset_logs();
        Watch watch;
        TForm* form = MakeRoutineForm(watch);
        TFixedClock local(server + c.difference);
        ScriptedUser user;
        if (c.shows) user.Then([form] { form->SetModalResult(mrOk); });
        else user.Answer(mrOk, "Data/hora do servidor é muito diferente do computador local.");
        ShowRoutineForm(form, true);
        EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
        EXPECT_EQ(user.Pending(), 0);
        EXPECT_EQ(watch.shown, c.shows ? 1 : 0);
        EXPECT_TRUE(watch.destroyed);
        const auto boxes = ui::Boxes();
        if (c.shows) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Data/hora do servidor é muito diferente do computador local.");
            EXPECT_EQ(boxes[0].kind, WS_MB_WARNING);
            EXPECT_EQ(boxes[0].buttons, WS_BTN_OK);
        }
    }
    EXPECT_EQ(ws_failure_count(), 0);
}

TEST_F(ClockTest, AModelessWindowShowsWithoutTheCheckAndStaysWithTheApplication) {
    Watch watch;
    TForm* form = MakeRoutineForm(watch);
    TFixedClock local(server + 10);
    trace.Statements.clear();
    ShowRoutineForm(form, false);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_FALSE(watch.destroyed);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Owner(), static_cast<TComponent*>(Application));
    EXPECT_TRUE(ui::Boxes().empty());
    EXPECT_EQ(trace.Containing("SYSDATE").size(), 1u);  // the server clock is still read
    delete form;
    EXPECT_TRUE(watch.destroyed);
}

TEST_F(ClockTest, AFailingClockQueryEndsTheCallAndLeavesTheWindowToTheApplication) {
    Watch watch;
    TForm* form = MakeRoutineForm(watch);
    DataModule_Library->Database1->SetHandle(nullptr);  // no database to ask
    EXPECT_THROW(ShowRoutineForm(form, true), EDatabaseError);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_FALSE(watch.destroyed);
    EXPECT_EQ(form->Owner(), static_cast<TComponent*>(Application));
    delete form;
}
