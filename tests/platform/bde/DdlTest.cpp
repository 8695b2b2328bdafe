/*
** DdlTest: DDL as an administrator mends a database at the prompt, after Oracle's SQL Language
** Reference: ALTER TABLE (columns, constraints checked against the rows, RENAME), CREATE TABLE
** ... AS SELECT, TRUNCATE, COMMENT and its dictionary views, sequences that cycle and ALTER
** SEQUENCE, DROP TABLE ... CASCADE CONSTRAINTS, DEFAULT ON NULL, a view whose table is gone.
** Each statement is all or nothing, and a table made again keeps its keys, indexes and rows.
*/
#include <gtest/gtest.h>

#include "bdetest.h"

using namespace bdetest;

namespace {

// Fixture for the TEST_F cases: each test gets its own connection to a fresh in-memory database
// holding two related tables, so a case can alter, truncate or drop them without touching any
// other test.
class Ddl : public ::testing::Test {
protected:
    // Builds PAI with ids 1, 2 and 3, where 3 has a null NOME, and FILHO with rows (10, 1, 2) and
    // (11, 1, null). FILHO has a primary key, the named foreign key FK_FILHO_PAI to PAI, the
    // two-column unique key UK_FILHO and a separate unique index on OUTRO. Every kind of
    // dependency the DDL cases check against is therefore present from the start.
    void SetUp() override {
        // The expected error texts below name the schema TAVRO, which matches the user passed
        // here. The ":memory:" path is why nothing carries over between tests.
        ASSERT_EQ(bde_open(":memory:", "tavro", "", &c), BDE_OK) << bde_errmsg(c);
        // Statements run in list order. PAI must exist before FILHO can reference it, and the
        // FILHO rows need parent 1 already in place. The closing COMMIT makes the seed rows
        // committed, so a ROLLBACK inside a test cannot remove them.
        for (const char* sql : {
                 "CREATE TABLE PAI (ID NUMBER(4) PRIMARY KEY, NOME VARCHAR2(10))",
                 "CREATE TABLE FILHO (ID NUMBER(4) PRIMARY KEY, PAI NUMBER(4) CONSTRAINT FK_FILHO_PAI"
                 " REFERENCES PAI, OUTRO NUMBER(4), CONSTRAINT UK_FILHO UNIQUE (PAI, OUTRO))",
                 "CREATE UNIQUE INDEX IX_FILHO_OUTRO ON FILHO (OUTRO)",
                 "INSERT INTO PAI VALUES (1, 'um')",
                 "INSERT INTO PAI VALUES (2, 'dois')",
                 "INSERT INTO PAI VALUES (3, NULL)",
                 "INSERT INTO FILHO VALUES (10, 1, 2)",
                 "INSERT INTO FILHO VALUES (11, 1, NULL)",
                 "COMMIT",
             })
            must(c, sql);
    }
    void TearDown() override { bde_close(c); }
    // Connection shared by SetUp, the test body and TearDown. It stays null until bde_open in
    // SetUp fills it.
    bde_conn* c = nullptr;
};

// Cases run in order on one connection, so each case sees the schema the earlier ones left. ATIVO
// is added NOT NULL with default 1 and later made nullable. NOME is narrowed to 4 only after row 4
// is deleted, because the longest value left, 'dois', has 4 characters; 'cinco' then fails. The
// NOT NULL on NOME fails over row 3's null. Its expected text stops at "SYS_C", since that
// constraint got a generated name.
TEST_F(Ddl, AlterTableChangesColumnsAsOracleDoes) {
    // Row 6 is inserted with ATIVO null and before OBS gets its default, so it keeps nulls. Row 7
    // takes 'novo' and 1. Widening OBS to CHAR(6) pads 'novo' with two spaces. The count of 5 on
    // MAE traces as ids 1, 2, 3, 6 and 7. Id 4 was deleted earlier, and 5 was rejected. After the
    // rename, rows 10 and 11 still point at id 1, so parent 9 and deleting id 1 both fail under
    // FK_FILHO_PAI.
    runCases(c,
             {
                 {"a column with a default: the rows there take it",
                  "ALTER TABLE PAI ADD (ATIVO NUMBER(1) DEFAULT 1 NOT NULL, OBS VARCHAR2(20))"},
                 {"",
                  "SELECT ID, NOME, ATIVO, OBS FROM PAI ORDER BY ID",
                  {},
                  {},
                  {{"1", "um", "1", "<null>"}, {"2", "dois", "1", "<null>"}, {"3", "<null>", "1", "<null>"}}},
                 {"a mandatory column without a default over rows",
                  "ALTER TABLE PAI ADD X NUMBER NOT NULL",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01758: table must be empty to add mandatory (NOT NULL) column"},
                 {"a column there already",
                  "ALTER TABLE PAI ADD NOME VARCHAR2(5)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01430: column being added already exists in table"},
                 {"widened", "ALTER TABLE PAI MODIFY NOME VARCHAR2(30)"},
                 {"", "INSERT INTO PAI (ID, NOME) VALUES (4, 'um nome bem mais comprido')"},
                 {"narrowed below the data",
                  "ALTER TABLE PAI MODIFY NOME VARCHAR2(5)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01441: cannot decrease column length because some value is too big"},
                 {"narrowed above it", "DELETE FROM PAI WHERE ID = 4"},
                 {"", "ALTER TABLE PAI MODIFY (NOME VARCHAR2(4))"},
                 {"",
                  "INSERT INTO PAI (ID, NOME) VALUES (5, 'cinco')",
                  {},
                  {},
                  {},
                  true,
                  "ORA-12899: value too large for column"},
                 {"NOT NULL over nulls",
                  "ALTER TABLE PAI MODIFY NOME NOT NULL",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02296: cannot enable (TAVRO.SYS_C"},
                 {"NOT NULL twice",
                  "ALTER TABLE PAI MODIFY ATIVO NOT NULL",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01442: column to be modified to NOT NULL is already NOT NULL"},
                 {"NULL again", "ALTER TABLE PAI MODIFY ATIVO NULL"},
                 {"", "INSERT INTO PAI (ID, ATIVO) VALUES (6, NULL)"},
                 {"a key column made nullable",
                  "ALTER TABLE PAI MODIFY ID NULL",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01451: column to be modified to NULL cannot be modified to NULL"},
                 {"a new default: the rows keep their values", "ALTER TABLE PAI MODIFY OBS DEFAULT 'novo'"},
                 {"", "INSERT INTO PAI (ID) VALUES (7)"},
                 {"",
                  "SELECT ID, OBS, ATIVO FROM PAI WHERE ID >= 6 ORDER BY ID",
                  {},
                  {},
                  {{"6", "<null>", "<null>"}, {"7", "novo", "1"}}},
                 {"a type changed over data",
                  "ALTER TABLE PAI MODIFY NOME NUMBER",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01439: column to be modified must be empty to change datatype"},
                 {"a precision decreased over data",
                  "ALTER TABLE PAI MODIFY ID NUMBER(2)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-01440: column to be modified must be empty to decrease precision or scale"},
                 {"a CHAR widened: its values padded", "ALTER TABLE PAI MODIFY OBS CHAR(6)"},
                 {"", "SELECT '[' || OBS || ']' FROM PAI WHERE ID = 7", {}, {}, {{"[novo  ]"}}},
                 {"dropped", "ALTER TABLE PAI DROP COLUMN OBS"},
                 {"", "SELECT OBS FROM PAI", {}, {}, {}, true, "ORA-00904: \"OBS\": invalid identifier"},
                 {"renamed", "ALTER TABLE PAI RENAME COLUMN NOME TO APELIDO"},
                 {"", "SELECT APELIDO FROM PAI WHERE ID = 1", {}, {}, {{"um"}}},
                 {"renamed onto another",
                  "ALTER TABLE PAI RENAME COLUMN APELIDO TO ATIVO",
                  {},
                  {},
                  {},
                  true,
                  "ORA-00957: duplicate column name"},
                 {"the parent key column",
                  "ALTER TABLE PAI DROP COLUMN ID",
                  {},
                  {},
                  {},
                  true,
                  "ORA-12992: cannot drop parent key column"},
                 {"a column of a key of two",
                  "ALTER TABLE FILHO DROP COLUMN OUTRO",
                  {},
                  {},
                  {},
                  true,
                  "ORA-12991: column is referenced in a multi-column constraint"},
                 {"every column",
                  "ALTER TABLE PAI DROP (ID, APELIDO, ATIVO)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-12983: cannot drop all columns in a table"},
                 {"a column not there",
                  "ALTER TABLE PAI DROP COLUMN NADA",
                  {},
                  {},
                  {},
                  true,
                  "ORA-00904: \"NADA\": invalid identifier"},
                 {"the table renamed", "ALTER TABLE PAI RENAME TO MAE"},
                 {"", "SELECT COUNT(*) FROM MAE", {}, {}, {{"5"}}},
                 {"", "SELECT COUNT(*) FROM PAI", {}, {}, {}, true, "ORA-00942: table or view does not exist"},
                 {"its children refer to it by its new name",
                  "INSERT INTO FILHO VALUES (12, 9, 9)",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02291: integrity constraint (TAVRO.FK_FILHO_PAI) violated"},
                 {"",
                  "DELETE FROM MAE WHERE ID = 1",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02292: integrity constraint (TAVRO.FK_FILHO_PAI) violated - child"},
                 {"RENAME old TO new", "RENAME MAE TO PAI"},
                 {"", "SELECT ID FROM FILHO WHERE PAI IN (SELECT ID FROM PAI) ORDER BY ID", {}, {}, {{"10"}, {"11"}}},
             });
}

// A column is added and then widened before any check. Every case below therefore runs against
// FILHO after two changes to its shape. The cases expect the rows, the primary key, FK_FILHO_PAI,
// IX_FILHO_OUTRO and the block on deleting parent 1 to hold just as SetUp made them.
TEST_F(Ddl, ATableMadeAgainKeepsItsKeysAndIndexes) {
    must(c, "ALTER TABLE FILHO ADD OBS VARCHAR2(10)");
    must(c, "ALTER TABLE FILHO MODIFY OBS VARCHAR2(20)");
    // The duplicate-key message is matched only up to "TAVRO.", since FILHO's primary key was
    // given no name. After OUTRO is dropped with CASCADE CONSTRAINTS, row (13, 2) is accepted
    // because parent 2 exists and no unique rule on OUTRO remains. DROP INDEX then fails because
    // the index went away with its column.
    runCases(
        c, {
               {"the rows",
                "SELECT ID, PAI, OUTRO FROM FILHO ORDER BY ID",
                {},
                {},
                {{"10", "1", "2"}, {"11", "1", "<null>"}}},
               {"the primary key",
                "INSERT INTO FILHO (ID) VALUES (10)",
                {},
                {},
                {},
                true,
                "ORA-00001: unique constraint (TAVRO."},
               {"the foreign key",
                "INSERT INTO FILHO (ID, PAI) VALUES (12, 9)",
                {},
                {},
                {},
                true,
                "ORA-02291: integrity constraint (TAVRO.FK_FILHO_PAI) violated"},
               {"the unique index",
                "INSERT INTO FILHO (ID, OUTRO) VALUES (13, 2)",
                {},
                {},
                {},
                true,
                "ORA-00001: unique constraint (TAVRO.IX_FILHO_OUTRO) violated"},
               {"the parent's delete",
                "DELETE FROM PAI WHERE ID = 1",
                {},
                {},
                {},
                true,
                "ORA-02292: integrity constraint (TAVRO.FK_FILHO_PAI) violated"},
               {"a dropped column takes its index with it", "ALTER TABLE FILHO DROP COLUMN OUTRO CASCADE CONSTRAINTS"},
               {"", "INSERT INTO FILHO (ID, PAI) VALUES (13, 2)"},
               {"", "DROP INDEX IX_FILHO_OUTRO", {}, {}, {}, true, "ORA-01418: specified index does not exist"},
           });
}

// A chart of accounts whose parent is an account of the same table.
TEST_F(Ddl, ATableThatRefersToItself) {
    // CONTA's foreign key points at its own primary key. After the table and then the key column
    // are renamed, the constraint keeps its old name FK_CONTA_PAI. Parent 9 is rejected, while
    // parent 2, inserted earlier, is accepted. CODIGO cannot be dropped because it is a parent
    // key. TRUNCATE succeeds even though the table is referenced, because the only foreign key on
    // it is the table's own, and the count then reads 0.
    runCases(c, {
                    {"", "CREATE TABLE CONTA (ID NUMBER PRIMARY KEY, PAI NUMBER CONSTRAINT FK_CONTA_PAI REFERENCES CONTA)"},
                    {"", "INSERT INTO CONTA VALUES (1, NULL)"},
                    {"", "INSERT INTO CONTA VALUES (2, 1)"},
                    {"", "ALTER TABLE CONTA RENAME TO PLANO"},
                    {"", "ALTER TABLE PLANO RENAME COLUMN ID TO CODIGO"},
                    {"", "INSERT INTO PLANO VALUES (3, 9)", {}, {}, {}, true,
                     "ORA-02291: integrity constraint (TAVRO.FK_CONTA_PAI) violated - parent key not found"},
                    {"", "INSERT INTO PLANO VALUES (3, 2)"},
                    {"", "ALTER TABLE PLANO DROP COLUMN CODIGO", {}, {}, {}, true,
                     "ORA-12992: cannot drop parent key column"},
                    {"", "TRUNCATE TABLE PLANO"},
                    {"", "SELECT COUNT(*) FROM PLANO", {}, {}, {{"0"}}},
                });
}

// Each case builds on the one before. FILHO loses its primary key so that a second row with ID 10
// can go in, and the new PK_FILHO is then refused. PK_NOME is refused because PAI already has a
// primary key. Once the duplicate (10, 2) is deleted, an unnamed primary key on ID is accepted.
TEST_F(Ddl, ConstraintsAddedAreCheckedAgainstTheRows) {
    // UK_PAI fails because rows 10 and 11 both have PAI 1. CK_ID with ID < 3 fails on id 3, while
    // ID < 10 passes. The row (12, 7) leaves PAI null, so FK_FILHO_PAI lets it through. FK_OUTRO
    // then fails, because of OUTRO values 2, null and 7 only 7 has no PAI row. DROP PRIMARY KEY
    // CASCADE removes FK_FILHO_PAI too, so parent 99 and a second PAI id 1 are both accepted.
    runCases(c, {
                    {"a primary key over duplicates", "ALTER TABLE FILHO DROP PRIMARY KEY"},
                    {"", "INSERT INTO FILHO (ID, PAI, OUTRO) VALUES (10, 2, 5)"},
                    {"",
                     "ALTER TABLE FILHO ADD CONSTRAINT PK_FILHO PRIMARY KEY (ID)",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02437: cannot validate (TAVRO.PK_FILHO) - primary key violated"},
                    {"a primary key over nulls",
                     "ALTER TABLE PAI DROP CONSTRAINT NADA",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02443: Cannot drop constraint  - nonexistent constraint"},
                    {"",
                     "ALTER TABLE PAI ADD CONSTRAINT PK_NOME PRIMARY KEY (NOME)",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02260: table can have only one primary key"},
                    {"", "DELETE FROM FILHO WHERE ID = 10 AND PAI = 2"},
                    {"", "ALTER TABLE FILHO ADD PRIMARY KEY (ID)"},
                    {"", "INSERT INTO FILHO (ID) VALUES (10)", {}, {}, {}, true, "ORA-00001: unique constraint"},
                    {"a unique key over duplicates",
                     "ALTER TABLE FILHO ADD CONSTRAINT UK_PAI UNIQUE (PAI)",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02299: cannot validate (TAVRO.UK_PAI) - duplicate keys found"},
                    {"a check the rows break",
                     "ALTER TABLE PAI ADD CONSTRAINT CK_ID CHECK (ID < 3)",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02293: cannot validate (TAVRO.CK_ID) - check constraint violated"},
                    {"a check they keep", "ALTER TABLE PAI ADD CONSTRAINT CK_ID CHECK (ID < 10)"},
                    {"",
                     "INSERT INTO PAI (ID) VALUES (11)",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02290: check constraint (TAVRO.CK_ID) violated"},
                    {"", "INSERT INTO FILHO (ID, OUTRO) VALUES (12, 7)"},
                    {"a foreign key the rows break",
                     "ALTER TABLE FILHO ADD CONSTRAINT FK_OUTRO FOREIGN KEY (OUTRO)"
                     " REFERENCES PAI (ID)",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02298: cannot validate (TAVRO.FK_OUTRO) - parent keys not found"},
                    {"a referenced key dropped",
                     "ALTER TABLE PAI DROP PRIMARY KEY",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02273: this unique/primary key is referenced by some foreign keys"},
                    {"with its foreign keys", "ALTER TABLE PAI DROP PRIMARY KEY CASCADE"},
                    {"", "INSERT INTO FILHO (ID, PAI) VALUES (20, 99)"},
                    {"", "INSERT INTO PAI (ID) VALUES (1)"},
                    {"a check dropped", "ALTER TABLE PAI DROP CONSTRAINT CK_ID"},
                    {"", "INSERT INTO PAI (ID) VALUES (11)"},
                });
}

// The copy keeps only ids 1 and 2 (ID < 3), so DOBRO holds 2 and 4. NOME keeps its length of 10,
// which is why the 17-character name is refused. VAZIA gets its column names from the list and no
// rows from the false condition. ID + 1 needs an alias to become a column name.
TEST_F(Ddl, CreateTableAsSelectTruncateAndDropCascade) {
    // PAI can be neither truncated nor dropped while FK_FILHO_PAI points at it, but FILHO can be
    // truncated. DROP TABLE PAI CASCADE CONSTRAINTS takes that foreign key with it. Row (30, 99,
    // 1) is then accepted with no parent, and it is the only row because FILHO was emptied.
    runCases(c,
             {
                 {"the columns and types of the query",
                  "CREATE TABLE COPIA AS SELECT ID, NOME, ID * 2 AS DOBRO, SYSDATE AS QUANDO FROM PAI WHERE ID < 3"},
                 {"", "SELECT ID, NOME, DOBRO FROM COPIA ORDER BY ID", {}, {}, {{"1", "um", "2"}, {"2", "dois", "4"}}},
                 {"",
                  "INSERT INTO COPIA (ID, NOME) VALUES (5, 'nome longo demais')",
                  {},
                  {},
                  {},
                  true,
                  "ORA-12899: value too large for column"},
                 {"the structure alone", "CREATE TABLE VAZIA (CODIGO, TEXTO) AS SELECT ID, NOME FROM PAI WHERE 1 = 0"},
                 {"", "SELECT COUNT(*) FROM VAZIA", {}, {}, {{"0"}}},
                 {"", "INSERT INTO VAZIA VALUES (1, 'x')"},
                 {"an expression without an alias",
                  "CREATE TABLE T2 AS SELECT ID + 1 FROM PAI",
                  {},
                  {},
                  {},
                  true,
                  "ORA-00998: must name this expression with a column alias"},
                 {"a name in use",
                  "CREATE TABLE PAI AS SELECT * FROM FILHO",
                  {},
                  {},
                  {},
                  true,
                  "ORA-00955: name is already used by an existing object"},
                 {"a table children refer to",
                  "TRUNCATE TABLE PAI",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02266: unique/primary keys in table referenced by enabled foreign keys"},
                 {"a child", "TRUNCATE TABLE FILHO"},
                 {"", "SELECT COUNT(*) FROM FILHO", {}, {}, {{"0"}}},
                 {"a parent dropped",
                  "DROP TABLE PAI",
                  {},
                  {},
                  {},
                  true,
                  "ORA-02449: unique/primary keys in table referenced by foreign keys"},
                 {"with the keys that refer to it", "DROP TABLE PAI CASCADE CONSTRAINTS"},
                 {"", "INSERT INTO FILHO VALUES (30, 99, 1)"},
                 {"", "SELECT ID, PAI FROM FILHO", {}, {}, {{"30", "99"}}},
             });
}

// Comments are set by plain name and by schema-qualified name. The dictionary views are read back:
// FILHO appears in USER_TAB_COMMENTS with a null comment, because it is listed whether or not it
// has one.
TEST_F(Ddl, CommentsAndTheirDictionaryViews) {
    // Renaming NOME to APELIDO keeps the column's comment. An empty text reads back as null rather
    // than as an empty string. Commenting on a column or table that does not exist fails with the
    // usual name errors. DELETE on a dictionary view is refused as a privilege error.
    runCases(c,
             {
                 {"", "COMMENT ON TABLE PAI IS 'Os pais'"},
                 {"", "COMMENT ON COLUMN PAI.NOME IS 'Nome do pai'"},
                 {"", "COMMENT ON COLUMN TAVRO.FILHO.PAI IS 'O pai'"},
                 {"",
                  "SELECT TABLE_NAME, TABLE_TYPE, COMMENTS FROM USER_TAB_COMMENTS ORDER BY TABLE_NAME",
                  {},
                  {},
                  {{"FILHO", "TABLE", "<null>"}, {"PAI", "TABLE", "Os pais"}}},
                 {"",
                  "SELECT OWNER, COMMENTS FROM ALL_TAB_COMMENTS WHERE TABLE_NAME = 'PAI'",
                  {},
                  {},
                  {{"TAVRO", "Os pais"}}},
                 {"",
                  "SELECT TABLE_NAME, COLUMN_NAME, COMMENTS FROM USER_COL_COMMENTS WHERE COMMENTS IS NOT NULL"
                  " ORDER BY 1",
                  {},
                  {},
                  {{"FILHO", "PAI", "O pai"}, {"PAI", "NOME", "Nome do pai"}}},
                 {"a renamed column keeps its comment", "ALTER TABLE PAI RENAME COLUMN NOME TO APELIDO"},
                 {"",
                  "SELECT COMMENTS FROM ALL_COL_COMMENTS WHERE OWNER = 'TAVRO' AND TABLE_NAME = 'PAI'"
                  " AND COLUMN_NAME = 'APELIDO'",
                  {},
                  {},
                  {{"Nome do pai"}}},
                 {"an empty text removes it", "COMMENT ON TABLE PAI IS ''"},
                 {"", "SELECT COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'PAI'", {}, {}, {{"<null>"}}},
                 {"", "COMMENT ON COLUMN PAI.NADA IS 'x'", {}, {}, {}, true, "ORA-00904: \"NADA\": invalid identifier"},
                 {"", "COMMENT ON TABLE NADA IS 'x'", {}, {}, {}, true, "ORA-00942: table or view does not exist"},
                 {"", "DELETE FROM USER_TAB_COMMENTS", {}, {}, {}, true, "ORA-01031: insufficient privileges"},
             });
}

// S3 gives 1, 2 and 3 and then stops at MAXVALUE. Once it is altered to CYCLE, it restarts at its
// MINVALUE of 1. SC steps by -2 from 5 to 3 to 1. The next step, -1, would fall below MINVALUE 1,
// so SC wraps to its MAXVALUE of 5. The three SX statements all fail, so the name stays free for
// each try.
TEST_F(Ddl, SequencesCycleAndChange) {
    // SX with MAXVALUE 5 has a cycle of the five values 1 to 5, so CACHE 10 is refused. S1 gives
    // 1, then 11 once INCREMENT is 10. At current value 11, MAXVALUE 5 and MINVALUE 20 are both
    // refused. MAXVALUE 30 is accepted, and S1 gives 21. The next value would be 31, and since S1
    // does not cycle, it fails with ORA-08004.
    runCases(c, {
                    {"", "CREATE SEQUENCE S3 MINVALUE 1 MAXVALUE 3 NOCACHE"},
                    {"", "SELECT S3.NEXTVAL FROM DUAL", {}, {}, {{"1"}}},
                    {"", "SELECT S3.NEXTVAL FROM DUAL", {}, {}, {{"2"}}},
                    {"", "SELECT S3.NEXTVAL FROM DUAL", {}, {}, {{"3"}}},
                    {"exhausted without CYCLE",
                     "SELECT S3.NEXTVAL FROM DUAL",
                     {},
                     {},
                     {},
                     true,
                     "ORA-08004: sequence TAVRO.S3.NEXTVAL exceeds MAXVALUE and cannot be instantiated"},
                    {"made to cycle", "ALTER SEQUENCE S3 CYCLE"},
                    {"", "SELECT S3.NEXTVAL FROM DUAL", {}, {}, {{"1"}}},
                    {"", "CREATE SEQUENCE SC START WITH 5 INCREMENT BY -2 MINVALUE 1 MAXVALUE 5 CYCLE NOCACHE"},
                    {"", "SELECT SC.NEXTVAL FROM DUAL", {}, {}, {{"5"}}},
                    {"", "SELECT SC.NEXTVAL FROM DUAL", {}, {}, {{"3"}}},
                    {"", "SELECT SC.NEXTVAL FROM DUAL", {}, {}, {{"1"}}},
                    {"descending starts again at its MAXVALUE", "SELECT SC.NEXTVAL FROM DUAL", {}, {}, {{"5"}}},
                    {"",
                     "CREATE SEQUENCE SX CYCLE",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04015: ascending sequences that CYCLE must specify MAXVALUE"},
                    {"",
                     "CREATE SEQUENCE SX INCREMENT BY -1 CYCLE",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04014: descending sequences that CYCLE must specify MINVALUE"},
                    {"",
                     "CREATE SEQUENCE SX MAXVALUE 5 CYCLE CACHE 10",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04013: number to CACHE must be less than one cycle"},
                    {"", "CREATE SEQUENCE S1 NOCACHE"},
                    {"", "SELECT S1.NEXTVAL FROM DUAL", {}, {}, {{"1"}}},
                    {"a new increment from the last value", "ALTER SEQUENCE S1 INCREMENT BY 10"},
                    {"", "SELECT S1.NEXTVAL FROM DUAL", {}, {}, {{"11"}}},
                    {"",
                     "ALTER SEQUENCE S1 START WITH 100",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02283: cannot alter starting sequence number"},
                    {"",
                     "ALTER SEQUENCE S1 MAXVALUE 5",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04009: MAXVALUE cannot be made to be less than the current value"},
                    {"",
                     "ALTER SEQUENCE S1 MINVALUE 20",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04007: MINVALUE cannot be made to exceed the current value"},
                    {"",
                     "ALTER SEQUENCE S1 INCREMENT BY 0",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04002: INCREMENT must be a non-zero integer"},
                    {"", "ALTER SEQUENCE NADA INCREMENT BY 2", {}, {}, {}, true, "ORA-02289: sequence does not exist"},
                    {"", "ALTER SEQUENCE S1 MAXVALUE 30"},
                    {"", "SELECT S1.NEXTVAL FROM DUAL", {}, {}, {{"21"}}},
                    {"", "SELECT S1.NEXTVAL FROM DUAL", {}, {}, {}, true, "ORA-08004"},
                });
}

// DEFAULT ON NULL replaces an explicit NULL as well as an omitted value, and it makes the column
// NOT NULL, so an UPDATE to NULL fails. On PAI it is refused until row 3's null NOME is filled in.
// After that, inserting NULL stores 'sem'.
TEST_F(Ddl, DefaultOnNullAndViewsOverWhatIsGone) {
    // VT fails once T is dropped. It works again when a table with the same name and columns is
    // made, reading 0 rows. It fails again when ESTADO, a column it selects, is dropped.
    runCases(c, {
                    {"", "CREATE TABLE T (ID NUMBER, ESTADO VARCHAR2(1) DEFAULT ON NULL 'A')"},
                    {"a null given takes the default", "INSERT INTO T VALUES (1, NULL)"},
                    {"", "INSERT INTO T (ID) VALUES (2)"},
                    {"", "SELECT ID, ESTADO FROM T ORDER BY ID", {}, {}, {{"1", "A"}, {"2", "A"}}},
                    {"it is NOT NULL",
                     "UPDATE T SET ESTADO = NULL",
                     {},
                     {},
                     {},
                     true,
                     "ORA-01407: cannot update (\"TAVRO\".\"T\".\"ESTADO\") to NULL"},
                    {"modified to DEFAULT ON NULL",
                     "ALTER TABLE PAI MODIFY NOME DEFAULT ON NULL 'sem'",
                     {},
                     {},
                     {},
                     true,
                     "ORA-02296: cannot enable"},
                    {"", "UPDATE PAI SET NOME = 'tres' WHERE ID = 3"},
                    {"", "ALTER TABLE PAI MODIFY NOME DEFAULT ON NULL 'sem'"},
                    {"", "INSERT INTO PAI VALUES (4, NULL)"},
                    {"", "SELECT NOME FROM PAI WHERE ID = 4", {}, {}, {{"sem"}}},
                    {"", "CREATE VIEW VT AS SELECT ID, ESTADO FROM T"},
                    {"", "DROP TABLE T"},
                    {"a view over a dropped table",
                     "SELECT * FROM VT",
                     {},
                     {},
                     {},
                     true,
                     "ORA-04063: view \"TAVRO\".\"VT\" has errors"},
                    {"its table made again", "CREATE TABLE T (ID NUMBER, ESTADO VARCHAR2(1))"},
                    {"", "SELECT COUNT(*) FROM VT", {}, {}, {{"0"}}},
                    {"a view over a dropped column", "ALTER TABLE T DROP COLUMN ESTADO"},
                    {"", "SELECT COUNT(*) FROM VT", {}, {}, {}, true, "ORA-04063: view \"TAVRO\".\"VT\" has errors"},
                });
}

// DDL commits what the session had pending, and a DDL statement that fails changes nothing.
TEST_F(Ddl, EachStatementIsAllOrNothingAfterAnImplicitCommit) {
    // Row 8 is inserted and left uncommitted before the DDL statement runs.
    must(c, "INSERT INTO PAI VALUES (8, 'oito')");
    must(c, "ALTER TABLE PAI ADD OBS VARCHAR2(5)");
    // This ROLLBACK undoes nothing, because the ALTER has already committed the insert of row 8.
    must(c, "ROLLBACK");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM PAI WHERE ID = 8"), "1");
    // the second constraint of the list fails: the first and the column are not added either
    Result r = run(c, "ALTER TABLE PAI ADD (X NUMBER DEFAULT 0, CONSTRAINT CK_X CHECK (X = 0),"
                      " CONSTRAINT CK_ID CHECK (ID < 2))");
    // CK_ID, with ID < 2, fails over ids 2, 3 and 8. The code 2293 is the number in ORA-02293.
    // r.error carries the message in case the check fails.
    EXPECT_EQ(r.code, 2293) << r.error;
    // Code 904 is ORA-00904: column X was not added, even though it comes first in the list.
    EXPECT_EQ(run(c, "SELECT X FROM PAI").code, 904);
    // The four rows are ids 1, 2, 3 and 8. The failed ALTER left the rows as they were.
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM PAI"), "4");
    // Id 50 breaks ID < 2, so this insert succeeding shows that CK_ID was not left in place by the
    // failed statement.
    must(c, "INSERT INTO PAI (ID) VALUES (50)");
}

// A file database: another session sees the change, and it lasts.
TEST(DdlFile, AChangeLastsAndOtherSessionsSeeIt) {
    // A file database is used so that two sessions can open it at once and it can be opened again
    // after both close.
    TempDir dir;
    const std::string path = dir.path() + "/ddl.db";
    bde_conn* a = nullptr;
    bde_conn* b = nullptr;
    ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &a), BDE_OK) << bde_errmsg(a);
    must(a, "CREATE TABLE T (ID NUMBER PRIMARY KEY)");
    must(a, "INSERT INTO T VALUES (1)");
    // CACHE 2 equals the two values, 1 and 2, of one cycle, and it is accepted, unlike CACHE 10
    // over five values in the sequence test.
    must(a, "CREATE SEQUENCE S MAXVALUE 2 CYCLE CACHE 2");
    // This COMMIT runs before b opens, so b starts from the committed table, row 1 and sequence S.
    must(a, "COMMIT");
    ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &b), BDE_OK) << bde_errmsg(b);
    // No COMMIT follows these two statements. Session b seeing the new column and the comment
    // relies on the DDL committing on its own.
    must(a, "ALTER TABLE T ADD NOME VARCHAR2(10) DEFAULT 'x'");
    must(a, "COMMENT ON TABLE T IS 'uma tabela'");
    // Row 1 existed before the ALTER and takes the default 'x'.
    EXPECT_EQ(scalar(b, "SELECT NOME FROM T"), "x");
    EXPECT_EQ(scalar(b, "SELECT COMMENTS FROM USER_TAB_COMMENTS WHERE TABLE_NAME = 'T'"), "uma tabela");
    // Session b draws from the sequence that a created. It gets 1 and 2, then 1 again, because S
    // cycles at MAXVALUE 2.
    EXPECT_EQ(scalar(b, "SELECT S.NEXTVAL FROM DUAL"), "1");
    EXPECT_EQ(scalar(b, "SELECT S.NEXTVAL FROM DUAL"), "2");
    EXPECT_EQ(scalar(b, "SELECT S.NEXTVAL FROM DUAL"), "1");
    bde_close(b);
    // Both sessions are closed before the reopen, so what the new session reads can only come from
    // the file.
    bde_close(a);
    ASSERT_EQ(bde_open(path.c_str(), "tavro", "", &a), BDE_OK) << bde_errmsg(a);
    // Code 1 is ORA-00001: row 1 and T's primary key survived the close and reopen.
    EXPECT_EQ(run(a, "INSERT INTO T (ID) VALUES (1)").code, 1);
    // The added column and the value its default filled in also lasted in the file.
    EXPECT_EQ(scalar(a, "SELECT NOME FROM T"), "x");
    bde_close(a);
}

}  // namespace
