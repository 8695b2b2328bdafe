/*
** Parameters of TQuery: found where the engine finds them, shared by name, typed in either order,
** copied and given back, and the statement text the engine receives.
*/
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "rtl/Variant.h"

namespace {

using Names = std::vector<std::string>;

// Each case pairs a statement with the names ParseSQL must return, in order of first appearance.
// Names inside single-quoted literals, double-quoted names, line comments ended by "\n" or "\r"
// and block comments are skipped, and a doubled quote stays inside its literal. The ":=" of an
// assignment yields no name, and ":" inside 'HH24:MI' is not read as a parameter. A name repeated
// in another case is returned once, spelled as it first appears: ":a ... :B ... :A" gives {"a",
// "B"}.
TEST(ParamsParse, FindsNamesOutsideLiteralsCommentsAndQuotedNames) {
    const struct {
        std::string sql;
        Names expected;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", {"A", "b"}},
        {"SELECT * FROM T WHERE K = :1", {"1"}},
        {"SELECT ':NO' , \"x:no\" FROM T WHERE A = :YES", {"YES"}},
        {"SELECT 1 FROM T -- :NO\nWHERE A = :YES", {"YES"}},
        {"SELECT 1 FROM T -- :NO\rWHERE A = :YES", {"YES"}},
        {"SELECT /* :NO */ 1 FROM T WHERE A = :YES", {"YES"}},
        {"SELECT 'it''s :NO' FROM T WHERE A = :YES", {"YES"}},
        {"BEGIN X := :V; END;", {"V"}},
        {"SELECT TO_CHAR(D, 'HH24:MI') FROM T WHERE A=:a AND B=:B AND C=:A", {"a", "B"}},
        {"SELECT :CODIGO_EMPRESA, :codigo_empresa FROM DUAL", {"CODIGO_EMPRESA"}},
        {"SELECT 1 FROM DUAL", {}},
    };
    // Streaming c.sql into the failure names the statement whose parse went wrong.
    for (const auto& c : cases) EXPECT_EQ(TParams::ParseSQL(c.sql), c.expected) << c.sql;
}

// An empty subclass, so the cases below share DbFixture's setup under their own suite name.
class QueryParams : public DbFixture {};

TEST_F(QueryParams, OneParameterServesEveryOccurrenceOfItsName) {
    // Four occurrences in three spellings must collapse into one parameter, and a fourth spelling
    // must still find it by name.
    auto q = Query({"SELECT COUNT(*) N FROM TAVRO_FIN.INDICE I", " WHERE I.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                    "   AND (:CODIGO_EMPRESA = 1 OR :codigo_empresa = 2)", "   AND :Codigo_Empresa IS NOT NULL"});
    ASSERT_EQ(q->ParamCount(), 1);
    // One bound value serves all four occurrences, so ":CODIGO_EMPRESA = 1" holds on every row.
    // The count of 2 is what the fixture's data is expected to give for company 1.
    q->ParamByName("codigo_EMPRESA")->SetAsFloat(1);
    q->Open();
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 2);
}

TEST_F(QueryParams, PositionNamesTypesAndMissingNames) {
    // Parameters are indexed by where they first appear: ":1" is item 0, named "1", and ":NOME" is
    // item 1.
    auto q = Query({"SELECT DESCRICAO FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = :1 OR DESCRICAO = :NOME"});
    ASSERT_EQ(q->ParamCount(), 2);
    EXPECT_EQ(q->Params()->Items(0)->Name(), "1");
    // Both calls must return the same pointer, so lookup by name hands back the list's own item
    // and ignores case.
    EXPECT_EQ(q->Params()->Items(1), q->ParamByName("nome"));
    // An index equal to the count throws EListError rather than giving null.
    EXPECT_THROW(q->Params()->Items(2), EListError);
    // A try/catch is used instead of EXPECT_THROW so that the message can be checked for the
    // missing name.
    try {
        q->ParamByName("WordSearch");
        FAIL() << "no error for a missing parameter";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("WordSearch"), std::string::npos) << e.what();
    }

    // Value first, then type; and type first, then value.
    q->Params()->Items(0)->SetValue(Variant("2"));
    // Setting ftFloat after a string value converts the value already held: "2" becomes a
    // varDouble.
    q->Params()->Items(0)->SetDataType(ftFloat);
    EXPECT_EQ(VarType(q->Params()->Items(0)->Value()), varDouble);
    q->ParamByName("NOME")->SetDataType(ftString);
    q->ParamByName("NOME")->SetValue(Variant("Iene"));
    // This matches code 2 or the description "Iene". The expected order, Euro then Iene, rests on
    // the fixture's rows and the order the engine returns them in.
    q->Open();
    std::vector<std::string> got;
    for (q->First(); !q->Eof(); q->Next()) got.push_back(q->FieldByName("DESCRICAO")->AsString());
    EXPECT_EQ(got, (std::vector<std::string>{"Euro", "Iene"}));
}

TEST_F(QueryParams, UnsetParameterIsAnErrorNamingIt) {
    // ":P" is never given a value, so Open must refuse and quote the name as 'P'.
    auto q = Query({"SELECT 1 X FROM DUAL WHERE :P IS NULL"});
    try {
        q->Open();
        FAIL() << "no error for a parameter without a value";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("'P'"), std::string::npos) << e.what();
    }
    q->ParamByName("P")->Clear();  // an explicit null is a value
    // After the failed Open the same query opens. ":P IS NULL" is then true, giving one row from
    // DUAL.
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
}

TEST_F(QueryParams, CopiedListGivesItsValuesBackAfterTheStatementChanges) {
    auto q = Query({"SELECT CODIGO_INDICE FROM TAVRO_FIN.INDICE WHERE TIPO = :TIPO AND CODIGO_EMPRESA = :EMP"});
    q->ParamByName("TIPO")->SetAsString("D");
    q->ParamByName("EMP")->SetAsInteger(1);
    // Assign copies the list into a standalone TParams. The later change of TIPO to "M" leaves the
    // copy holding "D" and 1.
    TParams saved;
    saved.Assign(*q->Params());
    // TIPO gets a different value after the copy, so each step below shows which value survived.
    q->ParamByName("TIPO")->SetAsString("M");

    // A new statement with one name of the old: the list is rebuilt, keeping what stays.
    q->SQL()->SetText("SELECT CODIGO_INDICE FROM TAVRO_FIN.INDICE WHERE TIPO = :tipo");
    // Only TIPO remains and EMP is dropped. The surviving TIPO keeps "M" although the new text
    // spells it ":tipo".
    ASSERT_EQ(q->ParamCount(), 1);
    EXPECT_EQ(q->ParamByName("TIPO")->AsString(), "M");
    // Cleared and written again, the statement had no parameters in between: the copy gives
    // the values back.
    q->SQL()->Clear();
    q->SQL()->Add("SELECT CODIGO_INDICE FROM TAVRO_FIN.INDICE WHERE TIPO = :tipo ORDER BY 1");
    EXPECT_FALSE(q->ParamByName("TIPO")->Bound());
    // AssignValues fills the existing parameters from the copy by name, giving TIPO its "D" value
    // and its ftString type back.
    q->Params()->AssignValues(saved);
    EXPECT_EQ(q->ParamByName("TIPO")->AsString(), "D");
    EXPECT_EQ(q->ParamByName("TIPO")->DataType(), ftString);
    q->Open();
    // Two rows have TIPO 'D'.
    EXPECT_EQ(q->RecordCount(), 2);

    // Assign gives the whole list back, names and types included.
    q->Params()->Assign(saved);
    // Unlike AssignValues, Assign replaces the list: there are two parameters again though the
    // statement mentions only TIPO.
    EXPECT_EQ(q->ParamCount(), 2);
    EXPECT_EQ(q->ParamByName("EMP")->DataType(), ftInteger);
    EXPECT_EQ(q->ParamByName("EMP")->AsInteger(), 1);
}

TEST_F(QueryParams, LinesReachTheEngineJoinedByLineBreaks) {
    // The first line ends in a line comment, so the line break that joins it to the next is what
    // keeps the FROM and WHERE clauses out of that comment.
    auto q = Query({"SELECT DESCRICAO -- the name", "  FROM TAVRO_FIN.INDICE", " WHERE CODIGO_INDICE = :C"});
    q->ParamByName("C")->SetAsInteger(2);
    q->Open();
    EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Euro");
    ASSERT_FALSE(Received.empty());
    // Received holds the statements the engine was given. The lines arrive joined by "\n" with no
    // trailing break, and ":C" is passed as written.
    EXPECT_EQ(Received.back(), "SELECT DESCRICAO -- the name\n  FROM TAVRO_FIN.INDICE\n WHERE CODIGO_INDICE = :C");
}

TEST_F(QueryParams, ChangingTheStatementClosesTheQuery) {
    auto q = Query({"SELECT * FROM TAVRO_FIN.INDICE"});
    int closes = 0;
    // AfterClose counts closes, so the test can show that editing the text closed the query
    // exactly once.
    q->AfterClose = [&](TDataSet*) { ++closes; };
    q->Open();
    q->SQL()->Add("ORDER BY 1");
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(closes, 1);
}

TEST_F(QueryParams, ATextIsBoundWholeWithANulInsideIt) {
    using namespace std::string_literals;
    auto q = Query({"SELECT COUNT(*) N, MAX(LENGTH(:T)) L FROM TAVRO_FIN.INDICE WHERE DESCRICAO LIKE :T || '%'"});
    q->ParamByName("T")->SetAsString("Do"s);
    q->Open();
    const int all = q->FieldByName("N")->AsInteger();
    ASSERT_GT(all, 0);
    // The query is closed before rebinding so that the next Open runs with the new value.
    q->Close();
    q->ParamByName("T")->SetAsString("Do\0ZZZ"s);
    q->Open();
    // The whole six characters are bound, so "Do\0ZZZ%" matches none of the rows that "Do%"
    // matched.
    EXPECT_EQ(q->FieldByName("N")->AsInteger(), 0);
    auto length = Query({"SELECT LENGTH(:T) L FROM DUAL"});
    length->ParamByName("T")->SetAsString("ab\0cd"s);
    length->Open();
    // LENGTH counts the NUL as a character: "ab\0cd" is 5.
    EXPECT_EQ(length->FieldByName("L")->AsInteger(), 5);
}

TEST_F(QueryParams, ExecSqlRunsStatementsAndBlocks) {
    // ExecSQL runs statements that return no rows. RowsAffected reports the two rows of type D.
    auto q = Query({"UPDATE TAVRO_FIN.INDICE SET DESCRICAO = :D WHERE TIPO = :T"});
    q->ParamByName("D")->SetAsString("Diario");
    q->ParamByName("T")->SetAsString("D");
    q->ExecSQL();
    EXPECT_EQ(q->RowsAffected(), 2);
    // A BEGIN/END block binds ":C;" like any statement. Deleting code 3 leaves one 'Diario' row,
    // so code 3 was one of the two D rows.
    auto block = Query({"BEGIN", "  DELETE FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = :C;", "END;"});
    block->ParamByName("C")->SetAsFloat(3);
    block->ExecSQL();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TAVRO_FIN.INDICE WHERE DESCRICAO = 'Diario'"), "1");

    auto open = Query({"SELECT 1 X FROM DUAL"});
    open->Open();
    // ExecSQL on a query already open throws. Open on a statement that returns no result set
    // throws too.
    EXPECT_THROW(open->ExecSQL(), EDatabaseError);
    auto noRows = Query({"DELETE FROM TAVRO_FIN.INDICE WHERE 1 = 0"});
    EXPECT_THROW(noRows->Open(), EDatabaseError);
}

}  // namespace
