/*
** TDataSet through TQuery: navigation, bookmarks, Locate, states, the order of events and of
** the data links' notifications, refused actions, DisableControls.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DbFixture.h"
#include "rtl/Exceptions.h"

namespace {

using Log = std::vector<std::string>;

// A data link that writes what it is told into a log.
class LoggingLink : public TDataLink {
public:
    explicit LoggingLink(Log& log) : FLog(log) {}
    std::function<void()> OnUpdateData;

protected:
    void ActiveChanged() override { FLog.push_back(Active() ? "link:active" : "link:inactive"); }
    void EditingChanged() override { FLog.push_back(Editing() ? "link:editing" : "link:browsing"); }
    void DataSetChanged() override { FLog.push_back("link:changed"); }
    void DataSetScrolled(int distance) override { FLog.push_back("link:scrolled " + std::to_string(distance)); }
    void RecordChanged(TField* field) override {
        FLog.push_back(field ? "link:field " + field->FieldName() : "link:record");
    }
    void UpdateData() override {
        FLog.push_back("link:update");
        if (OnUpdateData) OnUpdateData();
    }

private:
    Log& FLog;
};

class DataSet : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Q = Query({"SELECT CODIGO_INDICE, DESCRICAO, TIPO FROM TAVRO_FIN.INDICE ORDER BY CODIGO_INDICE"});
        Q->SetCachedUpdates(true);
        Source.SetDataSet(Q.get());
        Link = std::make_unique<LoggingLink>(L);
        Link->SetDataSource(&Source);
    }
    void TearDown() override {
        Source.OnStateChange = nullptr;
        Source.OnDataChange = nullptr;
        Link.reset();
        Q.reset();
        DbFixture::TearDown();
    }
    void LogEvents() {
        auto log = [this](const char* name) { return [this, name](TDataSet*) { L.push_back(name); }; };
        Q->BeforeOpen = log("BeforeOpen");
        Q->AfterOpen = log("AfterOpen");
        Q->BeforeClose = log("BeforeClose");
        Q->AfterClose = log("AfterClose");
        Q->BeforeInsert = log("BeforeInsert");
        Q->OnNewRecord = log("OnNewRecord");
        Q->AfterInsert = log("AfterInsert");
        Q->BeforeEdit = log("BeforeEdit");
        Q->AfterEdit = log("AfterEdit");
        Q->BeforePost = log("BeforePost");
        Q->AfterPost = log("AfterPost");
        Q->BeforeCancel = log("BeforeCancel");
        Q->AfterCancel = log("AfterCancel");
        Q->BeforeDelete = log("BeforeDelete");
        Q->AfterDelete = log("AfterDelete");
        Q->AfterScroll = log("AfterScroll");
    }
    std::string Codes() {
        std::string out;
        TBookmark here = Q->GetBookmark();
        for (Q->First(); !Q->Eof(); Q->Next()) out += Q->FieldByName("CODIGO_INDICE")->AsString() + " ";
        if (Q->BookmarkValid(here)) Q->GotoBookmark(here);
        return out;
    }

    std::unique_ptr<TQuery> Q;
    TDataSource Source;
    Log L;
    std::unique_ptr<LoggingLink> Link;
};

TEST_F(DataSet, Navigation) {
    Q->Open();
    EXPECT_TRUE(Q->Bof());
    EXPECT_FALSE(Q->Eof());
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_EQ(Q->RecNo(), 1);
    Q->Next();
    Q->Next();
    EXPECT_EQ(Q->RecNo(), 3);
    EXPECT_FALSE(Q->Eof());
    Q->Next();
    EXPECT_TRUE(Q->Eof());
    EXPECT_EQ(Q->RecNo(), 3);
    EXPECT_EQ(Q->MoveBy(-5), -2);
    EXPECT_TRUE(Q->Bof());
    Q->Last();
    EXPECT_TRUE(Q->Eof());
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Iene");
    Q->Prior();
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Euro");
    Q->SetRecNo(1);
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Dolar");

    TBookmark euro = 0;
    ASSERT_TRUE(Q->Locate("descricao", Variant("EU"), loCaseInsensitive | loPartialKey));
    euro = Q->GetBookmark();
    EXPECT_FALSE(Q->Locate("DESCRICAO", Variant("EU"), {}));
    EXPECT_EQ(Q->RecNo(), 2);
    ASSERT_TRUE(Q->Locate("TIPO;CODIGO_INDICE", VarArrayOf({Variant("D"), Variant(3.0)})));
    EXPECT_EQ(Q->RecNo(), 3);
    Q->GotoBookmark(euro);
    EXPECT_EQ(Q->RecNo(), 2);
    Q->Delete();
    EXPECT_FALSE(Q->BookmarkValid(euro));
    EXPECT_THROW(Q->GotoBookmark(euro), EDatabaseError);

    auto empty = Query({"SELECT * FROM TAVRO_FIN.INDICE WHERE 1 = 0"});
    empty->Open();
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_TRUE(empty->Bof());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(empty->RecNo(), 0);
    EXPECT_EQ(empty->MoveBy(1), 0);
}

TEST_F(DataSet, EventsComeInTheVclsOrder) {
    LogEvents();
    Q->Open();
    Q->Next();
    Q->Insert();
    Q->FieldByName("CODIGO_INDICE")->SetAsInteger(9);
    Q->Post();
    Q->Edit();
    Q->Cancel();
    Q->Delete();
    Q->Close();
    const Log expected = {
        "BeforeOpen",
        "link:active",
        "AfterOpen",
        "AfterScroll",
        "link:scrolled 1",
        "AfterScroll",
        "BeforeInsert",
        "link:editing",
        "OnNewRecord",
        "link:changed",
        "AfterInsert",
        "AfterScroll",
        "link:field CODIGO_INDICE",
        "link:update",
        "BeforePost",
        "link:browsing",
        "link:changed",
        "AfterPost",
        "BeforeEdit",
        "link:editing",
        "link:record",
        "AfterEdit",
        "BeforeCancel",
        "link:browsing",
        "link:changed",
        "AfterCancel",
        "BeforeDelete",
        "link:changed",
        "AfterDelete",
        "AfterScroll",
        "BeforeClose",
        "link:inactive",
        "AfterClose",
    };
    EXPECT_EQ(L, expected);
    Q->Open();
    EXPECT_EQ(Codes(), "1 2 3 ");
}

TEST_F(DataSet, AnAbortFromABeforeEventLeavesTheStateAsItWas) {
    Q->Open();
    Q->Edit();
    Q->FieldByName("DESCRICAO")->SetAsString("Dollar");
    Q->BeforePost = [](TDataSet*) { Abort(); };
    EXPECT_THROW(Q->Post(), EAbort);
    EXPECT_EQ(Q->State(), dsEdit);
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Dollar");
    Q->BeforePost = nullptr;
    Q->Post();
    EXPECT_EQ(Q->State(), dsBrowse);

    Q->BeforeInsert = [](TDataSet*) { Abort(); };
    EXPECT_THROW(Q->Append(), EAbort);
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 3);
    Q->BeforeDelete = [](TDataSet*) { Abort(); };
    EXPECT_THROW(Q->Delete(), EAbort);
    EXPECT_EQ(Q->RecordCount(), 3);
}

TEST_F(DataSet, AnAfterInsertHandlerMayCancelTheInsertion) {
    Q->Open();
    Q->Next();
    int scrolls = 0;
    Q->AfterInsert = [](TDataSet* ds) { ds->Cancel(); };
    Q->AfterScroll = [&](TDataSet*) { ++scrolls; };
    Q->Insert();
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_EQ(Q->FieldByName("CODIGO_INDICE")->AsInteger(), 2);  // back on the row it stood on
    EXPECT_EQ(scrolls, 1);
    EXPECT_FALSE(Q->UpdatesPending());
}

TEST_F(DataSet, MovingOffARowPostsItWhenModifiedAndCancelsItOtherwise) {
    Q->Open();
    Q->Edit();
    Q->FieldByName("DESCRICAO")->SetAsString("Dollar");
    Q->Next();
    EXPECT_EQ(Q->State(), dsBrowse);
    Q->First();
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Dollar");
    EXPECT_EQ(Q->UpdateStatus(), usModified);

    Q->Insert();
    EXPECT_EQ(Q->RecordCount(), 3);  // the new row is not counted before it is posted
    Q->Next();                       // nothing typed: the new row goes away
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_EQ(Codes(), "1 2 3 ");

    Q->First();
    Q->Insert();
    Q->FieldByName("CODIGO_INDICE")->SetAsInteger(0);
    Q->Last();
    EXPECT_EQ(Codes(), "0 1 2 3 ");
}

TEST_F(DataSet, LinksAreToldOfTheOpenBeforeAfterOpenAndWritePendingValuesBeforePost) {
    bool activeInAfterOpen = false;
    Q->AfterOpen = [&](TDataSet*) { activeInAfterOpen = Link->Active(); };
    Q->Open();
    EXPECT_TRUE(activeInAfterOpen);

    Link->OnUpdateData = [&] { Q->FieldByName("DESCRICAO")->SetAsString("typed"); };
    Q->Edit();
    L.clear();
    Q->Post();
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "typed");
    // The link that writes is not told of its own change.
    EXPECT_EQ(std::count(L.begin(), L.end(), "link:field DESCRICAO"), 0);
    EXPECT_EQ(Q->UpdateStatus(), usModified);
}

TEST_F(DataSet, DataSourceEventsAndAutoEdit) {
    Log events;
    Source.OnStateChange = [&](TObject*) { events.push_back("state"); };
    Source.OnDataChange = [&](TObject*, TField* f) { events.push_back(f ? "data " + f->FieldName() : "data"); };
    Q->Open();
    EXPECT_EQ(events, (Log{"state", "data"}));
    EXPECT_TRUE(Link->Edit());
    EXPECT_EQ(Q->State(), dsEdit);
    Q->Cancel();
    Source.SetAutoEdit(false);
    EXPECT_FALSE(Link->Edit());
    EXPECT_EQ(Q->State(), dsBrowse);
}

TEST_F(DataSet, DisableControlsHoldsNotificationsUntilEnableControls) {
    Q->Open();
    L.clear();
    Q->DisableControls();
    Q->Next();
    Q->Edit();
    Q->FieldByName("DESCRICAO")->SetAsString("X");
    Q->Post();
    Q->DisableControls();
    Q->EnableControls();
    EXPECT_TRUE(L.empty());
    Q->EnableControls();
    EXPECT_EQ(L, (Log{"link:changed"}));
    L.clear();
    Q->DisableControls();
    Q->Close();
    Q->Open();
    Q->EnableControls();
    EXPECT_EQ(L, (Log{"link:changed"}));
}

TEST_F(DataSet, AWindowOfRowsForAGrid) {
    Q->Open();
    Link->SetBufferCount(2);
    EXPECT_EQ(Link->RecordCount(), 2);
    EXPECT_EQ(Link->ActiveRecord(), 0);
    Q->Last();
    EXPECT_EQ(Link->ActiveRecord(), 1);  // the window moved to rows 2 and 3
    Link->SetActiveRecord(0);
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Euro");
    Link->SetActiveRecord(1);
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "Iene");
}

TEST_F(DataSet, EditingNeedsCachedUpdatesOrAnUpdateObject) {
    auto plain = Query({"SELECT * FROM TAVRO_FIN.INDICE"});
    plain->Open();
    EXPECT_FALSE(plain->CanModify());
    EXPECT_THROW(plain->Edit(), EDatabaseError);
    EXPECT_THROW(plain->Insert(), EDatabaseError);
    EXPECT_THROW(plain->Delete(), EDatabaseError);
    EXPECT_EQ(plain->State(), dsBrowse);
}

// The memory of closed data sets serves the next opens: every result, of whatever size and shape
// and in whichever data set, reads as the database has it, never with values of an earlier one.
TEST_F(DataSet, EachOpenReadsItsOwnResultWhateverCameBefore) {
    constexpr int kRows = 5000;  // more rows, cells and text than one block of each holds
    bde_stmt* ins = nullptr;
    ASSERT_EQ(
        bde_prepare(Conn, "INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, OBS) VALUES (:C, :D, :O)", &ins),
        BDE_OK);
    auto describe = [](int code) {
        char text[48];
        std::snprintf(text, sizeof text, "Indice %05d ...............................", code);
        return std::string(text, 40);
    };
    const std::string longObs(40000, 'x');
    for (int code = 10; code < 10 + kRows; ++code) {
        bde_bind_int64(ins, 0, code);
        bde_bind_text(ins, 1, describe(code).c_str());
        if (code % 1000 == 0) bde_bind_text(ins, 2, (std::to_string(code) + longObs).c_str());
        else bde_bind_null(ins, 2);
        ASSERT_EQ(bde_execute(ins), BDE_DONE) << bde_errmsg(Conn);
    }
    bde_finalize(ins);
    Exec("COMMIT");

    auto all = [&](const char* order) {
        Q->SQL()->SetText(
            std::string("SELECT CODIGO_INDICE, DESCRICAO, OBS FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE >= 10 "
                        "ORDER BY CODIGO_INDICE ") +
            order);
        Q->Open();
        ASSERT_EQ(Q->RecordCount(), kRows);
        int expected = order[0] == 'A' ? 10 : 10 + kRows - 1;
        const int step = order[0] == 'A' ? 1 : -1;
        for (Q->First(); !Q->Eof(); Q->Next(), expected += step) {
            ASSERT_EQ(Q->FieldByName("CODIGO_INDICE")->AsInteger(), expected);
            ASSERT_EQ(Q->FieldByName("DESCRICAO")->AsString(), describe(expected));
            ASSERT_EQ(Q->FieldByName("OBS")->AsString(),
                      expected % 1000 == 0 ? std::to_string(expected) + longObs : std::string());
        }
    };
    all("ASC");
    Q->First();
    Q->Edit();
    Q->FieldByName("DESCRICAO")->SetAsString("Editado");
    Q->Post();
    Q->Insert();
    Q->FieldByName("CODIGO_INDICE")->SetAsInteger(1);
    Q->Cancel();
    Q->Close();

    // Fewer rows and more columns in another data set, then the large result again, in the other
    // order, while that one is still open.
    auto other = Query({"SELECT CODIGO_INDICE, TIPO, VALOR, DATA, CONTADOR, CODIGO_EMPRESA, DESCRICAO",
                        "  FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE < 10 ORDER BY CODIGO_INDICE"});
    other->Open();
    std::string codes;
    for (; !other->Eof(); other->Next()) codes += other->FieldByName("CODIGO_INDICE")->AsString() + " ";
    EXPECT_EQ(codes, "1 2 3 ");
    EXPECT_TRUE(other->FieldByName("VALOR")->IsNull());
    EXPECT_EQ(other->FieldByName("DESCRICAO")->AsString(), "Iene");
    all("DESC");
}

}  // namespace
