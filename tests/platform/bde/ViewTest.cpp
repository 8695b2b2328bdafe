/*
** The C++ view of the engine (bde/Bde.h): a connection that closes its session, a statement
** bound by name that reads its cells back, and the engine's errors thrown with their number
** and text.
*/
#include <functional>

#include "BdeFixture.h"
#include "bde/Bde.h"

using namespace bdetest;

namespace {

// The Oracle number of what `f` throws; 0 when it throws nothing.
template <typename F>
int codeOf(F&& f, std::string* text = nullptr) {
    try {
        f();
    } catch (const bde::Error& e) {
        if (text) *text = e.what();
        return e.code();
    }
    return 0;
}

TEST(View, AConnectionClosesItsSessionOnceAndRollsBackWhatItLeftPending) {
    registerTestRoutines();
    TempDir dir;
    const std::string path = dir.path() + "/view.db";
    {
        bde::Connection c = bde::Connection::open(path, "tavro", "");
        c.exec("CREATE TABLE TAVRO.T (X NUMBER)");
        c.exec("INSERT INTO TAVRO.T VALUES (1)");
        c.commit();
        c.exec("INSERT INTO TAVRO.T VALUES (2)");
        bde::Connection moved(std::move(c));
        EXPECT_EQ(c.get(), nullptr);  // the moved-from object closes nothing
        EXPECT_EQ(scalar(moved, "SELECT COUNT(*) FROM TAVRO.T"), "2");
    }
    bde::Connection again = bde::Connection::open(path, "tavro", "");
    EXPECT_EQ(scalar(again, "SELECT COUNT(*) FROM TAVRO.T"), "1");
    // a session still open with its pending row would hold the file's one writer (ORA-00054)
    EXPECT_NO_THROW(again.exec("INSERT INTO TAVRO.T VALUES (3)"));
    again.commit();
    EXPECT_EQ(scalar(again, "SELECT COUNT(*) FROM TAVRO.T"), "2");
}

TEST(View, OpeningAFolderThrowsTheEnginesErrorNamingIt) {
    TempDir dir;
    std::string text;
    EXPECT_EQ(codeOf([&] { bde::Connection::open(dir.path(), "tavro"); }, &text), 1157);
    EXPECT_NE(text.find(dir.path()), std::string::npos) << text;
}

class ViewStatement : public SchemaTest {};

TEST_F(ViewStatement, ValuesBoundByNameReadBackWithTheirTypes) {
    must(c, "CREATE TABLE TAVRO.V (I NUMBER(9), N NUMBER(7,2), S VARCHAR2(5), D DATE, B BLOB, E VARCHAR2(5))");
    bde::Statement ins(c, "INSERT INTO TAVRO.V VALUES (:i, :n, :s, :d, :b, :e)");
    ins.bind("I", int64_t{42}).bind("n", 12.345).bind("s", std::string("ação"));
    ins.bind("d", bde::DateTime{day(2024, 3, 5) + 0.75}).bind("b", bde::Blob{std::string("a\0b", 3)});
    ins.bind("e", std::string());  // the empty text is NULL
    EXPECT_FALSE(ins.execute());
    EXPECT_EQ(ins.rows_affected(), 1);

    bde::Statement q(c, "SELECT I, N, S, D, B, E FROM TAVRO.V");
    ASSERT_EQ(q.column_count(), 6);
    EXPECT_EQ(q.column_name(2), "S");
    EXPECT_EQ(q.column_type(3), BDE_COL_DATETIME);
    EXPECT_EQ(q.column_size(2), 5);
    ASSERT_TRUE(q.execute());
    EXPECT_EQ(q.i64(0), 42);
    EXPECT_EQ(q.text(1), "12.35");  // rounded to the column's scale, written as Oracle does
    EXPECT_DOUBLE_EQ(q.dbl(1), 12.35);
    EXPECT_EQ(q.text(2), "ação");
    EXPECT_DOUBLE_EQ(q.datetime(3), day(2024, 3, 5) + 0.75);
    EXPECT_EQ(q.blob(4), std::string_view("a\0b", 3));
    EXPECT_TRUE(q.is_null(5));
    EXPECT_EQ(q.text(5), "");
    EXPECT_EQ(q.opt_text(5), std::nullopt);
    EXPECT_EQ(q.opt_i64(0), 42);
    EXPECT_FALSE(q.next());
}

TEST_F(ViewStatement, ARebindRunsTheStatementAgainWithTheNewValue) {
    bde::Statement q(c, "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :e");
    std::vector<std::string> names;
    for (int64_t e : {2, 7}) {
        ASSERT_TRUE(q.bind("E", e).execute());
        names.push_back(q.text(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Beta Indústria S.A.", "Filial Sete"}));
}

TEST_F(ViewStatement, FailuresThrowTheEnginesNumberAndTextAndLeaveTheConnectionsError) {
    struct Case {
        const char* what;
        std::function<void()> call;
        int code;
        std::string text;    // the start of the error's text
        bool engine = true;  // the engine's own error, also left on the connection
    };
    const std::vector<Case> cases = {
        {"preparing", [&] { bde::Statement(c, "SELECT * FROM TAVRO.NADA"); }, 942,
         "ORA-00942: table or view does not exist"},
        {"a NUL byte inside the text",
         [&] { bde::Statement(c, std::string("DELETE TAVRO_FIN.INDICE \0 WHERE 1 = 0", 36)); }, 911,
         "ORA-00911: invalid character"},
        {"executing", [&] { bde::Statement(c, "SELECT 1 / 0 FROM DUAL").execute(); }, 1476,
         "ORA-01476: divisor is equal to zero"},
        {"an unbound parameter", [&] { bde::Statement(c, "SELECT :x FROM DUAL").execute(); }, 1008,
         "ORA-01008: not all variables bound"},
        {"a name the statement does not have", [&] { bde::Statement(c, "SELECT :x FROM DUAL").bind("y", 1.0); }, 1036,
         "ORA-01036: illegal variable name/number (y)", false},
        {"an index out of range", [&] { bde::Statement(c, "SELECT :x FROM DUAL").bind(3, 1.0); }, 1036, "ORA-01036"},
        {"a block", [&] { bde::Statement(c, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA; END;").execute(); }, 6550,
         "ORA-06550: line 1, column 7:\nPLS-00306"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string text;
        EXPECT_EQ(codeOf(k.call, &text), k.code);
        EXPECT_EQ(text.substr(0, k.text.size()), k.text);
        if (k.engine) {
            EXPECT_EQ(bde_errcode(c), k.code);  // still there to be read
        }
    }
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIN.INDICE"), "3");  // the DELETE never ran
}

}  // namespace
