/*
** Transactions as Oracle has them on a connection: no autocommit, the explicit transaction over
** pending work, statement-level rollback, blocks, sequences outside transactions, package state,
** two sessions on one file database, and a change of the structure as one transaction.
*/
#include "BdeFixture.h"

#include <chrono>
#include <thread>

using namespace bdetest;

namespace {

class Transactions : public SchemaTest {
protected:
    std::string count() { return scalar(c, "SELECT COUNT(*) FROM TAVRO.CONFIG_TAVRO"); }
};

TEST_F(Transactions, ChangesStayPendingUntilCommitOrRollback) {
    EXPECT_EQ(bde_has_pending_changes(c), 0);
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");
    EXPECT_EQ(bde_has_pending_changes(c), 1);
    EXPECT_EQ(bde_in_transaction(c), 0);
    EXPECT_EQ(bde_rollback(c), BDE_OK);
    EXPECT_EQ(count(), "1");
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");
    EXPECT_EQ(bde_commit(c), BDE_OK);
    EXPECT_EQ(bde_has_pending_changes(c), 0);
    EXPECT_EQ(bde_rollback(c), BDE_OK);
    EXPECT_EQ(count(), "2");
}

TEST_F(Transactions, AnExplicitTransactionCoversWorkAlreadyPending) {
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");  // the host's pending work
    ASSERT_EQ(bde_start_transaction(c), BDE_OK);
    EXPECT_EQ(bde_in_transaction(c), 1);
    EXPECT_EQ(bde_start_transaction(c), BDE_ERROR);
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (3)");
    ASSERT_EQ(bde_rollback(c), BDE_OK);
    EXPECT_EQ(bde_in_transaction(c), 0);
    EXPECT_EQ(count(), "1");
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");
    ASSERT_EQ(bde_start_transaction(c), BDE_OK);
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (3)");
    ASSERT_EQ(bde_commit(c), BDE_OK);
    EXPECT_EQ(bde_in_transaction(c), 0);
    bde_rollback(c);
    EXPECT_EQ(count(), "3");
}

TEST_F(Transactions, AFailedStatementUndoesOnlyItsOwnWork) {
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");
    // the second row violates the key: the statement inserts nothing
    Result r = q("INSERT INTO TAVRO_FIS.HISTORICO SELECT ID_HISTORICO + 1, 1, 'x' FROM TAVRO_FIS.HISTORICO");
    ASSERT_EQ(r.rc, BDE_ERROR);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.HISTORICO"), "2");
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(bde_has_pending_changes(c), 1);
    bde_commit(c);
    EXPECT_EQ(count(), "2");
}

TEST_F(Transactions, AFailedBlockUndoesItsOwnWorkAndKeepsEarlierWork) {
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");
    Result r =
        q("BEGIN\n  INSERT INTO TAVRO.CONFIG_TAVRO VALUES (3);\n  DELETE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;\n"
          "  INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'dup');\nEND;");
    ASSERT_EQ(r.rc, BDE_ERROR);
    EXPECT_EQ(r.error, "ORA-00001: unique constraint (TAVRO_FIS.PK_EMPRESA) violated\nORA-06512: at line 4");
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), "3");
}

TEST_F(Transactions, ABlocksCommitMakesEarlierWorkPermanentAndLeavesTheExplicitFlag) {
    ASSERT_EQ(bde_start_transaction(c), BDE_OK);
    must(c, "BEGIN \n DELETE /*PRG# 8630*/ FROM tavro_fis.inconsistencia_contabilizacao; \nEND; ");
    Result r = q("BEGIN \n tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(:codigo_empresa, :id_filial, "
                 ":data_inicial); \n commit; \nEND; ",
                 {{"codigo_empresa", 1.0}, {"id_filial", 8.0}, {"data_inicial", DateTime{day(2024, 3, 1)}}});
    ASSERT_EQ(r.rc, BDE_OK) << r.error;
    EXPECT_EQ(bde_has_pending_changes(c), 0);
    EXPECT_EQ(bde_in_transaction(c), 1);  // the block's commit is the database's, not the client's
    ASSERT_EQ(bde_rollback(c), BDE_OK);   // finds nothing of the run to undo
    EXPECT_EQ(scalar(c, "SELECT CODIGO_EMPRESA || '/' || CHAVE || '/' || TO_CHAR(DATA, 'DD/MM/YYYY') FROM "
                        "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
              "1/8/01/03/2024");
}

TEST_F(Transactions, PackageStateSurvivesTheRollbackOfAFailedRun) {
    Result r = q("BEGIN \n tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(99, 0, SYSDATE); \n commit; \nEND; ");
    ASSERT_EQ(r.rc, BDE_ERROR);
    EXPECT_NE(r.error.find("CTB_ONLINE"), std::string::npos);
    EXPECT_EQ(r.code, 20001);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), "3");
    must(c, "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(scalar(c, "SELECT DESCRICAO_ERRO FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE CHAVE IS NULL"),
              "Conta da moeda 2 ausente");
    must(c, "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
            "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
    must(c, "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
}

TEST_F(Transactions, SequencesNeverGiveAValueTwice) {
    const char* next = "SELECT TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL.NEXTVAL SEQUENCIAL FROM DUAL";
    EXPECT_EQ(scalar(c, next), "1");
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL.NEXTVAL)");
    bde_rollback(c);
    EXPECT_EQ(scalar(c, next), "3");
    EXPECT_EQ(scalar(c, "SELECT TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL.CURRVAL FROM DUAL"), "3");
    must(c, "CREATE SEQUENCE TAVRO.SQ_DEZ START WITH 10 INCREMENT BY 5");
    EXPECT_EQ(scalar(c, "SELECT TAVRO.SQ_DEZ.NEXTVAL + 0 FROM DUAL"), "10");
    EXPECT_EQ(scalar(c, "SELECT SQ_DEZ.NEXTVAL FROM DUAL"), "15");  // the user's own schema
}

TEST_F(Transactions, DdlCommitsPendingWork) {
    must(c, "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2)");
    must(c, "CREATE TABLE TAVRO.NOVA (X NUMBER)");
    EXPECT_EQ(bde_has_pending_changes(c), 0);
    bde_rollback(c);
    EXPECT_EQ(count(), "2");
    must(c, "DROP TABLE TAVRO.NOVA");
    EXPECT_EQ(q("SELECT * FROM TAVRO.NOVA").code, 942);
}

TEST_F(Transactions, TheStatementLogHidesTheRolePassword) {
    std::vector<std::string> log;
    bde_set_trace(
        c, [](void* u, const char* sql) { static_cast<std::vector<std::string>*>(u)->push_back(sql); }, &log);
    EXPECT_EQ(q("SET ROLE TAVRO_USER IDENTIFIED BY K7Q2ZX9PLM4T8WRB6YD3NC5HJ1VAE").rc, BDE_OK);
    Result bad = q("SET ROLE TAVRO_USER IDENTIFIED BY K7Q2ZX9PLM4T8WRB6YD3NC5HJ1VAX");
    EXPECT_EQ(bad.code, 1924);
    q("set role tavro_user identified by 'unterminated");
    bde_set_trace(c, nullptr, nullptr);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "SET ROLE TAVRO_USER IDENTIFIED BY ********");
    for (const std::string& l : log) EXPECT_EQ(l.find("K7Q2"), std::string::npos) << l;
    EXPECT_EQ(log[2].find("unterminated"), std::string::npos);
    EXPECT_EQ(bad.error.find("K7Q2"), std::string::npos);
}

class TwoSessions : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestRoutines();
        path = dir.path() + "/tavro.db";
        ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &a), BDE_OK) << bde_errmsg(a);
        must(a, "CREATE TABLE TAVRO.T (X NUMBER(4) PRIMARY KEY)");
        must(a, "CREATE SEQUENCE TAVRO.SQ_T");
        ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &b), BDE_OK) << bde_errmsg(b);
    }
    void TearDown() override {
        bde_close(a);
        bde_close(b);
    }
    TempDir dir;
    std::string path;
    bde_conn* a = nullptr;
    bde_conn* b = nullptr;
};

TEST_F(TwoSessions, UncommittedRowsAreTheirSessionsOnly) {
    must(a, "INSERT INTO TAVRO.T VALUES (1)");
    EXPECT_EQ(scalar(a, "SELECT COUNT(*) FROM TAVRO.T"), "1");
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.T"), "0");
    ASSERT_EQ(bde_commit(a), BDE_OK);
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.T"), "1");
    must(b, "DELETE TAVRO.T");
    EXPECT_EQ(scalar(a, "SELECT COUNT(*) FROM TAVRO.T"), "1");  // a reader does not wait for the writer
    ASSERT_EQ(bde_rollback(b), BDE_OK);
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.T"), "1");
}

// Each session takes a block of values (the sequence's cache, 20 by default) and hands them
// out one by one: values are never given twice, gaps between sessions are allowed.
TEST_F(TwoSessions, SequencesAreSharedAndOutsideTransactions) {
    must(a, "INSERT INTO TAVRO.T VALUES (TAVRO.SQ_T.NEXTVAL)");  // a holds its transaction open
    EXPECT_EQ(scalar(b, "SELECT TAVRO.SQ_T.NEXTVAL FROM DUAL"), "21");
    bde_rollback(a);
    EXPECT_EQ(scalar(a, "SELECT TAVRO.SQ_T.NEXTVAL FROM DUAL"), "2");
}

TEST_F(TwoSessions, SequencesStopAtTheirLimitsInFilesAsInMemory) {
    bde_conn* m = nullptr;
    ASSERT_EQ(bde_open(":memory:", "tavro", "", &m), BDE_OK);
    Conn memory(m);
    for (bde_conn* c : {a, memory.get()}) {
        must(c, "CREATE SEQUENCE TAVRO.SQ_SOBE START WITH 1 INCREMENT BY 1 MAXVALUE 1");
        must(c, "CREATE SEQUENCE TAVRO.SQ_DESCE START WITH 1 INCREMENT BY -1 MINVALUE 1");
        EXPECT_EQ(scalar(c, "SELECT TAVRO.SQ_SOBE.NEXTVAL FROM DUAL"), "1");
        EXPECT_EQ(scalar(c, "SELECT TAVRO.SQ_DESCE.NEXTVAL FROM DUAL"), "1");
        Result up = run(c, "SELECT TAVRO.SQ_SOBE.NEXTVAL FROM DUAL");
        EXPECT_EQ(up.code, 8004);
        EXPECT_NE(up.error.find("exceeds MAXVALUE"), std::string::npos) << up.error;
        Result down = run(c, "SELECT TAVRO.SQ_DESCE.NEXTVAL FROM DUAL");
        EXPECT_EQ(down.code, 8004);
        EXPECT_NE(down.error.find("goes below MINVALUE"), std::string::npos) << down.error;
    }
}

TEST_F(TwoSessions, DdlOfOneSessionIsSeenByTheOther) {
    must(a, "CREATE TABLE TAVRO.U (Y VARCHAR2(3))");
    must(b, "INSERT INTO TAVRO.U VALUES ('abc')");
    bde_commit(b);
    EXPECT_EQ(scalar(a, "SELECT Y FROM TAVRO.U"), "abc");
}

TEST_F(TwoSessions, ADatabaseKeepsItsDataAcrossSessions) {
    must(a, "INSERT INTO TAVRO.T VALUES (5)");
    bde_commit(a);
    bde_close(a);
    bde_close(b);
    ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &a), BDE_OK);
    b = nullptr;
    EXPECT_EQ(scalar(a, "SELECT X FROM TAVRO.T"), "5");
    EXPECT_EQ(scalar(a, "SELECT TAVRO.SQ_T.NEXTVAL FROM DUAL"), "1");
}

// Oracle sessions never block each other's logins or reads: a new session opens, reads the
// catalog and takes sequence values while another one holds uncommitted changes, and sees
// only what was committed.
TEST_F(TwoSessions, ASessionOpensAndReadsBesideAnotherSessionsPendingChanges) {
    must(a, "CREATE TABLE TAVRO.U (Y VARCHAR2(3))");  // committed DDL the new session must see
    must(a, "INSERT INTO TAVRO.T VALUES (1)");
    must(a, "INSERT INTO TAVRO.U VALUES ('abc')");
    ASSERT_TRUE(bde_has_pending_changes(a));
    bde_conn* c = nullptr;
    ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &c), BDE_OK) << bde_errmsg(c);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO.T"), "0");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO.U"), "0");
    EXPECT_EQ(scalar(c, "SELECT TAVRO.SQ_T.NEXTVAL FROM DUAL"), "1");
    EXPECT_FALSE(bde_has_pending_changes(c));
    ASSERT_EQ(bde_commit(a), BDE_OK);
    EXPECT_EQ(scalar(c, "SELECT X FROM TAVRO.T"), "1");
    EXPECT_EQ(scalar(c, "SELECT Y FROM TAVRO.U"), "abc");
    bde_close(c);
}

// DDL committed by one session while another holds changes: a third, open all along, reads
// the new catalog without waiting.
TEST_F(TwoSessions, TheCatalogIsReadAfterDdlBesidePendingChanges) {
    must(a, "CREATE TABLE TAVRO.V (Z NUMBER(2))");
    must(a, "CREATE SEQUENCE TAVRO.SQ_V START WITH 10");
    must(a, "INSERT INTO TAVRO.V VALUES (TAVRO.SQ_V.NEXTVAL)");
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.V"), "0");
    EXPECT_EQ(scalar(b, "SELECT TAVRO.SQ_V.NEXTVAL FROM DUAL"), "30");  // after a's block of 20
    ASSERT_EQ(bde_commit(a), BDE_OK);
    EXPECT_EQ(scalar(b, "SELECT Z FROM TAVRO.V"), "10");
}

TEST(Sessions, ClosingRollsBackAndOrphansStatements) {
    registerTestRoutines();
    bde_conn* c = nullptr;
    ASSERT_EQ(bde_open(":memory:", "tavro", "", &c), BDE_OK);
    must(c, "CREATE TABLE TAVRO.T (X NUMBER)");
    bde_stmt* st = nullptr;
    ASSERT_EQ(bde_prepare(c, "SELECT * FROM TAVRO.T", &st), BDE_OK);
    bde_close(c);
    EXPECT_EQ(bde_execute(st), BDE_ERROR);
    EXPECT_EQ(bde_stmt_conn(st), nullptr);
    bde_finalize(st);
}

TEST(Sessions, TheLoginCheckDecides) {
    bde_set_login_check([](const char*, const char* user, const char* pw,
                           void*) -> int { return std::string(user) == "tavro" && std::string(pw) == "ok"; },
                        nullptr);
    bde_conn* c = nullptr;
    EXPECT_EQ(bde_open(":memory:", "tavro", "no", &c), BDE_ERROR);
    EXPECT_EQ(bde_errcode(c), 1017);
    bde_close(c);
    EXPECT_EQ(bde_open(":memory:", "tavro", "ok", &c), BDE_OK);
    bde_close(c);
    bde_set_login_check(nullptr, nullptr);
}

// A write waits for the other session's change: when the other ends it a second into the wait,
// the write goes through; a change held beyond the wait fails it with ORA-00054.
TEST_F(TwoSessions, AWriteGoesThroughWhenTheOtherEndsItsChangeASecondIntoTheWait) {
    const struct {
        const char* fim;
        int (*termina)(bde_conn*);
    } casos[] = {{"commit", bde_commit}, {"rollback", bde_rollback}};
    int x = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.fim);
        must(a, "INSERT INTO TAVRO.T VALUES (:x)", {{"x", int64_t(++x)}});
        std::thread outro([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            EXPECT_EQ(k.termina(a), BDE_OK);
        });
        const Result escrita = run(b, "INSERT INTO TAVRO.T VALUES (:x)", {{"x", int64_t(++x)}});
        outro.join();
        EXPECT_TRUE(escrita.ok()) << escrita.error;
        ASSERT_EQ(bde_commit(b), BDE_OK);
    }
    EXPECT_EQ(scalar(a, "SELECT COUNT(*) FROM TAVRO.T"), "3");
    must(a, "INSERT INTO TAVRO.T VALUES (10)");
    EXPECT_EQ(run(b, "INSERT INTO TAVRO.T VALUES (11)").code, 54);
    EXPECT_FALSE(bde_has_pending_changes(b));
}

// A statement that begins the transaction and fails, or writes no row, leaves none open: nothing
// is pending, what it wrote before failing is undone, and the other session writes at once.
TEST_F(TwoSessions, AStatementThatFailsOrWritesNothingLeavesNoTransactionOpen) {
    must(a, "INSERT INTO TAVRO.T VALUES (1)");
    ASSERT_EQ(bde_commit(a), BDE_OK);
    const struct {
        const char* sql;
        int code;
    } cases[] = {
        {"INSERT INTO TAVRO.T SELECT X + 1 FROM TAVRO.T UNION ALL SELECT 1 FROM DUAL", 1},  // 2, then 1 again
        {"DELETE TAVRO.T WHERE X > 100", 0},
        {"UPDATE TAVRO.T SET X = X WHERE X < 0", 0},
    };
    int x = 10;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(run(b, k.sql).code, k.code);
        EXPECT_FALSE(bde_has_pending_changes(b));
        const Result write = run(a, "INSERT INTO TAVRO.T VALUES (:x)", {{"x", int64_t(++x)}});
        EXPECT_TRUE(write.ok()) << write.error;
        ASSERT_EQ(bde_commit(a), BDE_OK);
    }
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.T"), "4");
}

// A block that writes nothing (naming the session's company) takes no write lock, so it runs
// while another session holds a change; one whose routine writes waits for that change.
TEST_F(TwoSessions, ABlockThatWritesNothingDoesNotWaitForAnotherSessionsChange) {
    must(a, "CREATE TABLE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(4), DATA DATE,"
            " CHAVE NUMBER(10), DESCRICAO_ERRO VARCHAR2(2000))");
    must(a, "INSERT INTO TAVRO.T VALUES (1)");
    EXPECT_TRUE(run(b, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(2); END;").ok());
    EXPECT_EQ(scalar(b, "SELECT TAVRO.PKG_TAVRO.GET_EMPRESA FROM DUAL"), "2");
    EXPECT_FALSE(bde_has_pending_changes(b));
    Result write = run(b, "BEGIN tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(1, 0, SYSDATE); END;");
    EXPECT_EQ(write.code, 54) << write.error;
    EXPECT_FALSE(bde_has_pending_changes(b));
    ASSERT_EQ(bde_commit(a), BDE_OK);
    EXPECT_TRUE(run(b, "BEGIN tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(1, 0, SYSDATE); END;").ok());
    EXPECT_TRUE(bde_has_pending_changes(b));
}

// Inside a structure change DDL commits nothing: the other session sees none of it until the
// commit, and a rollback takes all of it back, the dictionary included.
TEST_F(TwoSessions, AStructureChangeIsOneTransaction) {
    must(a, "INSERT INTO TAVRO.T VALUES (1)");
    EXPECT_EQ(bde_start_structure_change(a), BDE_ERROR);  // over pending work
    EXPECT_EQ(bde_errcode(a), 1453);
    ASSERT_EQ(bde_commit(a), BDE_OK);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "committed" : "rolled back");
        ASSERT_EQ(bde_start_structure_change(a), BDE_OK) << bde_errmsg(a);
        EXPECT_EQ(bde_in_transaction(a), 1);
        must(a, "CREATE TABLE TAVRO.W (Y NUMBER(2) PRIMARY KEY)");
        must(a, "INSERT INTO TAVRO.W VALUES (1)");
        must(a, "ALTER TABLE TAVRO.T ADD CONSTRAINT FK_T_W FOREIGN KEY (X) REFERENCES TAVRO.W (Y)");
        // a failed statement undoes only itself
        EXPECT_EQ(run(a, "CREATE TABLE TAVRO.W (Y NUMBER(2))").code, 955);
        EXPECT_EQ(run(a, "ALTER TABLE TAVRO.T ADD CONSTRAINT UK_T_X UNIQUE (X, Y)").code, 904);
        EXPECT_EQ(run(a, "CREATE SEQUENCE TAVRO.SQ_W").code, 604);
        EXPECT_EQ(scalar(a, "SELECT COUNT(*) FROM TAVRO.W"), "1");
        EXPECT_EQ(run(b, "SELECT COUNT(*) FROM TAVRO.W").code, 942);
        EXPECT_TRUE(run(b, "SELECT X FROM TAVRO.T").ok());
        ASSERT_EQ(keep ? bde_commit(a) : bde_rollback(a), BDE_OK) << bde_errmsg(a);
        EXPECT_EQ(bde_in_transaction(a), 0);
        for (bde_conn* s : {a, b}) {
            EXPECT_EQ(run(s, "SELECT COUNT(*) FROM TAVRO.W").code, keep ? 0 : 942);
            // the key is there only once committed; outside the change DDL commits again
            EXPECT_EQ(run(s, "INSERT INTO TAVRO.T VALUES (9)").code, keep ? 2291 : 0);
            bde_rollback(s);
        }
    }
    // rows that break a key refuse the commit
    ASSERT_EQ(bde_start_structure_change(a), BDE_OK);
    must(a, "DELETE FROM TAVRO.W");
    EXPECT_EQ(bde_commit(a), BDE_ERROR);
    EXPECT_EQ(std::string(bde_errmsg(a)),
              "ORA-02291: integrity constraint (TAVRO.FK_T_W) violated - parent key not found");
    ASSERT_EQ(bde_rollback(a), BDE_OK);
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.W"), "1");
}

}  // namespace
