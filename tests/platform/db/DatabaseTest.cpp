/*
** TDatabase and the session: adopting the host's connection, a connection of its own with
** AfterConnect, Params refused while connected, lookup by name, the data sets list,
** transactions, and the engine's errors.
*/
#include <gtest/gtest.h>

#include "DbFixture.h"

namespace {

class Database : public DbFixture {};

TEST_F(Database, AdoptsTheHostsConnectionWithoutAfterConnect) {
    TDatabase other;
    other.SetDatabaseName("Outra");
    other.SetLoginPrompt(true);  // no login happens on an adopted handle
    int connects = 0;
    other.AfterConnect = [&](TObject*) { ++connects; };
    other.SetHandle(Conn);
    EXPECT_TRUE(other.Connected());
    EXPECT_EQ(other.Handle(), Conn);
    EXPECT_EQ(connects, 0);
    other.SetHandle(nullptr);
    EXPECT_FALSE(other.Connected());
    EXPECT_EQ(bde_exec(Conn, "SELECT 1 FROM DUAL"), BDE_OK);  // the host's connection stays open
}

TEST_F(Database, ParamsRefusedWhileBoundAndTakenWhenUnbound) {
    EXPECT_THROW(Db->Params()->Add("LANGUAGE=2"), EDatabaseError);
    EXPECT_THROW(Db->Params()->SetText("A=1\r\n"), EDatabaseError);
    EXPECT_EQ(Db->Params()->Count(), 0);
    Db->SetHandle(nullptr);
    Db->Params()->SetText("LANGUAGE=2\r\nDEFAULT COMPANY=12\r\n");
    Db->SetHandle(Conn);
    EXPECT_EQ(Db->Params()->Values("default company"), "12");
}

TEST_F(Database, OwnConnectionFromParamsRunsAfterConnect) {
    TDatabase own;
    own.SetDatabaseName("Propria");
    own.SetLoginPrompt(false);
    own.Params()->Add("SERVER NAME=:memory:");
    own.Params()->Add("USER NAME=TAVRO");
    std::vector<std::string> seen;
    own.AfterConnect = [&](TObject* sender) {
        EXPECT_EQ(sender, &own);
        auto q = Query({"SELECT 'ligado' X FROM DUAL"}, "PROPRIA");  // runs on the new connection
        q->Open();
        seen.push_back(q->FieldByName("X")->AsString());
    };
    own.Open();
    EXPECT_TRUE(own.Connected());
    EXPECT_NE(own.Handle(), Conn);
    EXPECT_EQ(std::string(bde_user(own.Handle())), "TAVRO");
    EXPECT_EQ(seen, (std::vector<std::string>{"ligado"}));
    EXPECT_EQ(own.DataSetCount(), 0);
    own.Close();
    EXPECT_FALSE(own.Connected());

    TDatabase prompting;
    prompting.SetDatabaseName("Perguntando");
    prompting.Params()->Add("SERVER NAME=:memory:");
    prompting.OnLogin = [](TDatabase*, TStrings* login) { login->SetValues("USER NAME", "OUTRO"); };
    prompting.Open();
    EXPECT_EQ(std::string(bde_user(prompting.Handle())), "OUTRO");

    TDatabase noDialog;  // a login prompt with nobody to ask
    noDialog.SetDatabaseName("SemDialogo");
    noDialog.Params()->Add("SERVER NAME=:memory:");
    EXPECT_THROW(noDialog.Open(), EDatabaseError);
    EXPECT_FALSE(noDialog.Connected());
}

TEST_F(Database, DataSetsFindTheirDatabaseWithoutRegardToCase) {
    EXPECT_EQ(Session->FindDatabase("data_base"), Db.get());
    auto a = Query({"SELECT 1 X FROM DUAL"}, "Data_Base");
    auto b = Query({"SELECT 2 X FROM DUAL"}, "data_base");
    a->Open();
    b->Open();
    EXPECT_EQ(b->Database(), Db.get());
    EXPECT_EQ(Db->DataSetCount(), 2);
    Db->CloseDataSets();
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(Db->DataSetCount(), 0);
    auto unknown = Query({"SELECT 1 X FROM DUAL"}, "Nenhuma");
    EXPECT_THROW(unknown->Open(), EDatabaseError);

    // Unbinding closes what runs on the database.
    a->Open();
    Db->SetHandle(nullptr);
    EXPECT_FALSE(a->Active());
}

TEST_F(Database, TransactionsFollowTheEngine) {
    Exec("UPDATE TAVRO_FIN.INDICE SET DESCRICAO = 'antes' WHERE CODIGO_INDICE = 1");  // pending
    EXPECT_FALSE(Db->InTransaction());
    Db->StartTransaction();
    EXPECT_TRUE(Db->InTransaction());
    EXPECT_THROW(Db->StartTransaction(), EDBEngineError);
    auto q = Query({"UPDATE TAVRO_FIN.INDICE SET DESCRICAO = 'durante' WHERE CODIGO_INDICE = 2"});
    q->ExecSQL();
    Db->Rollback();
    EXPECT_FALSE(Db->InTransaction());
    // The rollback covered the changes made before the transaction began.
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = 1"), "Dolar");
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = 2"), "Euro");

    q->ExecSQL();
    Db->StartTransaction();
    Db->Commit();
    EXPECT_FALSE(Db->InTransaction());
    EXPECT_EQ(bde_has_pending_changes(Conn), 0);
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = 2"), "durante");
}

int RaiseOnline(bde_call* call, void*) { return bde_call_raise(call, 20001, "CTB_ONLINE: conta contabil inexistente"); }

TEST_F(Database, EngineErrorsCarryTheEnginesText) {
    auto q = Query({"SELECT * FROM TAVRO.NAO_EXISTE"});
    try {
        q->Open();
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-00942: table or view does not exist");
        EXPECT_EQ(e.Errors(0).NativeError, 942);
        EXPECT_EQ(e.ClassName(), "EDBEngineError");
    }
    EXPECT_FALSE(q->Active());

    ASSERT_EQ(bde_register_routine("TAVRO.PKG_TESTE.FALHA", BDE_PROCEDURE, 0, 0, &RaiseOnline, nullptr), BDE_OK);
    auto block = Query({"BEGIN TAVRO.PKG_TESTE.FALHA; END;"});
    try {
        block->ExecSQL();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("CTB_ONLINE"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ORA-20001"), std::string::npos) << e.what();
    }
}

TEST_F(Database, AQueryWhoseTextHoldsANulIsRefusedAndNothingRuns) {
    // Cut at the NUL, this would delete every row of the table.
    using namespace std::string_literals;
    auto q = Query({"DELETE FROM TAVRO_FIN.INDICE \0WHERE CODIGO_INDICE = 3"s});
    try {
        q->ExecSQL();
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(std::string(e.what()), "ORA-00911: invalid character (a NUL byte at offset 29 of the statement)");
        EXPECT_EQ(e.Errors(0).NativeError, 911);
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TAVRO_FIN.INDICE"), "3");
}

}  // namespace
