/*
** The functions and literals of Oracle's SQL Reference with the values and errors of its
** examples and rules: EXTRACT, MONTHS_BETWEEN, NEXT_DAY, CAST, TRIM ... FROM, the DATE,
** TIMESTAMP and N'' literals, the SYYYY element, LPAD and RPAD by display width.
*/
#include "BdeFixture.h"

using namespace bdetest;

namespace {

class Functions : public SchemaTest {};

TEST_F(Functions, ExtractAndTheDateLiterals) {
    runOnes(
        c, {
               {"EXTRACT(YEAR FROM DATE ...), the reference's example", "EXTRACT(YEAR FROM DATE '1998-03-07')", "1998"},
               {"EXTRACT of the month and the day of a column's date",
                "(SELECT EXTRACT(MONTH FROM MAX(DATA)) || '-' || EXTRACT(DAY FROM MAX(DATA)) "
                "FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO)",
                "3-2"},
               {"a TIMESTAMP also has a time", "EXTRACT(HOUR FROM TIMESTAMP '1997-01-31 09:26:50.124')", "9"},
               {"a DATE has no hour field", "EXTRACT(HOUR FROM SYSDATE)",
                "ORA-30076: invalid extract field for extract source"},
               {"nor has a text", "EXTRACT(YEAR FROM '1998-03-07')",
                "ORA-30076: invalid extract field for extract source"},
               {"EXTRACT of NULL is NULL", "NVL(TO_CHAR(EXTRACT(YEAR FROM TO_DATE(NULL))), 'null')", "null"},
               {"a DATE literal is midnight of its day", "TO_CHAR(DATE '1998-03-07', 'DD/MM/YYYY HH24:MI:SS')",
                "07/03/1998 00:00:00"},
               {"a TIMESTAMP literal to the second",
                "TO_CHAR(TIMESTAMP '1997-01-31 09:26:50.124', 'YYYY-MM-DD HH24:MI:SS')", "1997-01-31 09:26:50"},
               {"a DATE literal compares with a column",
                "(SELECT CHAVE FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE DATA = DATE '2024-03-02')", "10"},
               {"a DATE literal not in the ANSI form", "DATE '07/03/1998'",
                "ORA-01861: literal does not match format string"},
               {"a DATE literal with month 13", "DATE '1998-13-01'", "ORA-01843: not a valid month"},
               {"a DATE literal with 30 February", "DATE '1998-02-30'",
                "ORA-01847: day of month must be between 1 and last day of month"},
               {"N'' is a text", "N'Ação' || NVL(N'', '!')", "Ação!"},
           });
}

TEST_F(Functions, TrigonometricAndHyperbolicFunctions) {
    runOnes(c, {
                   {"SIN, the reference's example", "ROUND(SIN(30 * 3.14159265359 / 180), 9)", ".5"},
                   {"COS", "ROUND(COS(180 * 3.14159265359 / 180), 9)", "-1"},
                   {"TAN", "ROUND(TAN(135 * 3.14159265359 / 180), 9)", "-1"},
                   {"ASIN", "ROUND(ASIN(.3), 9)", ".304692654"},
                   {"ACOS", "ROUND(ACOS(.3), 8)", "1.26610367"},
                   {"ATAN", "ROUND(ATAN(.3), 9)", ".291456794"},
                   {"ATAN2", "ROUND(ATAN2(.3, .2), 9)", ".982793723"},
                   {"ATAN2 gives the quadrant", "ROUND(ATAN2(-1, -1) / ACOS(-1), 9)", "-.75"},
                   {"SINH", "ROUND(SINH(1), 8)", "1.17520119"},
                   {"COSH", "COSH(0)", "1"},
                   {"TANH", "ROUND(TANH(.5), 9)", ".462117157"},
                   {"NULL gives NULL", "NVL(TO_CHAR(ASIN(NULL)), 'null')", "null"},
                   {"ASIN outside -1 to 1", "ASIN(2)", "ORA-01428: argument '2' is out of range"},
                   {"ACOS outside -1 to 1", "ACOS(-1.5)", "ORA-01428: argument '-1.5' is out of range"},
                   {"SINH past Oracle's numbers", "SINH(1000)", "ORA-01426: numeric overflow"},
                   {"a text that is a number", "ROUND(ATAN('1') * 4, 9)", "3.141592654"},
                   {"one argument only", "SIN(1, 2)", "ORA-00909: invalid number of arguments"},
               });
}

TEST_F(Functions, ToTimestampReadsFractionsOfASecond) {
    runOnes(c, {
                   {"FF reads the fraction",
                    "TO_CHAR(TO_TIMESTAMP('1998-03-05 10:30:15.25', 'YYYY-MM-DD HH24:MI:SS.FF'), 'HH24:MI:SS.FF3')",
                    "10:30:15.250"},
                   {"FF writes six digits", "TO_CHAR(TO_TIMESTAMP('10:30:15.123456', 'HH24:MI:SS.FF6'), 'SS.FF')",
                    "15.123456"},
                   {"FF1 to FF9 cut the digits written", "TO_CHAR(TO_TIMESTAMP('15.987', 'SS.FF'), 'SS.FF1 FF2')",
                    "15.9 98"},
                   {"FFn reads at most n digits", "TO_TIMESTAMP('15.987', 'SS.FF2')",
                    "ORA-01830: date format picture ends before converting entire input string"},
                   {"a timestamp's seconds are not rounded up by their fraction",
                    "TO_CHAR(TO_TIMESTAMP('10:30:15.9', 'HH24:MI:SS.FF'), 'HH24:MI:SS')", "10:30:15"},
                   {"nor has TO_CHAR of a DATE", "TO_CHAR(SYSDATE, 'SS.FF')", "ORA-01821: date format not recognized"},
                   {"TO_DATE has no fractions", "TO_DATE('15.9', 'SS.FF')", "ORA-01821: date format not recognized"},
               });
}

TEST_F(Functions, MonthsBetweenAndNextDay) {
    runOnes(
        c,
        {
            {"the reference's example: a fraction of a month of 31 days",
             "ROUND(MONTHS_BETWEEN(TO_DATE('02-02-1995','MM-DD-YYYY'), TO_DATE('01-01-1995','MM-DD-YYYY')), 8)",
             "1.03225806"},
            {"the earlier date first gives a negative number",
             "ROUND(MONTHS_BETWEEN(DATE '1995-01-01', DATE '1995-02-02'), 8)", "-1.03225806"},
            {"the same day of the month is whole months, whatever the times",
             "MONTHS_BETWEEN(TIMESTAMP '2024-03-15 18:00:00', DATE '2024-01-15')", "2"},
            {"two last days of months are whole months", "MONTHS_BETWEEN(DATE '2024-02-29', DATE '2023-12-31')", "2"},
            {"otherwise the times count too",
             "ROUND(MONTHS_BETWEEN(TIMESTAMP '2024-02-02 12:00:00', DATE '2024-01-01'), 10)", "1.0483870968"},
            {"NEXT_DAY, the reference's example",
             "TO_CHAR(NEXT_DAY(TO_DATE('15-OCT-2009','DD-MON-YYYY'), 'TUESDAY'), 'DD-MON-YYYY')", "20-OCT-2009"},
            {"the same day of the week is a week later, with its time, the name abbreviated in any case",
             "TO_CHAR(NEXT_DAY(TIMESTAMP '2009-10-20 10:30:00', 'tue'), 'YYYY-MM-DD HH24:MI')", "2009-10-27 10:30"},
            {"no such day", "NEXT_DAY(SYSDATE, 'FUNDAY')", "ORA-01846: not a valid day of the week"},
        });
}

TEST_F(Functions, CastToNumberTextAndDate) {
    runOnes(c,
            {
                {"NUMBER(p,s) rounds to the scale", "CAST(123.456 AS NUMBER(5,2))", "123.46"},
                {"NUMBER(p) rounds to a whole number", "CAST(2.5 AS NUMBER(3))", "3"},
                {"a negative scale rounds to tens", "CAST(1234 AS NUMBER(4,-1))", "1230"},
                {"past the precision", "CAST(12345 AS NUMBER(3))",
                 "ORA-01438: value larger than specified precision allowed for this column"},
                {"a text to NUMBER", "CAST(' 42 ' AS NUMBER) + 1", "43"},
                {"a text that is no number", "CAST('4x' AS NUMBER)", "ORA-01722: invalid number"},
                {"INTEGER", "CAST(7.5 AS INTEGER)", "8"},
                {"a number to VARCHAR2", "CAST(5.5 AS VARCHAR2(3)) || '|'", "5.5|"},
                {"a text longer than VARCHAR2(n)", "CAST('abcd' AS VARCHAR2(3))", "ORA-25137: Data value out of range"},
                {"CHAR(n) is blank-padded", "CAST('ab' AS CHAR(4)) || '|'", "ab  |"},
                {"VARCHAR2 needs its length", "CAST('ab' AS VARCHAR2)", "ORA-00906: missing left parenthesis"},
                {"a text to DATE reads the session's date format", "TO_CHAR(CAST('05/03/2024' AS DATE), 'YYYY-MM-DD')",
                 "2024-03-05"},
                {"a date to VARCHAR2 writes it", "CAST(DATE '2024-03-05' AS VARCHAR2(10))", "05/03/2024"},
                {"a date is no number", "CAST(SYSDATE AS NUMBER)",
                 "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
                {"an unknown type", "CAST(1 AS WIDGET)", "ORA-00902: invalid datatype"},
                {"CAST of NULL is NULL", "NVL(CAST(NULL AS VARCHAR2(5)), 'null')", "null"},
            });
    Result r = q("SELECT CAST(1 AS NUMBER(5,2)) A, CAST('x' AS VARCHAR2(10)) B, CAST('2024' AS DATE) C FROM DUAL "
                 "WHERE 1 = 0");
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<Column> want = {{"A", BDE_COL_NUMBER, 0}, {"B", BDE_COL_TEXT, 10}, {"C", BDE_COL_DATETIME, 0}};
    EXPECT_EQ(columnsOf(r), want);
}

TEST_F(Functions, TrimFromAndTheYearWithItsSign) {
    runOnes(c, {
                   {"LEADING", "TRIM(LEADING '0' FROM '0009872348900')", "9872348900"},
                   {"TRAILING", "TRIM(TRAILING '0' FROM '0009872348900')", "00098723489"},
                   {"BOTH", "TRIM(BOTH '*' FROM '**a*b**')", "a*b"},
                   {"a character alone trims both sides", "TRIM('*' FROM '**a**')", "a"},
                   {"a side alone trims blanks", "TRIM(LEADING FROM '  a  ') || '|'", "a  |"},
                   {"a number is trimmed as its text", "TRIM(LEADING 0 FROM 0.5)", ".5"},
                   {"an accented character is one character", "TRIM('ç' FROM 'çaçç') || LTRIM('ççaç', 'ç')", "aaç"},
                   {"all trimmed is NULL", "NVL(TRIM(BOTH 'x' FROM 'xxx'), 'null')", "null"},
                   {"the set is one character", "TRIM('ab' FROM 'abc')",
                    "ORA-30001: trim set should have only one character"},
                   {"TRIM takes no list of arguments", "TRIM('a', 'b')", "ORA-00907: missing right parenthesis"},
                   {"SYYYY gives a year of our era a blank sign",
                    "TO_CHAR(DATE '2024-03-05', 'SYYYY') || '|' || "
                    "TO_CHAR(DATE '2024-03-05', 'FMSYYYY')",
                    " 2024|2024"},
                   {"TO_DATE reads SYYYY", "TO_CHAR(TO_DATE('2024-03-05', 'SYYYY-MM-DD'), 'DD/MM/YYYY')", "05/03/2024"},
               });
    // a column may still be named as the sides are
    must(c, "CREATE TABLE TAVRO.LADOS (LEADING VARCHAR2(5), BOTH VARCHAR2(5))");
    must(c, "INSERT INTO TAVRO.LADOS VALUES ('  x ', 'yzy')");
    EXPECT_EQ(scalar(c, "SELECT TRIM(LEADING) || '|' || TRIM(BOTH || '') || TRIM('y' FROM BOTH) FROM TAVRO.LADOS"),
              "x|yzyz");
}

TEST_F(Functions, PadCountsDisplayWidth) {
    runOnes(c, {
                   {"LPAD, the reference's example", "LPAD('Page 1', 15, '*.')", "*.*.*.*.*Page 1"},
                   {"RPAD, the reference's example", "RPAD('MORRISON', 12, 'ab')", "MORRISONabab"},
                   {"a wide character takes two columns", "LPAD('中文', 6, '*')", "**中文"},
                   {"a wide padding too", "RPAD('ab', 6, '日本')", "ab日本"},
                   {"a text wider than the length keeps what fits", "RPAD('中文字', 4)", "中文"},
                   {"accented letters are narrow", "LPAD('ção', 4, '-')", "-ção"},
                   {"a length below one is NULL", "NVL(LPAD('a', 0), 'null')", "null"},
               });
}

TEST_F(Functions, NumericFunctionsAndTheirErrors) {
    runOnes(c, {
                   {"POWER, the reference's example", "POWER(3, 2)", "9"},
                   {"a whole exponent in decimal", "POWER(1.1, 2) || ' ' || POWER(0.1, 3) || ' ' || POWER(2, -2)",
                    "1.21 .001 .25"},
                   {"a negative base to a whole power", "POWER(-2, 3)", "-8"},
                   {"past 64 bits", "POWER(10, 20)", "100000000000000000000"},
                   {"a fraction of a power", "POWER(2, 0.5)", "1.4142135623731"},
                   {"a negative base to a fraction", "POWER(-2, 0.5)", "ORA-01428: argument '-2' is out of range"},
                   {"past Oracle's range", "POWER(10, 200)", "ORA-01426: numeric overflow"},
                   {"SQRT, the reference's example", "SQRT(26)", "5.09901951359278"},
                   {"SQRT of a negative", "SQRT(-1)", "ORA-01428: argument '-1' is out of range"},
                   {"EXP, the reference's example", "EXP(4)", "54.5981500331442"},
                   {"LN, the reference's example", "LN(95)", "4.55387689160054"},
                   {"LN of 0", "LN(0)", "ORA-01428: argument '0' is out of range"},
                   {"LOG, the reference's example", "LOG(10, 100)", "2"},
                   {"LOG to base 1", "LOG(1, 10)", "ORA-01428: argument '1' is out of range"},
                   {"LOG of a negative", "LOG(10, -1)", "ORA-01428: argument '-1' is out of range"},
                   {"REMAINDER to the nearest quotient",
                    "REMAINDER(11, 4) || ' ' || REMAINDER(-11, 4) || ' ' || REMAINDER(5.5, 2)", "-1 1 -.5"},
                   {"REMAINDER halfway takes the even quotient", "REMAINDER(10, 4) || ' ' || REMAINDER(14, 4)", "2 -2"},
                   {"REMAINDER in decimal", "REMAINDER(0.3, 0.1)", "0"},
                   {"REMAINDER by zero", "REMAINDER(1, 0)", "ORA-01476: divisor is equal to zero"},
                   {"BITAND", "BITAND(6, 3) || ' ' || BITAND(-1, 255)", "2 255"},
                   {"BITAND of NULL", "BITAND(NULL, 1)", "<null>"},
                   {"WIDTH_BUCKET, the reference's buckets",
                    "WIDTH_BUCKET(50, 100, 5000, 10) || ' ' || WIDTH_BUCKET(500, 100, 5000, 10) || ' ' || "
                    "WIDTH_BUCKET(2300, 100, 5000, 10) || ' ' || WIDTH_BUCKET(5000, 100, 5000, 10)",
                    "0 1 5 11"},
                   {"WIDTH_BUCKET of a range downwards", "WIDTH_BUCKET(5, 10, 0, 4)", "3"},
                   {"WIDTH_BUCKET of no buckets", "WIDTH_BUCKET(5, 0, 10, 0)",
                    "ORA-30494: The argument [4] of WIDTH_BUCKET function is NULL or invalid."},
                   {"one argument too few", "POWER(2)", "ORA-00909: invalid number of arguments"},
                   {"one too many", "SQRT(1, 2)", "ORA-00909: invalid number of arguments"},
               });
}

TEST_F(Functions, TextFunctionsNullifLnnvlAndSysContext) {
    runOnes(c, {
                   {"TRANSLATE, the reference's example", "TRANSLATE('SQL*Plus User''s Guide', ' */''', '___')",
                    "SQL_Plus_Users_Guide"},
                   {"TRANSLATE removes what the third argument lacks",
                    "TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', '0123456789')", "2229"},
                   {"TRANSLATE by characters", "TRANSLATE('ação', 'çã', 'ca')", "acao"},
                   {"TRANSLATE to NULL", "TRANSLATE('abc', 'a', '')", "<null>"},
                   {"CONCAT", "CONCAT(CONCAT('a', NULL), 'b')", "ab"},
                   {"CONCAT of two arguments only", "CONCAT('a', 'b', 'c')", "ORA-00909: invalid number of arguments"},
                   {"ASCII of the first character", "ASCII('Ação')", "65"},
                   {"ASCII of a character of two bytes in AL32UTF8", "ASCII('é')", "50089"},
                   {"CHR, the reference's example", "CHR(67) || CHR(65) || CHR(84)", "CAT"},
                   {"CHR of two bytes", "CHR(50089)", "é"},
                   {"CHR in the national character set, the reference's example", "CHR(196 USING NCHAR_CS)", "Ä"},
                   {"CHR of a surrogate pair", "CHR(55357 * 65536 + 56832 USING NCHAR_CS)", "😀"},
                   {"LENGTHB counts bytes", "LENGTHB('ação') || ' ' || LENGTH('ação') || ' ' || LENGTHB(123)", "6 4 3"},
                   {"NULLIF of equal values", "NULLIF(1, 1)", "<null>"},
                   {"NULLIF of different ones", "NULLIF('a', 'b')", "a"},
                   {"NULLIF of a number and a text", "NULLIF(1, '1')",
                    "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
                   {"NULLIF of the literal NULL", "NULLIF(NULL, 1)",
                    "ORA-00932: inconsistent datatypes: expected - got CHAR"},
                   {"LNNVL of a condition false or unknown",
                    "(SELECT COUNT(*) FROM TAVRO_FIN.INDICE WHERE LNNVL(UTILIZA_COTACAO_COMPRA_VENDA = 1))", "2"},
                   {"SYS_CONTEXT of the session's user",
                    "CASE WHEN SYS_CONTEXT('USERENV', 'SESSION_USER') = USER THEN 'y' END", "y"},
                   {"names in any case", "SYS_CONTEXT('userenv', 'nls_date_format')", "DD/MM/YYYY"},
                   {"the length cuts the value", "SYS_CONTEXT('USERENV', 'NLS_DATE_FORMAT', 2)", "DD"},
                   {"the language", "SYS_CONTEXT('USERENV', 'LANGUAGE')", "AMERICAN_AMERICA.AL32UTF8"},
                   {"an unknown parameter", "SYS_CONTEXT('USERENV', 'COLOUR')", "ORA-02003: invalid USERENV parameter"},
                   {"a context never set", "SYS_CONTEXT('APP_CTX', 'ANY')", "<null>"},
               });
    must(c, "ALTER SESSION SET NLS_TERRITORY = 'BRAZIL'");
    must(c, "ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD'");
    EXPECT_EQ(scalar(c, "SELECT SYS_CONTEXT('USERENV', 'LANGUAGE') || ' ' || SYS_CONTEXT('USERENV', 'NLS_DATE_FORMAT') "
                        "FROM DUAL"),
              "AMERICAN_BRAZIL.AL32UTF8 YYYY-MM-DD");
    must(c, "ALTER SESSION SET NLS_LANGUAGE = 'BRAZILIAN PORTUGUESE'");
    EXPECT_EQ(scalar(c, "SELECT SYS_CONTEXT('USERENV', 'LANG') || ' ' || SYS_CONTEXT('USERENV', 'NLS_DATE_LANGUAGE') "
                        "FROM DUAL"),
              "PTB BRAZILIAN PORTUGUESE");
}

}  // namespace
