/*
** KeysTest: foreign and unique keys as Oracle keeps them: checked at the end of each statement,
** a statement that breaks one writes nothing and fails with the error naming the key; keys
** added to a table that has rows (ALTER TABLE ... ADD) check the rows first. And the objects
** of SYS that only the server side's own statements see.
*/
#include <gtest/gtest.h>

#include "bdetest.h"

using namespace bdetest;

namespace {

// Fixture for most tests: a fresh in-memory connection with parent PAI holding keys 1 and 2, and
// child FILHO holding rows (10, 1, 2) and (11, 1, NULL). FILHO.PAI references PAI through
// FK_FILHO_PAI, OUTRO references it through FK_FILHO_OUTRO, and UNIQUE (PAI, OUTRO) is UK_FILHO.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT_EQ stops SetUp here if the open fails, and the streamed bde_errmsg text explains
        // why.
        ASSERT_EQ(bde_open(":memory:", "tavro", "", &c), BDE_OK) << bde_errmsg(c);
        // The order matters: both parents exist before the children that name them, and the COMMIT
        // comes before the ALTER. The ALTER succeeds because row 10's OUTRO of 2 is a PAI key, and
        // row 11's NULL refers to nothing.
        for (const char* sql : {
                 "CREATE TABLE TAVRO_FIN.PAI (ID NUMBER(4) PRIMARY KEY, NOME VARCHAR2(10))",
                 "CREATE TABLE TAVRO_FIN.FILHO (ID NUMBER(4) PRIMARY KEY,"
                 " PAI NUMBER(4) CONSTRAINT FK_FILHO_PAI REFERENCES TAVRO_FIN.PAI, OUTRO NUMBER(4),"
                 " CONSTRAINT UK_FILHO UNIQUE (PAI, OUTRO))",
                 "CREATE INDEX TAVRO_FIN.IX_FILHO_OUTRO ON TAVRO_FIN.FILHO (OUTRO)",
                 "CREATE VIEW TAVRO_FIN.V_FILHO AS SELECT F.ID, F.PAI FROM TAVRO_FIN.FILHO F",
                 "INSERT INTO TAVRO_FIN.PAI VALUES (1, 'um')",
                 "INSERT INTO TAVRO_FIN.PAI VALUES (2, 'dois')",
                 "INSERT INTO TAVRO_FIN.FILHO VALUES (10, 1, 2)",
                 "INSERT INTO TAVRO_FIN.FILHO VALUES (11, 1, NULL)",
                 "COMMIT",
                 // added to a table with rows: its rows are kept, and so are its index and view
                 "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT FK_FILHO_OUTRO FOREIGN KEY (OUTRO)"
                 " REFERENCES TAVRO_FIN.PAI (ID)",
             })
            must(c, sql);
    }
    // Closes the connection opened in SetUp, even when a test fails part way through.
    void TearDown() override { bde_close(c); }
    // Stays null until bde_open fills it in SetUp, and every test of this fixture uses it.
    bde_conn* c = nullptr;
};

// These cases share one connection and build on each other. The count check near the end sees 2
// and 2 only if every failing statement before it left its rows unwritten, and the last case
// deletes parent 2 only after the rows that name it are gone.
TEST_F(Keys, AStatementThatBreaksAKeyFailsNamingItAndWritesNothing) {
    // Message prefixes: parent is for a missing parent key (02291), and child is for a parent that
    // rows still name (02292).
    const std::string parent = "ORA-02291: integrity constraint (TAVRO_FIN.",
                      child = "ORA-02292: integrity constraint (";
    runCases(c,
             {
                 {"a child without its parent",
                  "INSERT INTO TAVRO_FIN.FILHO VALUES (12, 9, NULL)",
                  {},
                  {},
                  {},
                  true,
                  parent + "FK_FILHO_PAI) violated - parent key not found"},
                 {"the key added later",
                  "INSERT INTO TAVRO_FIN.FILHO VALUES (12, 2, 9)",
                  {},
                  {},
                  {},
                  true,
                  parent + "FK_FILHO_OUTRO) violated - parent key not found"},
                 {"a child moved to no parent",
                  "UPDATE TAVRO_FIN.FILHO SET PAI = 9 WHERE ID = 11",
                  {},
                  {},
                  {},
                  true,
                  parent + "FK_FILHO_PAI) violated - parent key not found"},
                 {"a parent of children",
                  "DELETE FROM TAVRO_FIN.PAI WHERE ID = 1",
                  {},
                  {},
                  {},
                  true,
                  child + "TAVRO_FIN.FK_FILHO_PAI) violated - child record found"},
                 {"a parent's key changed",
                  "UPDATE TAVRO_FIN.PAI SET ID = 5 WHERE ID = 2",
                  {},
                  {},
                  {},
                  true,
                  child + "TAVRO_FIN.FK_FILHO_OUTRO) violated - child record found"},
                 {"a second row of a unique key",
                  "INSERT INTO TAVRO_FIN.FILHO VALUES (12, 1, 2)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-00001: unique constraint (TAVRO_FIN.UK_FILHO) violated"},
                 {"the second of two rows breaks it",
                  "INSERT INTO TAVRO_FIN.FILHO SELECT ID + 20, ID, ID FROM TAVRO_FIN.PAI UNION ALL"
                  " SELECT 30, 7, NULL FROM DUAL",
                  {},
                  {},
                  {},
                  true,
                  parent + "FK_FILHO_PAI) violated - parent key not found"},
                 {"in a block, with its line",
                  "BEGIN\n  DELETE TAVRO_FIN.PAI WHERE ID = 2;\nEND;",
                  {},
                  {},
                  {},
                  true,
                  child + "TAVRO_FIN.FK_FILHO_OUTRO) violated - child record found\nORA-06512: at line 2"},
                 {"nothing was written",
                  "SELECT (SELECT COUNT(*) FROM TAVRO_FIN.FILHO) F, (SELECT COUNT(*) FROM TAVRO_FIN.PAI) P FROM DUAL",
                  {},
                  {},
                  {{"2", "2"}}},
                 {"a null key refers to nothing", "INSERT INTO TAVRO_FIN.FILHO VALUES (13, NULL, NULL)"},
                 {"the index and the view are still there",
                  "SELECT COUNT(*) FROM TAVRO_FIN.V_FILHO WHERE ID IN (SELECT ID FROM TAVRO_FIN.FILHO"
                  " WHERE OUTRO = 2)",
                  {},
                  {},
                  {{"1"}}},
                 {"children go first, then their parent",
                  "BEGIN DELETE TAVRO_FIN.FILHO WHERE PAI = 2 OR OUTRO = 2; DELETE TAVRO_FIN.PAI WHERE ID = 2;"
                  " END;"},
             });
}

// A parent and its children deleted by one statement: the key is checked at its end.
TEST_F(Keys, AreCheckedAtTheEndOfTheStatement) {
    // CONTA references itself, so one table holds both the parent and the child rows.
    must(c, "CREATE TABLE TAVRO_FIN.CONTA (ID NUMBER(4) PRIMARY KEY, PAI NUMBER(4) CONSTRAINT FK_CONTA_PAI"
            " REFERENCES TAVRO_FIN.CONTA)");
    must(c, "INSERT INTO TAVRO_FIN.CONTA VALUES (1, NULL)");
    // Adds (2, 1), so row 2 is the child of row 1.
    must(c, "INSERT INTO TAVRO_FIN.CONTA SELECT ID + 1, ID FROM TAVRO_FIN.CONTA");
    // Deleting only row 1 leaves row 2 naming it, so this fails.
    Result r = run(c, "DELETE FROM TAVRO_FIN.CONTA WHERE ID = 1");
    EXPECT_EQ(r.error, "ORA-02292: integrity constraint (TAVRO_FIN.FK_CONTA_PAI) violated - child record found");
    // Deleting both rows at once succeeds. Checking after each row, in the order 1 and then 2,
    // would find row 2 still naming 1.
    EXPECT_TRUE(run(c, "DELETE FROM TAVRO_FIN.CONTA").ok());
}

// Keys are checked once the statement ends, not row by row.
TEST_F(Keys, AnUpdateWhoseRowsTakeOneAnothersKeysSucceeds) {
    must(c, "CREATE TABLE TAVRO_FIN.NUMS (ID NUMBER(4) CONSTRAINT PK_NUMS PRIMARY KEY, NOME VARCHAR2(10),"
            " CONSTRAINT UK_NUMS UNIQUE (NOME))");
    for (const char* sql : {"INSERT INTO TAVRO_FIN.NUMS VALUES (1, 'a')", "INSERT INTO TAVRO_FIN.NUMS VALUES (2, 'b')",
                            "INSERT INTO TAVRO_FIN.NUMS VALUES (3, 'c')"})
        must(c, sql);
    // 1→2, 2→3, 3→4: updating row 1 first would meet the existing 2, but the final keys 2, 3, 4
    // are distinct, so all 3 rows change.
    EXPECT_EQ(run(c, "UPDATE TAVRO_FIN.NUMS SET ID = ID + 1").affected, 3);
    // Trace: the swap touches IDs 2 and 4 (6-2=4, 6-4=2), giving 2c, 3b, 4a. Shifting the names
    // turns them into a, c, b by ID. ID+1-MOD(ID,2) maps 2, 3, 4 to 3, 3, 5, so the duplicate 3
    // fails. Then 1→2 and 2→3 on PAI leave no key 1 for rows 10 and 11, so only FK_FILHO_PAI
    // breaks.
    runCases(
        c,
        {
            {.what = "each row one up",
             .sql = "SELECT ID, NOME FROM TAVRO_FIN.NUMS ORDER BY ID",
             .rows = {{"2", "a"}, {"3", "b"}, {"4", "c"}}},
            {.what = "two keys swapped", .sql = "UPDATE TAVRO_FIN.NUMS SET ID = 6 - ID, NOME = NOME WHERE ID <> 3"},
            {.what = "and read back",
             .sql = "SELECT ID, NOME FROM TAVRO_FIN.NUMS ORDER BY ID",
             .rows = {{"2", "c"}, {"3", "b"}, {"4", "a"}}},
            {.what = "a text key moved along",
             .sql = "UPDATE TAVRO_FIN.NUMS SET NOME = CASE NOME WHEN 'a' THEN 'b' WHEN 'b' THEN 'c' ELSE 'a' END"},
            {.what = "its values", .sql = "SELECT NOME FROM TAVRO_FIN.NUMS ORDER BY ID", .rows = {{"a"}, {"c"}, {"b"}}},
            {.what = "a key the rows still share at the end",
             .sql = "UPDATE TAVRO_FIN.NUMS SET ID = ID + 1 - MOD(ID, 2)",
             .error = "ORA-00001: unique constraint (TAVRO_FIN.PK_NUMS) violated"},
            {.what = "which wrote nothing",
             .sql = "SELECT ID FROM TAVRO_FIN.NUMS ORDER BY ID",
             .rows = {{"2"}, {"3"}, {"4"}}},
            {.what = "a parent key its children still name",
             .sql = "UPDATE TAVRO_FIN.PAI SET ID = ID + 1",
             .error = "ORA-02292: integrity constraint (TAVRO_FIN.FK_FILHO_PAI) violated - child record found"},
            {.what = "neither", .sql = "SELECT ID FROM TAVRO_FIN.PAI ORDER BY ID", .rows = {{"1"}, {"2"}}},
        });
}

// Rows whose key columns are all NULL never clash. Otherwise two rows clash when their non-null
// columns are equal and NULL in the same places.
TEST_F(Keys, AUniqueKeyOfSeveralColumnsComparesTheColumnsThatAreNotNull) {
    // Trace: (1, NULL) already exists as row 11, both inserted and by setting row 10's OUTRO to
    // NULL. (2, NULL) is new. (NULL, NULL) may repeat any number of times. (NULL, 2) twice clashes
    // on OUTRO alone. UK_FILHO_DOIS holds because it includes the primary key ID. (15, 1, NULL)
    // meets row 11 again under UK_FILHO.
    runCases(c, {
                    {.what = "the same parent with no other value again",
                     .sql = "INSERT INTO TAVRO_FIN.FILHO VALUES (12, 1, NULL)",
                     .error = "ORA-00001: unique constraint (TAVRO_FIN.UK_FILHO) violated"},
                    {.what = "also when it is updated so",
                     .sql = "UPDATE TAVRO_FIN.FILHO SET OUTRO = NULL WHERE ID = 10",
                     .error = "ORA-00001: unique constraint (TAVRO_FIN.UK_FILHO) violated"},
                    {.what = "another parent with none", .sql = "INSERT INTO TAVRO_FIN.FILHO VALUES (12, 2, NULL)"},
                    {.what = "rows with no value at all", .sql = "INSERT INTO TAVRO_FIN.FILHO VALUES (13, NULL, NULL)"},
                    {.what = "as many as there are", .sql = "INSERT INTO TAVRO_FIN.FILHO VALUES (14, NULL, NULL)"},
                    {.what = "the same values where the first is null",
                     .sql = "INSERT INTO TAVRO_FIN.FILHO SELECT 15, NULL, 2 FROM DUAL"
                            " UNION ALL SELECT 16, NULL, 2 FROM DUAL",
                     .error = "ORA-00001: unique constraint (TAVRO_FIN.UK_FILHO) violated"},
                    {.what = "a key added over such rows",
                     .sql = "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT UK_FILHO_DOIS UNIQUE (OUTRO, ID)"},
                    {.what = "and kept when the table is rebuilt for the next",
                     .sql = "INSERT INTO TAVRO_FIN.FILHO VALUES (15, 1, NULL)",
                     .error = "ORA-00001: unique constraint (TAVRO_FIN.UK_FILHO) violated"},
                });
    // PAR has no keys yet, so its two identical rows go in.
    must(c, "CREATE TABLE TAVRO_FIN.PAR (A NUMBER, B NUMBER)");
    must(c, "INSERT INTO TAVRO_FIN.PAR VALUES (1, NULL)");
    must(c, "INSERT INTO TAVRO_FIN.PAR VALUES (1, NULL)");
    // A key added over those rows fails: (1, NULL) twice is a duplicate because A is not null,
    // even though B is.
    EXPECT_EQ(run(c, "ALTER TABLE TAVRO_FIN.PAR ADD CONSTRAINT UK_PAR UNIQUE (A, B)").error,
              "ORA-02299: cannot validate (TAVRO_FIN.UK_PAR) - duplicate keys found");
}

// NETO.PAI is NOT NULL, so ON DELETE SET NULL cannot apply when parent 2 is deleted.
TEST_F(Keys, OnDeleteSetNullIntoANotNullColumnFailsAsAnUpdate) {
    must(c, "CREATE TABLE TAVRO_FIN.NETO (ID NUMBER(4) PRIMARY KEY, PAI NUMBER(4) NOT NULL"
            " CONSTRAINT FK_NETO_PAI REFERENCES TAVRO_FIN.PAI ON DELETE SET NULL)");
    must(c, "INSERT INTO TAVRO_FIN.NETO VALUES (1, 2)");
    // The expected error is the NOT NULL one, even though FILHO row 10 also names 2 through
    // FK_FILHO_OUTRO.
    EXPECT_EQ(run(c, "DELETE FROM TAVRO_FIN.PAI WHERE ID = 2").error,
              "ORA-01407: cannot update (\"TAVRO_FIN\".\"NETO\".\"PAI\") to NULL");
    // The failed delete leaves parent 2 in place.
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIN.PAI WHERE ID = 2"), "1");
}

// Rows 12 and 13 make FILHO hold PAI values 1, 1, 2, 2, IDs up to 13, and OUTRO values 2, NULL,
// NULL, 1.
TEST_F(Keys, AddedToATableCheckItsRowsFirst) {
    must(c, "INSERT INTO TAVRO_FIN.FILHO VALUES (12, 2, NULL)");
    must(c, "INSERT INTO TAVRO_FIN.FILHO VALUES (13, 2, 1)");
    // Trace: IDs 10 to 13 are not PAI keys. PAI repeats 1 and 2. Rows 12 and 13 break ID < 12.
    // FK_FILHO_PAI is already taken. UNIQUE (OUTRO, PAI) has UK_FILHO's columns in another order,
    // which counts as the same key. After these failures the rows are unchanged, and ID < 20 holds
    // for all four. Deleting parent 2 then fails on FK_FILHO_PAI, which rows 12 and 13 name.
    runCases(c,
             {
                 {"rows without a parent",
                  "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT FK_FILHO_ID FOREIGN KEY (ID) REFERENCES TAVRO_FIN.PAI",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02298: cannot validate (TAVRO_FIN.FK_FILHO_ID) - parent keys not found"},
                 {"duplicate rows",
                  "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT UK_FILHO_PAI UNIQUE (PAI)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02299: cannot validate (TAVRO_FIN.UK_FILHO_PAI) - duplicate keys found"},
                 {"rows against the check",
                  "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT CK_FILHO CHECK (ID < 12)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02293: cannot validate (TAVRO_FIN.CK_FILHO) - check constraint violated"},
                 {"a name in use",
                  "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID) REFERENCES TAVRO_FIN.PAI",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02264: name already used by an existing constraint"},
                 {"the same key again",
                  "ALTER TABLE TAVRO_FIN.FILHO ADD (UNIQUE (OUTRO, PAI))",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02261: such unique or primary key already exists in the table"},
                 {"the rows are as they were",
                  "SELECT ID FROM TAVRO_FIN.FILHO ORDER BY ID",
                  {},
                  {},
                  {{"10"}, {"11"}, {"12"}, {"13"}}},
                 {"a key the rows satisfy", "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT CK_FILHO CHECK (ID < 20)"},
                 {"and it holds",
                  "INSERT INTO TAVRO_FIN.FILHO VALUES (25, NULL, NULL)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02290: check constraint (TAVRO_FIN.CK_FILHO) violated"},
                 {"the earlier keys hold too",
                  "DELETE FROM TAVRO_FIN.PAI WHERE ID = 2",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02292: integrity constraint (TAVRO_FIN.FK_FILHO_PAI) violated - child record found"},
             });
}

// A second session sees the key once it is committed (the dictionary is shared through the file).
TEST(KeysFile, AnotherSessionMeetsAKeyAddedByThisOne) {
    // Both connections share one database file inside this temporary directory.
    TempDir dir;
    const std::string path = dir.path() + "/k.db";
    // a and b are separate sessions on the same file and user.
    Conn a = Conn::open(path, "tavro"), b = Conn::open(path, "tavro");
    must(a, "CREATE TABLE TAVRO_FIN.PAI (ID NUMBER(4) PRIMARY KEY)");
    must(a, "CREATE TABLE TAVRO_FIN.FILHO (ID NUMBER(4), PAI NUMBER(4))");
    // b commits a row with a NULL parent before a adds the key, so the check that a's ALTER makes
    // over existing rows passes.
    must(b, "INSERT INTO TAVRO_FIN.FILHO VALUES (1, NULL)");
    must(b, "COMMIT");
    must(a, "ALTER TABLE TAVRO_FIN.FILHO ADD CONSTRAINT FK_FILHO FOREIGN KEY (PAI) REFERENCES TAVRO_FIN.PAI");
    // Parent 3 was never created, so b's insert breaks the key that a added.
    EXPECT_EQ(run(b, "INSERT INTO TAVRO_FIN.FILHO VALUES (2, 3)").error,
              "ORA-02291: integrity constraint (TAVRO_FIN.FK_FILHO) violated - parent key not found");
    // Only b's committed row remains, so the failed insert wrote nothing.
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO_FIN.FILHO"), "1");
}

// A session that is not internal gets 01031 when it tries to create in SYS. Once a table there
// exists, the same session gets 00942 as if it were absent.
TEST(PrivateObjects, OnlyTheServerSidesOwnStatementsSeeThem) {
    Conn c = Conn::open(":memory:", "tavro");
    EXPECT_EQ(run(c, "CREATE TABLE SYS.SEGREDO (NOME VARCHAR2(10), VALOR VARCHAR2(10))").error,
              "ORA-01031: insufficient privileges");
    // The asserts expect the setting held before each call: 0 at first, then 1 after this call.
    ASSERT_EQ(bde_set_internal(c, 1), 0);
    must(c, "CREATE TABLE SYS.SEGREDO (NOME VARCHAR2(10), VALOR VARCHAR2(10))");
    must(c, "INSERT INTO SYS.SEGREDO VALUES ('A', 'oculto')");
    EXPECT_EQ(scalar(c, "SELECT VALOR FROM SYS.SEGREDO"), "oculto");
    // The commit keeps the table and its row after the internal setting is turned off below.
    must(c, "COMMIT");
    // Internal is off again from here on, so the cases below run as an ordinary session.
    ASSERT_EQ(bde_set_internal(c, 0), 1);
    const std::string none = "ORA-00942: table or view does not exist";
    // Each path is refused with the same not-found error: a direct read, the exact text that
    // returned 'oculto' above, an unqualified name, a subquery, a view, an update and an index.
    // SYS.DUAL stays readable and returns X.
    runCases(
        c,
        {
            {"named", "SELECT VALOR FROM SYS.SEGREDO", {}, {}, {}, true, none},
            {"the same text the server side ran", "SELECT VALOR FROM SYS.SEGREDO", {}, {}, {}, true, none},
            {"unqualified", "SELECT VALOR FROM SEGREDO", {}, {}, {}, true, none},
            {"in a subquery of a criterion",
             "SELECT DUMMY FROM DUAL WHERE EXISTS (SELECT 1 FROM SYS.SEGREDO WHERE VALOR LIKE 'o%')",
             {},
             {},
             {},
             true,
             none},
            {"through a view", "CREATE VIEW TAVRO.V_SEGREDO AS SELECT VALOR FROM SYS.SEGREDO", {}, {}, {}, true, none},
            {"written", "UPDATE SYS.SEGREDO SET VALOR = 'x'", {}, {}, {}, true, none},
            {"indexed", "CREATE INDEX TAVRO.IX_SEGREDO ON SYS.SEGREDO (VALOR)", {}, {}, {}, true, none},
            {"DUAL is everyone's", "SELECT DUMMY FROM SYS.DUAL", {}, {}, {{"X"}}},
        });
}

}  // namespace
