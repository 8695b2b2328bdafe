/*
** NUMBER arithmetic in decimal: sums, differences, products, SUM and AVG give the decimal result
** and comparisons agree with it; whole numbers keep every digit within 64 bits; what the engine
** cannot keep is refused with ORA-01426; values for NUMBER(p, s) columns are rounded and
** checked as Oracle's documentation tabulates them.
*/
#include "BdeFixture.h"

using namespace bdetest;

namespace {

class Decimal : public SchemaTest {};

const std::string kOverflow = "ORA-01426: numeric overflow";

// A condition as the text 'true' or 'false'.
std::string holds(const std::string& cond) {
    return "SELECT CASE WHEN " + cond + " THEN 'true' ELSE 'false' END FROM DUAL";
}

TEST_F(Decimal, ArithmeticGivesTheDecimalResultAndComparisonsAgree) {
    runCases(
        c, {
               {"a sum", "SELECT 0.1 + 0.2 FROM DUAL", {}, {}, {{".3"}}},
               {"a sum compared", holds("0.1 + 0.2 = 0.3"), {}, {}, {{"true"}}},
               {"a difference compared", holds("0.3 - 0.1 = 0.2"), {}, {}, {{"true"}}},
               {"a difference", "SELECT 1 - 0.9 FROM DUAL", {}, {}, {{".1"}}},
               {"a product", "SELECT 1.1 * 1.1 FROM DUAL", {}, {}, {{"1.21"}}},
               {"a product compared", holds("1.1 * 1.1 = 1.21 AND 3 * 1.1 = 3.3"), {}, {}, {{"true"}}},
               {"a negated difference", "SELECT -(0.3 - 0.1) FROM DUAL", {}, {}, {{"-.2"}}},
               {"a bound double stands for its decimal", holds(":x = 0.3"), {{"x", 0.1 + 0.2}}, {}, {{"true"}}},
               {"a quotient kept to fifteen digits", "SELECT 1 / 3 FROM DUAL", {}, {}, {{".333333333333333"}}},
               {"a quotient that ends", "SELECT 10 / 4 FROM DUAL", {}, {}, {{"2.5"}}},
               {"ROUND halves away from zero on the decimal", "SELECT ROUND(2.675, 2) FROM DUAL", {}, {}, {{"2.68"}}},
               {"ROUND short of a half", "SELECT ROUND(0.4999999999, 0) FROM DUAL", {}, {}, {{"0"}}},
               {"ROUND to tenths", "SELECT ROUND(15.193, 1) FROM DUAL", {}, {}, {{"15.2"}}},
               {"ROUND to tens", "SELECT ROUND(15.193, -1) FROM DUAL", {}, {}, {{"20"}}},
               {"TRUNC to tenths", "SELECT TRUNC(15.79, 1) FROM DUAL", {}, {}, {{"15.7"}}},
               {"TRUNC to tens", "SELECT TRUNC(15.79, -1) FROM DUAL", {}, {}, {{"10"}}},
               {"MOD", "SELECT MOD(11, 4) || ' ' || MOD(-11, 4) || ' ' || MOD(11, -4) FROM DUAL", {}, {}, {{"3 -3 3"}}},
               {"MOD of decimals",
                "SELECT MOD(10.3, 0.1) || ' ' || MOD(5.5, 2) || ' ' || MOD(1E30, 7) FROM DUAL",
                {},
                {},
                {{"0 1.5 1"}}},
               {"text read as a number", "SELECT '0.1' + '0.2' FROM DUAL", {}, {}, {{".3"}}},
               {"CEIL, FLOOR, ABS and SIGN",
                "SELECT CEIL(15.7) || ' ' || FLOOR(15.7) || ' ' || FLOOR(-15.7) || ' ' || CEIL(-15.7) || ' ' || "
                "ABS(-15.25) || ' ' || SIGN(-15) FROM DUAL",
                {},
                {},
                {{"16 15 -16 -15 15.25 -1"}}},
           });
}

TEST_F(Decimal, WholeNumbersKeepEveryDigitWithin64BitsAndWhatCannotBeKeptIsRefused) {
    runCases(
        c,
        {
            {"the largest", "SELECT 9223372036854775807 FROM DUAL", {}, {}, {{"9223372036854775807"}}},
            {"the smallest", "SELECT -9223372036854775808 FROM DUAL", {}, {}, {{"-9223372036854775808"}}},
            {"a sum up to the largest", "SELECT 9223372036854775806 + 1 FROM DUAL", {}, {}, {{"9223372036854775807"}}},
            {"a difference of 19 digits", "SELECT 1000000000000000001 - 2 FROM DUAL", {}, {}, {{"999999999999999999"}}},
            {"19 digits from text",
             "SELECT TO_NUMBER('9223372036854775807') - 7 FROM DUAL",
             {},
             {},
             {{"9223372036854775800"}}},
            {"compared by every digit", holds("9007199254740993 > 9007199254740992"), {}, {}, {{"true"}}},
            {"functions of whole numbers",
             "SELECT ABS(-9007199254740993) || ' ' || FLOOR(9007199254740993) || ' ' || "
             "TO_CHAR(9007199254740993) || ' ' || ROUND(9007199254740993, -1) FROM DUAL",
             {},
             {},
             {{"9007199254740993 9007199254740993 9007199254740993 9007199254740990"}}},
            {"a large number of one digit", "SELECT 1E20 FROM DUAL", {}, {}, {{"100000000000000000000"}}},
            {"a sum past 64 bits", "SELECT 9223372036854775807 + 1 FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a difference past 64 bits", "SELECT -9223372036854775808 - 1 FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a product past 64 bits", "SELECT 3037000499 * 3037000501 FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a negation past 64 bits", "SELECT -(-9223372036854775807 - 1) FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a sum that would drop its last digit", "SELECT 1E20 + 1 FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a literal of 20 digits", "SELECT 12345678901234567890 FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a text of 20 digits", "SELECT TO_NUMBER('12345678901234567890') FROM DUAL", {}, {}, {}, true, kOverflow},
            {"a literal of 16 significant digits", "SELECT 0.1234567890123456 FROM DUAL", {}, {}, {}, true, kOverflow},
            {"past Oracle's range", "SELECT 1E125 * 10 FROM DUAL", {}, {}, {}, true, kOverflow},
        });
}

TEST_F(Decimal, SumAndAvgAreTheDecimalTotals) {
    for (int i = 0; i < 10; ++i) must(c, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) VALUES ('dime', 0.1)");
    must(c, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) VALUES ('big', 9223372036854775807)");
    must(c, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) VALUES ('big', 1)");
    must(c, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) VALUES ('small', 4611686018427387904)");
    must(c, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) VALUES ('small', 4611686018427387903)");
    runCases(
        c, {
               {"ten dimes", "SELECT SUM(N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'dime'", {}, {}, {{"1"}}},
               {"ten dimes compared",
                "SELECT COUNT(*) FROM DUAL WHERE (SELECT SUM(N_VALUE) FROM TAVRO.TAVRO_SESSION "
                "WHERE NAME = 'dime') = 1",
                {},
                {},
                {{"1"}}},
               {"their average", "SELECT AVG(N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'dime'", {}, {}, {{".1"}}},
               {"distinct values",
                "SELECT SUM(DISTINCT N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'dime'",
                {},
                {},
                {{".1"}}},
               {"a sum to the largest whole number",
                "SELECT SUM(N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'small'",
                {},
                {},
                {{"9223372036854775807"}}},
               {"an average of large whole numbers, its half rounded off as the digits kept end there",
                "SELECT AVG(N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'small'",
                {},
                {},
                {{"4611686018427387904"}}},
               {"a sum past 64 bits",
                "SELECT SUM(N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'big'",
                {},
                {},
                {},
                true,
                kOverflow},
               {"no rows", "SELECT SUM(N_VALUE) FROM TAVRO.TAVRO_SESSION WHERE NAME = 'none'", {}, {}, {{"<null>"}}},
           });
}

TEST_F(Decimal, ABoundDoubleIsItsDecimalWithinOraclesRange) {
    bde_stmt* st = nullptr;
    ASSERT_EQ(bde_prepare(c, "SELECT :v FROM DUAL", &st), BDE_OK);
    EXPECT_EQ(bde_bind_double(st, 0, 9.999999999999999e125), BDE_ERROR);  // its 15 digits are 1E126
    EXPECT_EQ(bde_errcode(c), 1426);
    ASSERT_EQ(bde_bind_double(st, 0, 2.0 / 3.0), BDE_OK);
    ASSERT_EQ(bde_execute(st), BDE_ROW);
    EXPECT_STREQ(bde_column_text(st, 0), ".666666666666667");
    EXPECT_EQ(bde_column_double(st, 0), 0.666666666666667);
    bde_finalize(st);
}

// Oracle's table of how a value is stored in NUMBER columns of each precision and scale.
TEST_F(Decimal, ColumnsRoundToTheirScaleAndRefuseWholeDigitsPastTheirPrecision) {
    struct Column {
        const char* type;
        const char* value;
        const char* stored;  // null: ORA-01438
    };
    const Column cases[] = {
        {"NUMBER", "123.89", "123.89"},
        {"NUMBER(3)", "123.89", "124"},
        {"NUMBER(6,2)", "123.89", "123.89"},
        {"NUMBER(6,1)", "123.89", "123.9"},
        {"NUMBER(4,2)", "123.89", nullptr},
        {"NUMBER(6,-2)", "123.89", "100"},
        {"NUMBER(4,5)", ".01234", ".01234"},
        {"NUMBER(4,5)", ".000127", ".00013"},
        {"NUMBER(2,7)", ".00000123", ".0000012"},
        {"NUMBER(2,5)", "1.2e-5", ".00001"},
        {"NUMBER(6,2)", "1234.9876", "1234.99"},
        {"NUMBER(6,2)", "12345.12345", nullptr},
        {"NUMBER(5,-2)", "1234567", "1234600"},
        {"NUMBER(5,-2)", "12345678", nullptr},
        {"NUMBER(4,5)", "0.1", nullptr},
        {"NUMBER(18)", "999999999999999999", "999999999999999999"},
        {"NUMBER(18)", "1000000000000000000", nullptr},
        {"NUMBER(19)", "-9223372036854775808", "-9223372036854775808"},
        {"NUMBER(15,2)", "0.1 + 0.2", ".3"},
    };
    int n = 0;
    for (const Column& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + k.value);
        const std::string table = "TAVRO.NUM_" + std::to_string(n++);
        must(c, "CREATE TABLE " + table + " (V " + k.type + ")");
        Result r = q("INSERT INTO " + table + " VALUES (" + k.value + ")");
        if (!k.stored) {
            EXPECT_EQ(r.code, 1438) << r.error;
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(scalar(c, "SELECT V FROM " + table), k.stored);
    }
}

}  // namespace
