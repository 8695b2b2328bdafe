/*
** Oracle's format models in TO_CHAR, TO_DATE and TO_NUMBER, after the SQL Reference's tables and
** examples: number elements on the exact decimal value, date elements and their suffixes, the
** errors of TO_DATE and TO_NUMBER, the NLS settings of a conversion's third argument and of
** ALTER SESSION, and the day and month names of each date language.
*/
#include "BdeFixture.h"

using namespace bdetest;

namespace {

class Formats : public SchemaTest {};

struct Case {
    const char* expr;  // a value of a SELECT ... FROM DUAL
    const char* want;  // its text, or the error it fails with ("ORA-nnnnn")
};

// Each value between brackets, so that its blanks show.
void runValues(bde_conn* c, const std::vector<Case>& values) {
    std::vector<StatementCase> cases;
    for (const Case& k : values) {
        const std::string want = k.want;
        StatementCase s{k.expr, std::string("SELECT '[' || ") + k.expr + " || ']' FROM DUAL"};
        if (want.rfind("ORA-", 0) == 0) s.error = want;
        else s.rows = {{"[" + want + "]"}};
        cases.push_back(s);
    }
    runCases(c, cases);
}

const char* const kTuesday = "DATE '2024-03-05'";

std::string onTuesday(const char* fmt, const char* nls = nullptr) {
    return std::string("TO_CHAR(") + kTuesday + ", '" + fmt + "'" + (nls ? std::string(", '") + nls + "'" : "") + ")";
}

TEST_F(Formats, NumberElementsAsTheReferenceTabulatesThem) {
    runValues(c, {
                     {"TO_CHAR(0, '99.99')", "   .00"},
                     {"TO_CHAR(0.1, '99.99')", "   .10"},
                     {"TO_CHAR(-0.2, '99.99')", "  -.20"},
                     {"TO_CHAR(0, '90.99')", "  0.00"},
                     {"TO_CHAR(-0.2, '90.99')", " -0.20"},
                     {"TO_CHAR(0, '9999')", "    0"},
                     {"TO_CHAR(1, '9999')", "    1"},
                     {"TO_CHAR(0, 'B9999')", "     "},
                     {"TO_CHAR(1, 'B9999')", "    1"},
                     {"TO_CHAR(123.456, '999.999')", " 123.456"},
                     {"TO_CHAR(-123.456, '999.999')", "-123.456"},
                     {"TO_CHAR(123.456, 'FM999.009')", "123.456"},
                     {"TO_CHAR(123.45, 'FM999.009')", "123.45"},
                     {"TO_CHAR(123.0, 'FM999.009')", "123.00"},
                     {"TO_CHAR(123.456, '9.9EEEE')", "  1.2E+02"},
                     {"TO_CHAR(1E+123, '9.9EEEE')", " 1.0E+123"},
                     {"TO_CHAR(123.456, 'FM9.9EEEE')", "1.2E+02"},
                     {"TO_CHAR(0.00056, 'FM9.99EEEE')", "5.6E-04"},
                     {"TO_CHAR(123.45, 'FML999.99')", "$123.45"},
                     {"TO_CHAR(-10000, 'L99G999D99MI')", "         $10,000.00-"},
                     {"TO_CHAR(1234567890, '9999999999S')", "1234567890+"},
                     {"TO_CHAR(-1234567890, '9999999999S')", "1234567890-"},
                     {"TO_CHAR(-5, 'S9')", "-5"},
                     {"TO_CHAR(5, 'S9')", "+5"},
                     {"TO_CHAR(-5, '9MI')", "5-"},
                     {"TO_CHAR(5, '9MI')", "5 "},
                     {"TO_CHAR(-12, '99PR')", "<12>"},
                     {"TO_CHAR(12, '99PR')", " 12 "},
                     {"TO_CHAR(-1, '$9')", "-$1"},
                     {"TO_CHAR(1994, 'RN')", "        MCMXCIV"},
                     {"TO_CHAR(1994, 'FMrn')", "mcmxciv"},
                     {"TO_CHAR(4000, 'RN')", "###############"},
                     {"TO_CHAR(255, 'XX')", " FF"},
                     {"TO_CHAR(255, 'FMxx')", "ff"},
                     {"TO_CHAR(10, '0X')", " 0A"},
                     {"TO_CHAR(256, 'XX')", "###"},
                     {"TO_CHAR(-1, 'XX')", "###"},
                     {"TO_CHAR(12.3, '99V99')", " 1230"},
                     {"TO_CHAR(1234.5, '9G999D99')", " 1,234.50"},
                     {"TO_CHAR(1, 'FMC9')", "USD1"},
                     {"TO_CHAR(1, 'FMU9')", "$1"},
                     {"TO_CHAR(1234, '99')", "###"},
                     {"TO_CHAR(1, '9.9.9')", "ORA-01481"},
                     {"TO_CHAR(1, '9X9')", "ORA-01481"},
                 });
}

TEST_F(Formats, NumbersRoundHalfAwayFromZeroAndKeepEveryDigit) {
    runValues(c, {
                     {"TO_CHAR(0.125, 'FM0.00')", "0.13"},
                     {"TO_CHAR(-0.125, 'FM0.00')", "-0.13"},
                     {"TO_CHAR(2.5, '9')", " 3"},
                     {"TO_CHAR(0.5, 'FM9')", "1"},
                     {"TO_CHAR(1.005, '9.99')", " 1.01"},
                     {"TO_CHAR(12345678901234567, 'FM99999999999999999999')", "12345678901234567"},
                     {"TO_CHAR(9223372036854775807, 'FM9G999G999G999G999G999G999')", "9,223,372,036,854,775,807"},
                     {"TO_CHAR(-9007199254740993, '9999999999999999')", "-9007199254740993"},
                     // a product past 64 bits keeps its fifteen digits, as text and in comparison
                     {"TO_CHAR(3037000500 * 3037000500)", "9223372037000250000"},
                     {"CASE WHEN 3037000500 * 3037000500 = 9223372037000250000 THEN 'y' END", "y"},
                 });
}

TEST_F(Formats, ToNumberReadsTheTextByItsModel) {
    runValues(c, {
                     {"TO_NUMBER('12.5', '99')", "ORA-01722"},
                     {"TO_NUMBER('123', '99')", "ORA-01722"},
                     {"TO_NUMBER('12.55', '99.9')", "ORA-01722"},
                     {"TO_NUMBER('12.5', '99.99')", "12.5"},
                     {"TO_NUMBER('1.234,56', '9G999D99', 'NLS_NUMERIC_CHARACTERS='',.''')", "1234.56"},
                     {"TO_NUMBER('$1,234.50', '$9,999.99')", "1234.5"},
                     {"TO_NUMBER('<12>', '99PR')", "-12"},
                     {"TO_NUMBER('12-', '99MI')", "-12"},
                     {"TO_NUMBER('-5', 'S9')", "-5"},
                     {"TO_NUMBER('FF', 'XX')", "255"},
                     {"TO_NUMBER(RPAD('F', 40, 'F'), RPAD('X', 40, 'X'))", "ORA-01426"},
                     {"TO_NUMBER('1.2E+03', '9.9EEEE')", "1200"},
                     {"TO_NUMBER('AusDollars10,5', 'L99D9', 'NLS_NUMERIC_CHARACTERS = '',.'' "
                      "NLS_CURRENCY = ''AusDollars''')",
                      "10.5"},
                     {"TO_NUMBER('12345678901234567', '99999999999999999')", "12345678901234567"},
                     {"TO_NUMBER('12', '99', 'NLS_DATE_LANGUAGE = AMERICAN')", "ORA-12702"},
                     {"TO_NUMBER('12', '99', 'NLS_CURRENCY = ''a'' NLS_CURRENCY = ''b''')", "ORA-12702"},
                     {"TO_NUMBER('1,5', '9D9', 'NLS_NUMERIC_CHARACTERS = '',,''')", "ORA-12702"},
                 });
}

TEST_F(Formats, TheThirdArgumentSetsTheNumbersCharactersAndCurrencies) {
    runValues(c, {
                     {"TO_CHAR(-10000, 'L99G999D99MI', 'NLS_NUMERIC_CHARACTERS = '',.'' "
                      "NLS_CURRENCY = ''AusDollars'' ')",
                      "AusDollars10.000,00-"},
                     {"TO_CHAR(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", " 1.234,50"},
                     {"TO_CHAR(1234.5, '9,999.99', 'NLS_NUMERIC_CHARACTERS = '',.''')", " 1,234.50"},
                     {"TO_CHAR(1, 'FMC9', 'NLS_ISO_CURRENCY = BRAZIL')", "BRL1"},
                     {"TO_CHAR(1, 'FMC9', 'NLS_ISO_CURRENCY = NARNIA')", "ORA-12702"},
                     {"TO_CHAR(1, '9', 'NLS_SORT = BINARY')", "ORA-12702"},
                 });
}

TEST_F(Formats, DateElementsAndTheirSuffixes) {
    runValues(c, {
                     {onTuesday("DDTH").c_str(), "05TH"},
                     {onTuesday("fmDDth").c_str(), "5TH"},
                     {onTuesday("fmddTH").c_str(), "5th"},
                     {"TO_CHAR(DATE '2024-03-03', 'ddth Ddth DDTH')", "03rd 03rd 03RD"},
                     {"TO_CHAR(DATE '2024-03-03', 'Ddspth ddSPTH DDthsp')", "Third third THIRD"},
                     {"TO_CHAR(DATE '2024-03-22', 'Ddsp Ddspth')", "Twenty-Two Twenty-Second"},
                     {onTuesday("DdSP").c_str(), "Five"},
                     {onTuesday("DDSPTH").c_str(), "FIFTH"},
                     {onTuesday("ddthsp").c_str(), "fifth"},
                     {"TO_CHAR(DATE '2024-03-22', 'DDSPTH MMTH')", "TWENTY-SECOND 03RD"},
                     {"TO_CHAR(DATE '2024-03-12', 'DDTH DDSPTH')", "12TH TWELFTH"},
                     {onTuesday("YYYYSP").c_str(), "TWO THOUSAND TWENTY-FOUR"},
                     {"TO_CHAR(DATE '2021-01-03', 'IYYY IYY IY I IW')", "2020 020 20 0 53"},
                     {"TO_CHAR(DATE '2024-12-30', 'IYYY-IW')", "2025-01"},
                     {onTuesday("WW W").c_str(), "10 1"},
                     {onTuesday("RM/FMrm").c_str(), "III /iii"},
                     {"TO_CHAR(DATE '2000-06-01', 'CC SCC')", "20  20"},
                     {"TO_CHAR(DATE '2001-01-01', 'CC')", "21"},
                     {onTuesday("Y,YYY").c_str(), "2,024"},
                     {"TO_CHAR(TIMESTAMP '2024-03-05 14:00:00', 'HH:MI a.m. A.M. pm')", "02:00 p.m. P.M. pm"},
                     {"TO_CHAR(TIMESTAMP '2024-03-05 09:00:00', 'HH:MI P.M.')", "09:00 A.M."},
                     {onTuesday("FXDD/MM/YYYY").c_str(), "05/03/2024"},
                 });
}

TEST_F(Formats, TextMinimumNumbersAndTheYearInWords) {
    runValues(c, {
                     {"TO_CHAR(1234.5, 'TM')", "1234.5"},
                     {"TO_CHAR(-0.25, 'tm9')", "-.25"},
                     {"TO_CHAR(1234.5, 'TME')", "1.2345E+03"},
                     {"TO_CHAR(0.00012, 'TME')", "1.2E-04"},
                     {"TO_CHAR(-7, 'TME')", "-7E+00"},
                     {"TO_CHAR(0, 'TM') || TO_CHAR(0, 'TME')", "00E+00"},
                     {"TO_CHAR(1.5, 'TM', 'NLS_NUMERIC_CHARACTERS = '',.''')", "1,5"},
                     {"TO_CHAR(1E50, 'TM')", "100000000000000000000000000000000000000000000000000"},
                     {"TO_CHAR(5, 'TM99')", "ORA-01481"},
                     {"TO_CHAR(5, 'FMTM')", "ORA-01481"},
                     {onTuesday("YEAR").c_str(), "TWENTY TWENTY-FOUR"},
                     {onTuesday("Year").c_str(), "Twenty Twenty-Four"},
                     {"TO_CHAR(DATE '1998-01-01', 'year')", "nineteen ninety-eight"},
                     {"TO_CHAR(DATE '2000-01-01', 'YEAR')", "TWO THOUSAND"},
                     {"TO_CHAR(DATE '2009-01-01', 'YEAR')", "TWO THOUSAND NINE"},
                     {"TO_CHAR(DATE '1900-01-01', 'YEAR')", "NINETEEN HUNDRED"},
                     {onTuesday("SYEAR/FMSYEAR").c_str(), " TWENTY TWENTY-FOUR/TWENTY TWENTY-FOUR"},
                     {onTuesday("YYYY AD B.C. bc a.d. Ad").c_str(), "2024 AD A.D. ad a.d. Ad"},
                     {"TO_CHAR(TO_DATE('2024 AD', 'YYYY AD'), 'YYYY')", "2024"},
                     {"TO_CHAR(TO_DATE('2024 A.D.', 'YYYY BC'), 'YYYY')", "2024"},
                     {"TO_DATE('TWENTY', 'YEAR')", "ORA-01820"},
                 });
}

TEST_F(Formats, DayAndMonthNamesInEachDateLanguage) {
    runValues(c, {
                     {onTuesday("Day Month DY MON").c_str(), "Tuesday   March     TUE MAR"},
                     {onTuesday("FMDay, DD \"de\" Month", "NLS_DATE_LANGUAGE = ''BRAZILIAN PORTUGUESE''").c_str(),
                      "Terça-feira, 5 de Março"},
                     {onTuesday("DAY/MONTH/DY", "NLS_DATE_LANGUAGE = ''BRAZILIAN PORTUGUESE''").c_str(),
                      "TERÇA-FEIRA  /MARÇO    /TER"},
                     {"TO_CHAR(DATE '2024-02-10', 'Mon Dy', 'NLS_DATE_LANGUAGE = PORTUGUESE')", "Fev Sáb"},
                     {onTuesday("FMDay Month/DY MON", "NLS_DATE_LANGUAGE = SPANISH").c_str(), "Martes Marzo/MAR MAR"},
                     {"TO_CHAR(DATE '2024-01-17', 'FMday mon', 'NLS_DATE_LANGUAGE = ''LATIN AMERICAN SPANISH''')",
                      "miércoles ene"},
                     {onTuesday("Month", "NLS_DATE_LANGUAGE = KLINGON").c_str(), "ORA-12702"},
                     {onTuesday("Month", "NLS_NUMERIC_CHARACTERS = '',.''").c_str(), "ORA-12702"},
                 });
}

TEST_F(Formats, ToDateReadsAsOracleDoesAndGivesItsErrors) {
    auto d = [](const std::string& args) { return "TO_CHAR(TO_DATE(" + args + "), 'YYYY-MM-DD HH24:MI')"; };
    const std::vector<std::pair<std::string, const char*>> cases = {
        // the Reference's example
        {d("'January 15, 1989, 11:00 A.M.', 'Month dd, YYYY, HH:MI A.M.', 'NLS_DATE_LANGUAGE = American'"),
         "1989-01-15 11:00"},
        {d("'05-MARCH-2024', 'DD-MON-YYYY'"), "2024-03-05 00:00"},
        {d("'05-MAR-2024', 'DD-MONTH-YYYY'"), "2024-03-05 00:00"},
        {d("'5 de março de 2024', 'DD \"de\" MONTH \"de\" YYYY', 'NLS_DATE_LANGUAGE = ''BRAZILIAN PORTUGUESE'''"),
         "2024-03-05 00:00"},
        {d("'05-ENE-2024', 'DD-MON-YYYY', 'NLS_DATE_LANGUAGE = SPANISH'"), "2024-01-05 00:00"},
        {d("'XII/2024', 'RM/YYYY'"), "2024-12-01 00:00"},
        {d("'2,024-03-05', 'Y,YYY-MM-DD'"), "2024-03-05 00:00"},
        {d("'5TH MARCH 2024', 'DDTH MONTH YYYY'"), "2024-03-05 00:00"},
        {d("'5/3/2024', 'FXFMDD/MM/YYYY'"), "2024-03-05 00:00"},
        {d("'31/04/2024', 'DD/MM/YYYY'"), "ORA-01839"},
        {d("'29/02/2023', 'DD/MM/YYYY'"), "ORA-01839"},
        {d("'32/01/2024', 'DD/MM/YYYY'"), "ORA-01847"},
        {d("'10/13/2024', 'DD/MM/YYYY'"), "ORA-01843"},
        {d("'05-MAX-2024', 'DD-MON-YYYY'"), "ORA-01843"},
        {d("'05/03/2024 25:00', 'DD/MM/YYYY HH24:MI'"), "ORA-01850"},
        {d("'05/03/2024 10:61', 'DD/MM/YYYY HH24:MI'"), "ORA-01851"},
        {d("'05/03/2024 13', 'DD/MM/YYYY HH12'"), "ORA-01849"},
        {d("'5/3/2024', 'FXDD/MM/YYYY'"), "ORA-01862"},
        {d("'05-03-2024', 'FXDD/MM/YYYY'"), "ORA-01861"},
        {d("'05/03/2024 x', 'DD/MM/YYYY'"), "ORA-01830"},
        {d("'xx/03/2024', 'DD/MM/YYYY'"), "ORA-01858"},
        {d("'21', 'CC'"), "ORA-01820"},
        {d("'10 2024', 'IW YYYY'"), "ORA-01820"},
        {d("'05 05', 'DD DD'"), "ORA-01810"},
        {d("'05/03/2024', 'DD/MM/YYYY', 'NLS_CURRENCY = ''x'''"), "ORA-12702"},
        // the string-to-date rules: MM reads a name, MON and MONTH either form, YY and RR four digits
        {d("'05-MAR-2024', 'DD-MM-YYYY'"), "2024-03-05 00:00"},
        {d("'05 march 2024', 'DD MM YYYY'"), "2024-03-05 00:00"},
        {d("'05-MAR-2024', 'FXDD-MM-YYYY'"), "ORA-01858"},
        {d("'05/03/1998', 'DD/MM/YY'"), "1998-03-05 00:00"},
        {d("'05/03/98', 'DD/MM/RR'"), "1998-03-05 00:00"},
        {d("'05/03/1998', 'FXDD/MM/YY'"), "ORA-01830"},
        {d("20240305, 'YYYYMMDD'"), "2024-03-05 00:00"},
        {d("'1998-03-05 10:30:15.25', 'YYYY-MM-DD HH24:MI:SS.FF'"), "ORA-01821"},
    };
    std::vector<Case> values;
    for (const auto& [expr, want] : cases) values.push_back({expr.c_str(), want});
    runValues(c, values);
}

TEST_F(Formats, AlterSessionSetsTheNlsValuesAndATerritoryItsDefaults) {
    const std::string sql = "SELECT TO_CHAR(1234.5, 'FML9G999D00') || ' ' || TO_CHAR(" + std::string(kTuesday) +
                            ") || ' ' || TO_CHAR(" + kTuesday + ", 'FMDay') FROM DUAL";
    EXPECT_EQ(scalar(c, sql), "$1,234.50 05/03/2024 Tuesday");  // the engine's own defaults
    must(c, "ALTER SESSION SET NLS_TERRITORY = 'BRAZIL'");
    EXPECT_EQ(scalar(c, sql), "R$1.234,50 05/03/24 Tuesday");
    // text and numbers convert with the territory's decimal character both ways
    EXPECT_EQ(scalar(c, "SELECT TO_NUMBER('1,5') * 2 || ' ' || TO_CHAR(1.5) || ' ' || 2.25 || ' ' || "
                        "TO_NUMBER(TO_CHAR(0.5)) * 2 FROM DUAL"),
              "3 1,5 2,25 1");
    must(c, "ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'");
    EXPECT_EQ(scalar(c, sql), "R$1.234,50 05/03/24 Terça-feira");
    EXPECT_EQ(scalar(c, "SELECT TO_CHAR(TO_DATE('05-FEV-2024', 'DD-MON-YYYY'), 'YYYY-MM-DD') FROM DUAL"), "2024-02-05");
    EXPECT_EQ(scalar(c, "SELECT TO_CHAR(NEXT_DAY(DATE '2024-03-05', 'SEXTA-FEIRA'), 'YYYY-MM-DD') FROM DUAL"),
              "2024-03-08");
    must(c, "ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'");
    must(c, "ALTER SESSION SET NLS_CURRENCY = 'Kz'");
    must(c, "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'");
    EXPECT_EQ(scalar(c, sql), "Kz1,234.50 2024-03-05 Terça-feira");
    must(c, "ALTER SESSION SET NLS_TERRITORY = SPAIN");
    EXPECT_EQ(scalar(c, sql), "€1.234,50 05/03/24 Terça-feira");  // the language stays
    must(c, "ALTER SESSION SET NLS_DATE_LANGUAGE = AMERICAN");
    EXPECT_EQ(run(c, "ALTER SESSION SET NLS_DATE_LANGUAGE = 'KLINGON'").code, 12705);
    EXPECT_EQ(run(c, "ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '..'").code, 12705);
    EXPECT_EQ(run(c, "ALTER SESSION SET NLS_CURRENCY = 'ABCDEFGHIJK'").code, 12705);
    EXPECT_EQ(run(c, "ALTER SESSION SET NLS_SORTING = BINARY").code, 922);
}

}  // namespace
