/*
** One case per construct of the Oracle dialect, and the errors it gives in Oracle's form.
*/
#include <cmath>

#include "BdeFixture.h"

using namespace bdetest;

namespace {

struct ValueCase {
    const char* what;
    std::string sql;
    std::vector<std::string> column;  // the only column of every row
    std::vector<Param> params = {};
};

class Dialect : public SchemaTest {};

TEST_F(Dialect, ConstructsGiveOraclesValues) {
    const std::vector<ValueCase> cases = {
        {"TO_CHAR pads a two-digit model with the sign blank",
         "SELECT TO_CHAR(5,'00') || '|' || TO_CHAR(-5,'09') || '|' "
         "|| TO_CHAR(123,'00') FROM DUAL",
         {" 05|-05|###"}},
        {"TO_CHAR of numbers without a model",
         "SELECT TO_CHAR(0.5) || ' ' || TO_CHAR(-0.25) || ' ' || TO_CHAR(10/4) "
         "FROM DUAL",
         {".5 -.25 2.5"}},
        {"TO_CHAR of dates",
         "SELECT TO_CHAR(TO_DATE('05/03/2024 14:07:09','DD/MM/YYYY HH24:MI:SS'), "
         "'YYYY-MM-DD HH24:MI:SS DY MON') FROM DUAL",
         {"2024-03-05 14:07:09 TUE MAR"}},
        {"TO_DATE accepts either separator",
         "SELECT TO_CHAR(TO_DATE('05-03-2024','DD/MM/YYYY'),'DD.MM.YYYY') || ' ' || "
         "TO_CHAR(TO_DATE('05/03/2024','DD-MM-YYYY'),'DD.MM.YYYY') FROM DUAL",
         {"05.03.2024 05.03.2024"}},
        {"a line comment ends at the line's end, a \"\\r\" alone included",
         "SELECT 'a' -- first\r|| 'b' -- second\r\n|| 'c' -- third\n|| 'd' FROM DUAL",
         {"abcd"}},
        {"DECODE matches NULL with NULL",
         "SELECT DECODE(NULL, NULL, 'null', 'other') || DECODE(2, 1, 'a', 2, 'b') || "
         "NVL(DECODE(3, 1, 'a'), '-') FROM DUAL",
         {"nullb-"}},
        {"NVL of numbers and texts", "SELECT NVL(NULL, 5) + 1 || NVL('', 'x') FROM DUAL", {"6x"}},
        {"|| counts NULL as the empty text", "SELECT 'a' || NULL || 'b' FROM DUAL", {"ab"}},
        {"a number inside || , UPPER and LIKE reads as Oracle writes it",
         "SELECT UPPER(5.0) || LOWER(2.50) FROM DUAL WHERE 5.0 LIKE '5' AND 1.5 || 'x' = '1.5x'",
         {"52.5"}},
        {"UPPER and LOWER convert accented letters", "SELECT UPPER('ação é') || LOWER('ÇÃO') FROM DUAL", {"AÇÃO Éção"}},
        {"SUBSTR counts characters", "SELECT SUBSTR('Ação Ltda', 2, 3) || SUBSTR('abc', -2) FROM DUAL", {"çãobc"}},
        {"LIKE is case-sensitive", "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE 'ação%'", {"0"}},
        {"LIKE with _ takes one accented character",
         "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA WHERE RAZAO_SOCIAL "
         "LIKE 'A_ão%'",
         {"1"}},
        {"a text compared with a number column reads as a number",
         "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = '07'",
         {"Filial Sete"}},
        {"a text compared with a date reads through the session's date format",
         "SELECT CHAVE FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE DATA > '01/03/2024'",
         {"10"}},
        {"BETWEEN and unary minus",
         "SELECT CODIGO FROM (SELECT -3 CODIGO FROM DUAL UNION ALL SELECT 2 FROM DUAL) "
         "WHERE CODIGO BETWEEN -(4) AND -2",
         {"-3"}},
        {"IN and NOT IN subqueries",
         "SELECT CODIGO_EMPRESA FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT "
         "CODIGO_EMPRESA_FILIAL FROM TAVRO_FIS.FILIAL) AND CODIGO_EMPRESA NOT IN (SELECT 8 FROM DUAL) ORDER BY 1",
         {"7"}},
        {"MAX over numbers and dates",
         "SELECT MAX(E.CODIGO_EMPRESA) || ' ' || TO_CHAR(MAX(DATA), 'DD/MM') FROM "
         "TAVRO_FIS.EMPRESA E, TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO",
         {"8 02/03"}},
        {"ORDER BY puts NULL last ascending",
         "SELECT NVL(DESCRICAO_ERRO, 'null') FROM "
         "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY DESCRICAO_ERRO",
         {"Conta não encontrada", "Cotação não encontrada", "null"}},
        {"ORDER BY puts NULL first descending",
         "SELECT NVL(DESCRICAO_ERRO, 'null') FROM "
         "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY DESCRICAO_ERRO DESC",
         {"null", "Cotação não encontrada", "Conta não encontrada"}},
        {"text order is by code point",
         "SELECT T FROM (SELECT '<Matriz>' T FROM DUAL UNION ALL SELECT '(07) X' FROM "
         "DUAL UNION ALL SELECT 'a' FROM DUAL UNION ALL SELECT 'B' FROM DUAL) ORDER BY T",
         {"(07) X", "<Matriz>", "B", "a"}},
        {"the outer query keeps the order of its inline view",
         "SELECT * FROM (SELECT RAZAO_SOCIAL FROM "
         "TAVRO_FIS.EMPRESA ORDER BY RAZAO_SOCIAL DESC) WHERE RAZAO_SOCIAL <> 'x'",
         {"Filial Sete", "Coligada Oito", "Beta Indústria S.A.", "Ação Comércio Ltda"}},
        {"the order survives two levels of inline views",
         "SELECT * FROM (SELECT * FROM (SELECT CODIGO_EMPRESA FROM "
         "TAVRO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA DESC)) X",
         {"8", "7", "2", "1"}},
        {"UNION ALL keeps its branches in order", "SELECT 'b' FROM DUAL UNION ALL SELECT 'a' FROM DUAL", {"b", "a"}},
        {"outer join over an inline view",
         "SELECT E.CODIGO_EMPRESA || '-' || NVL(F.N, 0) FROM TAVRO_FIS.EMPRESA E, "
         "(SELECT CODIGO_EMPRESA, COUNT(*) N FROM TAVRO_FIS.FILIAL GROUP BY CODIGO_EMPRESA) F WHERE F.CODIGO_EMPRESA (+) "
         "= E.CODIGO_EMPRESA ORDER BY E.CODIGO_EMPRESA",
         {"1-2", "2-0", "7-0", "8-0"}},
        {"outer join with a constant on the optional side",
         "SELECT E.CODIGO_EMPRESA || ':' || NVL(F.ID_FILIAL, 0) FROM "
         "TAVRO_FIS.EMPRESA E, TAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA (+) = E.CODIGO_EMPRESA AND F.COLIGADA (+) = 1 "
         "ORDER BY 1",
         {"1:9", "2:0", "7:0", "8:0"}},
        {"a server function without parentheses in WHERE",
         "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE "
         "CODIGO_EMPRESA = TAVRO.PKG_TAVRO.GET_EMPRESA",
         {"Ação Comércio Ltda"}},
        {"a server function with an argument in WHERE",
         "SELECT CODIGO_CONTA_CONTABIL FROM TAVRO_FIS.CONTA_CONTABIL C "
         "WHERE TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 1",
         {"100"}},
        {"schema.table.column names a column",
         "SELECT TAVRO_FIS.EMPRESA.RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE "
         "TAVRO_FIS.EMPRESA.CODIGO_EMPRESA = 2",
         {"Beta Indústria S.A."}},
        {"ROWID reads a row back",
         "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE ROWID = (SELECT ROWID FROM "
         "TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 7)",
         {"Filial Sete"}},
        {"the empty text is NULL",
         "SELECT COUNT(*) FROM DUAL WHERE '' IS NULL AND :p IS NULL",
         {"1"},
         {{"p", std::string("")}}},
        {"date arithmetic",
         "SELECT TO_CHAR(TO_DATE('28/02/2024','DD/MM/YYYY') + 1, 'DD/MM') || ' ' || "
         "(TO_DATE('01/03/2024','DD/MM/YYYY') - TO_DATE('01/02/2024','DD/MM/YYYY')) FROM DUAL",
         {"29/02 29"}},
        {"division is not integer division", "SELECT 7 / 2 FROM DUAL", {"3.5"}},
        {"a parameter shared by name", "SELECT :A + :a FROM DUAL", {"4"}, {{"a", 2.0}}},
        {"a quoted alias keeps its case; an inline view without alias",
         "SELECT \"Razão\" FROM (SELECT RAZAO_SOCIAL \"Razão\" FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2)",
         {"Beta Indústria S.A."}},
    };
    std::vector<StatementCase> statements;
    for (const ValueCase& k : cases) {
        Rows rows;
        for (const std::string& v : k.column) rows.push_back({v});
        statements.push_back({k.what, k.sql, k.params, {}, rows});
    }
    runCases(c, statements);
}

TEST_F(Dialect, NamesAndTypesOfResultColumns) {
    Result r = q("select codigo_empresa codigo_indice, RAZAO_SOCIAL \"Razão Social\", E.CODIGO_EMPRESA, "
                 "E.CODIGO_EMPRESA, 1, 'abc' || 'd', SYSDATE, TO_DATE('01/01/2024'), NVL(CODIGO_EMPRESA, 0), "
                 "MAX(CODIGO_EMPRESA), TO_CHAR(CODIGO_EMPRESA, '00'), LOGOTIPO, count(*) "
                 "from tavro_fis.empresa e where 1 = 0 group by codigo_empresa, razao_social, logotipo");
    ASSERT_EQ(r.rc, BDE_OK) << r.error;
    EXPECT_TRUE(r.rows.empty());
    const std::vector<Column> want = {{"CODIGO_INDICE", BDE_COL_INTEGER, 0},
                                      {"Razão Social", BDE_COL_TEXT, 60},
                                      {"CODIGO_EMPRESA", BDE_COL_INTEGER, 0},
                                      {"CODIGO_EMPRESA_1", BDE_COL_INTEGER, 0},
                                      {"1", BDE_COL_NUMBER, 0},
                                      {"'ABC'||'D'", BDE_COL_TEXT, 4},
                                      {"SYSDATE", BDE_COL_DATETIME, 0},
                                      {"TO_DATE('01/01/2024')", BDE_COL_DATETIME, 0},
                                      {"NVL(CODIGO_EMPRESA,0)", BDE_COL_NUMBER, 0},
                                      {"MAX(CODIGO_EMPRESA)", BDE_COL_NUMBER, 0},
                                      {"TO_CHAR(CODIGO_EMPRESA,'00')", BDE_COL_TEXT, 3},
                                      {"LOGOTIPO", BDE_COL_BLOB, 0},
                                      {"COUNT(*)", BDE_COL_NUMBER, 0}};
    EXPECT_EQ(columnsOf(r), want);
    must(c, "CREATE TABLE TAVRO.TIPOS (A NUMBER(9), B NUMBER(10), C NUMBER(18), D NUMBER(19), E NUMBER(5,2), F NUMBER,"
            " G CLOB, H CHAR(3), I DATE)");
    r = q("SELECT * FROM TAVRO.TIPOS");
    const std::vector<Column> types = {
        {"A", BDE_COL_INTEGER, 0}, {"B", BDE_COL_LARGEINT, 0}, {"C", BDE_COL_LARGEINT, 0},
        {"D", BDE_COL_NUMBER, 0},  {"E", BDE_COL_NUMBER, 0},   {"F", BDE_COL_NUMBER, 0},
        {"G", BDE_COL_MEMO, 0},    {"H", BDE_COL_TEXT, 3},     {"I", BDE_COL_DATETIME, 0}};
    EXPECT_EQ(columnsOf(r), types);
}

TEST_F(Dialect, ValuesReadBackWithTheirTypes) {
    must(c, "CREATE TABLE TAVRO.V (N NUMBER(7,2), K CHAR(3), D DATE, S VARCHAR2(5))");
    bde_stmt* st = nullptr;
    ASSERT_EQ(bde_prepare(c, "INSERT INTO TAVRO.V VALUES (:n, :k, :d, :s)", &st), BDE_OK);
    bde_bind_double(st, 0, 12.345);
    bde_bind_text(st, 1, "a");
    bde_bind_datetime(st, 2, day(2024, 3, 5) + 0.75);
    bde_bind_int64(st, 3, 42);
    ASSERT_EQ(bde_execute(st), BDE_DONE) << bde_errmsg(c);
    bde_finalize(st);
    ASSERT_EQ(bde_prepare(c, "SELECT N, K, D, S, N * 2 FROM TAVRO.V", &st), BDE_OK);
    ASSERT_EQ(bde_execute(st), BDE_ROW);
    EXPECT_DOUBLE_EQ(bde_column_double(st, 0), 12.35);  // rounded to the column's scale
    EXPECT_STREQ(bde_column_text(st, 1), "a  ");        // CHAR is blank-padded
    EXPECT_DOUBLE_EQ(bde_column_datetime(st, 2), day(2024, 3, 5) + 0.75);
    EXPECT_STREQ(bde_column_text(st, 3), "42");  // a number into text, as Oracle writes it
    EXPECT_STREQ(bde_column_text(st, 4), "24.7");
    EXPECT_EQ(bde_column_precision(st, 0), 7);
    EXPECT_EQ(bde_column_scale(st, 0), 2);
    EXPECT_EQ(bde_step(st), BDE_DONE);
    bde_finalize(st);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO.V WHERE K = 'a'"), "1");
}

TEST_F(Dialect, SysdateHasWholeSecondsAndFollowsTheServerClock) {
    double at = day(2026, 1, 2) + (3600.0 * 10 + 61.4) / 86400.0;
    bde_set_server_clock(0, 1, at);
    EXPECT_EQ(scalar(c, "SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') FROM DUAL"), "02/01/2026 10:01:01");
    bde_set_server_clock(1.5, 0, 0);
    double server = bde_server_clock();
    EXPECT_DOUBLE_EQ(server * 86400.0, std::round(server * 86400.0));
    bde_set_server_clock(0, 0, 0);
    EXPECT_NEAR(server - bde_server_clock(), 1.5, 0.001);
}

struct ErrorCase {
    const char* what;
    std::string sql;
    std::string error;  // the start of the text
    std::vector<Param> params = {};
};

TEST_F(Dialect, ErrorsComeBackInOraclesForm) {
    // a view that takes no change: its rows are not the table's (a plain view's are)
    must(c, "CREATE VIEW TAVRO_FIN.V_NOMES_MOEDA AS SELECT DISTINCT NOME FROM TAVRO_FIN.MOEDA_ISO");
    const std::vector<ErrorCase> cases = {
        {"unknown table", "SELECT * FROM TAVRO_FIS.NAO_EXISTE", "ORA-00942: table or view does not exist"},
        {"unknown column", "SELECT E.NOPE FROM TAVRO_FIS.EMPRESA E", "ORA-00904: \"E\".\"NOPE\": invalid identifier"},
        {"nothing after =", "SELECT * FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA =", "ORA-00936: missing expression"},
        {"text after the statement", "SELECT * FROM DUAL DUAL2 X", "ORA-00933: SQL command not properly ended"},
        {"a closing semicolon", "SELECT * FROM DUAL;", "ORA-00911: invalid character"},
        {"not a statement", "EXPLODE TABLE X", "ORA-00900: invalid SQL statement"},
        {"missing FROM", "SELECT 1", "ORA-00923: FROM keyword not found where expected"},
        {"unterminated text", "SELECT 'abc FROM DUAL", "ORA-01756: quoted string not properly terminated"},
        {"missing parenthesis", "SELECT (1 FROM DUAL", "ORA-00907: missing right parenthesis"},
        {"ambiguous column", "SELECT CODIGO_EMPRESA FROM TAVRO_FIS.EMPRESA, TAVRO_FIS.FILIAL",
         "ORA-00918: column ambiguously defined"},
        {"unknown sequence", "SELECT SQ_X.NEXTVAL SEQUENCIAL FROM DUAL", "ORA-02289: sequence does not exist"},
        {"unknown qualified sequence", "SELECT TAVRO_FIN.SQ_X.NEXTVAL FROM DUAL", "ORA-02289: sequence does not exist"},
        {"unknown function", "SELECT TAVRO.PKG_TAVRO.NAO_EXISTE(1) FROM DUAL",
         "ORA-00904: \"TAVRO\".\"PKG_TAVRO\".\"NAO_EXISTE\": invalid identifier"},
        {"invalid number",
         "SELECT * FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :p",
         "ORA-01722: invalid number",
         {{"p", std::string("abc")}}},
        {"duplicate key", "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'X')",
         "ORA-00001: unique constraint (TAVRO_FIS.PK_EMPRESA) violated"},
        {"NULL into a NOT NULL column", "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (5)",
         "ORA-01400: cannot insert NULL into (\"TAVRO_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\")"},
        {"an empty text into a NOT NULL column",
         "UPDATE TAVRO_FIS.EMPRESA SET RAZAO_SOCIAL = :r",
         "ORA-01407: cannot update (\"TAVRO_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\") to NULL",
         {{"r", std::string("")}}},
        {"check constraint", "UPDATE TAVRO_FIS.FILIAL SET COLIGADA = 2",
         "ORA-02290: check constraint (TAVRO_FIS.CK_FILIAL_COLIGADA) violated"},
        {"parent key missing",
         "INSERT INTO TAVRO_FIS.FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) "
         "VALUES (50, 55, 1)",
         "ORA-02291: integrity constraint (TAVRO_FIS.SYS_C"},
        {"child record found", "DELETE TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
         "ORA-02292: integrity constraint (TAVRO_FIS.SYS_C"},
        {"text too long", "UPDATE TAVRO_FIN.INDICE SET CODIGO_MOEDA = 'ABCD'",
         "ORA-12899: value too large for column \"TAVRO_FIN\".\"INDICE\".\"CODIGO_MOEDA\" (actual: 4, maximum: 3)"},
        {"number too large", "UPDATE TAVRO_FIN.INDICE SET CODIGO_INDICE = 12345 WHERE CODIGO_INDICE = 1",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"a date where a number is expected", "SELECT SYSDATE + SYSDATE FROM DUAL",
         "ORA-00975: date + date not allowed"},
        {"division by zero", "SELECT 1 / 0 FROM DUAL", "ORA-01476: divisor is equal to zero"},
        {"invalid date", "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL",
         "ORA-01839: date not valid for month specified"},
        {"view is not writable", "DELETE TAVRO_FIN.V_NOMES_MOEDA",
         "ORA-01732: data manipulation operation not legal on this view"},
        {"unbound parameter", "SELECT :x FROM DUAL", "ORA-01008: not all variables bound"},
        {"unknown procedure in a block", "BEGIN TAVRO.NAO_EXISTE; END;",
         "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'TAVRO.NAO_EXISTE' must be declared"},
        {"unknown table in a block", "BEGIN\n  DELETE TAVRO.NADA;\nEND;",
         "ORA-06550: line 2, column 3:\nPL/SQL: ORA-00942: table or view does not exist"},
        {"block without its END", "BEGIN NULL;",
         "ORA-06550: line 1, column 12:\nPLS-00103: Encountered the symbol "
         "\"end-of-file\""},
        {"wrong argument count", "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA; END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to 'SET_EMPRESA'"},
        {"a refused role", "SET ROLE TAVRO_USER IDENTIFIED BY WRONG",
         "ORA-01924: role 'TAVRO_USER' not granted or does not exist"},
        {"a routine's own error",
         "BEGIN\n tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(99, 0, SYSDATE);\nEND;",
         "ORA-20001: CTB_ONLINE: contabilizacao com inconsistencias\nORA-06512: at line 2"},
    };
    std::vector<StatementCase> statements;
    for (const ErrorCase& k : cases)
        statements.push_back({.what = k.what, .sql = k.sql, .params = k.params, .error = k.error});
    runCases(c, statements);
    // nothing of the failed statements stayed behind
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA"), "4");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), "3");
    EXPECT_EQ(bde_has_pending_changes(c), 0);
}

TEST_F(Dialect, ValuesOfSeveralTypesFollowOraclesConversionRules) {
    runOnes(
        c,
        {
            {"NVL converts its second value to the first's type", "NVL(1, 'a')", "ORA-01722: invalid number"},
            {"a text that is a number converts", "NVL(NULL, 1) + NVL(1, '2')", "2"},
            {"a number converts to the first's text", "NVL('a', 1) || NVL(NULL, 'b')", "ab"},
            {"a date is no number", "NVL(1, SYSDATE)", "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
            {"nor a number a date", "NVL(SYSDATE, 1)", "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
            {"NVL2 converts its third value to the second's", "NVL2(1, 2, 'x')", "ORA-01722: invalid number"},
            {"COALESCE takes one family", "COALESCE(1, '2')",
             "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
            {"COALESCE passes over NULLs", "COALESCE(NULL, 'a', 'b')", "a"},
            {"a simple CASE compares one family", "CASE 1 WHEN '1' THEN 'one' END",
             "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
            {"and returns one", "CASE 1 WHEN 1 THEN 'one' ELSE 2 END",
             "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
            {"a searched CASE returns one family", "CASE WHEN 1 = 1 THEN SYSDATE ELSE 1 END",
             "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
            {"DECODE converts its results to the first's type", "DECODE(2, 1, 'one', 2)", "2"},
            {"a number result converts a text that is a number", "DECODE(2, 1, 1, '7') + 1", "8"},
            {"a date result takes no number", "DECODE(2, 1, SYSDATE, 2)",
             "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
            {"the subject converts to the first search value's type", "DECODE('1', 1, 'yes', 'no')", "yes"},
            {"a date subject is no number", "DECODE(SYSDATE, 1, 'yes')",
             "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
        });
}

TEST_F(Dialect, SyntaxOracleRefusesIsRefused) {
    must(c, "CREATE TABLE TAVRO.DUPLA (A NUMBER, B NUMBER)");
    must(c, "INSERT INTO TAVRO.DUPLA VALUES (1, 2)");
    const std::vector<StatementCase> cases = {
        {.what = "a value is no condition", .sql = "SELECT 1 FROM DUAL WHERE 1", .error = "ORA-00920"},
        {.what = "a column is none either", .sql = "SELECT 1 FROM TAVRO.DUPLA WHERE A AND B = 2", .error = "ORA-00920"},
        {.what = "nor in HAVING", .sql = "SELECT COUNT(*) FROM TAVRO.DUPLA HAVING COUNT(*)", .error = "ORA-00920"},
        {.what = "nor in a searched CASE",
         .sql = "SELECT CASE WHEN A THEN 1 END FROM TAVRO.DUPLA",
         .error = "ORA-00920"},
        {.what = "nor in ON", .sql = "SELECT 1 FROM TAVRO.DUPLA X JOIN TAVRO.DUPLA Y ON X.A", .error = "ORA-00920"},
        {.what = "nor in a DELETE", .sql = "DELETE FROM TAVRO.DUPLA WHERE 0", .error = "ORA-00920"},
        {.what = "conditions joined and negated are",
         .sql = "SELECT A FROM TAVRO.DUPLA WHERE NOT (A = 2 OR B IS NULL) AND (A BETWEEN 0 AND 1)",
         .rows = {{"1"}}},
        {.what = "a select-list alias is no name in GROUP BY",
         .sql = "SELECT A + 1 AS N, COUNT(*) FROM TAVRO.DUPLA GROUP BY N",
         .error = "ORA-00904: \"N\": invalid identifier"},
        {.what = "a scalar subquery has no ORDER BY",
         .sql = "SELECT (SELECT A FROM TAVRO.DUPLA ORDER BY A) FROM DUAL",
         .error = "ORA-00907: missing right parenthesis"},
        {.what = "nor has one under IN",
         .sql = "SELECT 1 FROM DUAL WHERE 1 IN (SELECT A FROM TAVRO.DUPLA ORDER BY A)",
         .error = "ORA-00907: missing right parenthesis"},
        {.what = "unless it limits its rows",
         .sql = "SELECT (SELECT A FROM TAVRO.DUPLA ORDER BY A FETCH FIRST 1 ROW ONLY) FROM DUAL",
         .rows = {{"1"}}},
        {.what = "an inline view may order its rows",
         .sql = "SELECT A FROM (SELECT A FROM TAVRO.DUPLA ORDER BY A)",
         .rows = {{"1"}}},
        {.what = "a column an inline view names twice",
         .sql = "SELECT A FROM (SELECT A, B A FROM TAVRO.DUPLA)",
         .error = "ORA-00918: column ambiguously defined"},
        {.what = "also read through its alias",
         .sql = "SELECT V.A FROM (SELECT A, B AS A FROM TAVRO.DUPLA) V",
         .error = "ORA-00918: column ambiguously defined"},
        {.what = "its other columns read as ever",
         .sql = "SELECT B FROM (SELECT A, A, B FROM TAVRO.DUPLA)",
         .rows = {{"2"}}},
    };
    runCases(c, cases);
}

TEST_F(Dialect, ADateMinusADateIsExactToTheSecond) {
    runOnes(c, {
                   {"one second", "(SYSDATE + 1/86400 - SYSDATE) * 86400", "1"},
                   {"a day and an hour", "(DATE '2024-03-02' + 1/24) - DATE '2024-03-01'", "1.04166666666667"},
                   {"hours, minutes and seconds",
                    "(TO_DATE('2024-01-01 10:01:30', 'YYYY-MM-DD HH24:MI:SS') - DATE '2024-01-01') * 86400", "36090"},
                   {"backwards", "(DATE '2024-01-01' - (DATE '2024-01-01' + 7/86400)) * 86400", "-7"},
               });
}

TEST_F(Dialect, ALengthInBytesCountsBytesAndOneInCharactersCharacters) {
    must(c, "CREATE TABLE TAVRO.TEXTOS (B VARCHAR2(3 BYTE), C VARCHAR2(3 CHAR), D VARCHAR2(3), F CHAR(5 BYTE))");
    runCases(c,
             {
                 {.what = "three characters of five bytes fit in characters",
                  .sql = "INSERT INTO TAVRO.TEXTOS (C, D) VALUES ('ção', 'ção')"},
                 {.what = "not in bytes",
                  .sql = "INSERT INTO TAVRO.TEXTOS (B) VALUES ('ção')",
                  .error = "ORA-12899: value too large for column \"TAVRO\".\"TEXTOS\".\"B\" (actual: 5, maximum: 3)"},
                 {.what = "also when updated",
                  .sql = "UPDATE TAVRO.TEXTOS SET B = 'çç'",
                  .error = "ORA-12899: value too large for column \"TAVRO\".\"TEXTOS\".\"B\" (actual: 4, maximum: 3)"},
                 {.what = "three bytes fit", .sql = "UPDATE TAVRO.TEXTOS SET B = 'ço', F = 'ç'"},
                 {.what = "a CHAR pads its bytes",
                  .sql = "SELECT B, LENGTHB(F), C, D FROM TAVRO.TEXTOS",
                  .rows = {{"ço", "5", "ção", "ção"}}},
             });
}

TEST_F(Dialect, AnErrorIsClearedByTheNextSuccessfulCall) {
    EXPECT_EQ(q("SELECT * FROM NADA").rc, BDE_ERROR);
    EXPECT_EQ(bde_errcode(c), 942);
    EXPECT_EQ(q("SELECT * FROM DUAL").rc, BDE_OK);
    EXPECT_EQ(bde_errcode(c), 0);
    EXPECT_STREQ(bde_errmsg(c), "");
}

TEST_F(Dialect, ParametersAreNamedInOrderWithoutCase) {
    bde_stmt* st = nullptr;
    ASSERT_EQ(bde_prepare(c, "SELECT :Empresa, :1, :EMPRESA FROM DUAL WHERE :x IS NULL", &st), BDE_OK);
    ASSERT_EQ(bde_param_count(st), 3);
    EXPECT_STREQ(bde_param_name(st, 0), "Empresa");
    EXPECT_STREQ(bde_param_name(st, 1), "1");
    EXPECT_EQ(bde_param_index(st, "empresa"), 0);
    EXPECT_EQ(bde_param_index(st, "X"), 2);
    EXPECT_EQ(bde_param_index(st, "nope"), -1);
    EXPECT_EQ(bde_bind_int64(st, 7, 1), BDE_ERROR);
    EXPECT_EQ(bde_errcode(c), 1036);
    bde_finalize(st);
}

}  // namespace
