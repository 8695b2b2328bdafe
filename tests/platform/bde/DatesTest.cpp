/*
** Dates as Oracle computes them: ROUND and TRUNC with every precision model of the SQL
** Reference (the week ones by the session's territory) and their errors; dates before
** 30 December 1899 with a time of day, in arithmetic, truncation, differences and order, and
** as the host's date-time value on the way in and out.
*/
#include "BdeFixture.h"

using namespace bdetest;

namespace {

class Dates : public SchemaTest {};

struct RoundCase {
    const char* fn;  // ROUND or TRUNC
    const char* date;
    const char* model;
    const char* want;  // YYYY-MM-DD HH24:MI:SS, or the error
};

void runRounds(bde_conn* c, const std::vector<RoundCase>& rounds) {
    std::vector<StatementCase> cases;
    for (const RoundCase& k : rounds) {
        StatementCase s{std::string(k.fn) + "(" + k.date + ", '" + k.model + "')",
                        std::string("SELECT TO_CHAR(") + k.fn + "(" + k.date + ", '" + k.model +
                            "'), 'YYYY-MM-DD HH24:MI:SS') FROM DUAL"};
        if (std::string(k.want).rfind("ORA-", 0) == 0) s.error = k.want;
        else s.rows = {{k.want}};
        cases.push_back(s);
    }
    runCases(c, cases);
}

TEST_F(Dates, RoundAndTruncByEveryPrecision) {
    const char* t = "TIMESTAMP '2012-06-12 16:15:32'";  // a Tuesday
    runRounds(c, {
                     // the SQL Reference's examples
                     {"ROUND", "TO_DATE('27-OCT-2000','DD-MON-YYYY')", "YEAR", "2001-01-01 00:00:00"},
                     {"TRUNC", "TO_DATE('27-OCT-1992','DD-MON-YYYY')", "YEAR", "1992-01-01 00:00:00"},
                     // truncation to each unit
                     {"TRUNC", t, "CC", "2001-01-01 00:00:00"},
                     {"TRUNC", t, "YYYY", "2012-01-01 00:00:00"},
                     {"TRUNC", t, "Q", "2012-04-01 00:00:00"},
                     {"TRUNC", t, "MM", "2012-06-01 00:00:00"},
                     {"TRUNC", t, "DD", "2012-06-12 00:00:00"},
                     {"TRUNC", t, "HH24", "2012-06-12 16:00:00"},
                     {"TRUNC", t, "MI", "2012-06-12 16:15:00"},
                     {"TRUNC", "DATE '2000-12-31'", "SCC", "1901-01-01 00:00:00"},
                     // rounding where today's truncated: quarter, hour, minute
                     {"ROUND", "DATE '2024-05-16'", "Q", "2024-07-01 00:00:00"},
                     {"ROUND", "DATE '2024-05-15'", "Q", "2024-04-01 00:00:00"},
                     {"ROUND", "DATE '2024-12-01'", "Q", "2025-01-01 00:00:00"},
                     {"ROUND", "TIMESTAMP '2024-03-05 10:30:00'", "HH", "2024-03-05 11:00:00"},
                     {"ROUND", "TIMESTAMP '2024-03-05 10:29:59'", "HH24", "2024-03-05 10:00:00"},
                     {"ROUND", "TIMESTAMP '2024-12-31 23:45:00'", "HH", "2025-01-01 00:00:00"},
                     {"ROUND", "TIMESTAMP '2024-03-05 10:15:30'", "MI", "2024-03-05 10:16:00"},
                     {"ROUND", "TIMESTAMP '2024-03-05 10:15:29'", "MI", "2024-03-05 10:15:00"},
                     // the other units round on their own days
                     {"ROUND", "DATE '2024-03-16'", "MM", "2024-04-01 00:00:00"},
                     {"ROUND", "DATE '2024-03-15'", "MON", "2024-03-01 00:00:00"},
                     {"ROUND", "DATE '2024-07-01'", "YYYY", "2025-01-01 00:00:00"},
                     {"ROUND", "DATE '2024-06-30'", "Y", "2024-01-01 00:00:00"},
                     {"ROUND", "DATE '2051-01-01'", "CC", "2101-01-01 00:00:00"},
                     {"ROUND", "TIMESTAMP '2024-03-05 12:00:00'", "DD", "2024-03-06 00:00:00"},
                     // the week units (2015-04-03 is a Friday)
                     {"TRUNC", "DATE '2015-04-03'", "WW", "2015-04-02 00:00:00"},
                     {"TRUNC", "DATE '2015-04-03'", "IW", "2015-03-30 00:00:00"},
                     {"TRUNC", "DATE '2015-04-03'", "W", "2015-04-01 00:00:00"},
                     {"TRUNC", "DATE '2015-03-06'", "I", "2014-12-29 00:00:00"},
                     {"TRUNC", "DATE '2015-04-03'", "IYYY", "2014-12-29 00:00:00"},
                     {"TRUNC", "TIMESTAMP '2015-04-03 09:00:00'", "DAY", "2015-03-29 00:00:00"},
                     {"TRUNC", "DATE '2015-04-03'", "DY", "2015-03-29 00:00:00"},
                     {"TRUNC", "DATE '2015-03-29'", "D", "2015-03-29 00:00:00"},
                     {"ROUND", "DATE '2015-04-03'", "WW", "2015-04-02 00:00:00"},
                     {"ROUND", "DATE '2015-04-06'", "WW", "2015-04-09 00:00:00"},
                     {"ROUND", "DATE '2015-04-03'", "IW", "2015-04-06 00:00:00"},
                     {"ROUND", "DATE '2015-04-05'", "W", "2015-04-08 00:00:00"},
                     {"ROUND", "DATE '2015-04-01'", "DAY", "2015-03-29 00:00:00"},
                     {"ROUND", "TIMESTAMP '2015-04-01 12:00:00'", "DAY", "2015-04-05 00:00:00"},
                     {"ROUND", "DATE '2015-04-02'", "D", "2015-04-05 00:00:00"},
                     // models that are no precision
                     {"TRUNC", "SYSDATE", "XX", "ORA-01821: date format not recognized"},
                     {"ROUND", "SYSDATE", "SS", "ORA-01899: bad precision specifier"},
                     {"TRUNC", "SYSDATE", "YYYYMM", "ORA-01898: too many precision specifiers"},
                 });
    EXPECT_EQ(scalar(c, "SELECT NVL(TO_CHAR(TRUNC(SYSDATE, NULL)), 'null') FROM DUAL"), "null");
}

// A month's last day gives the last day of the month reached; a day the month reached lacks
// gives that month's last; any other day stays; the time of day goes along.
TEST_F(Dates, AddMonthsFromAMonthsLastDayGivesTheLastDayOfTheMonthReached) {
    const struct {
        const char* from;  // YYYY-MM-DD HH24:MI
        int months;
        const char* want;
    } casos[] = {
        {"2023-02-28 00:00", 1, "2023-03-31 00:00"},  {"2024-02-29 00:00", 1, "2024-03-31 00:00"},
        {"2024-02-28 00:00", 1, "2024-03-28 00:00"},  {"2024-02-29 00:00", 12, "2025-02-28 00:00"},
        {"2024-02-29 00:00", 48, "2028-02-29 00:00"}, {"2024-01-31 00:00", 1, "2024-02-29 00:00"},
        {"2023-01-31 00:00", 1, "2023-02-28 00:00"},  {"2024-04-30 00:00", 1, "2024-05-31 00:00"},
        {"2024-04-30 00:00", -1, "2024-03-31 00:00"}, {"2024-03-31 00:00", -1, "2024-02-29 00:00"},
        {"2024-05-31 00:00", 1, "2024-06-30 00:00"},  {"2024-06-30 00:00", -12, "2023-06-30 00:00"},
        {"2024-12-31 00:00", 2, "2025-02-28 00:00"},  {"2023-02-28 14:30", 1, "2023-03-31 14:30"},
        {"2024-03-30 09:15", -1, "2024-02-29 09:15"}, {"2024-01-15 08:00", 1, "2024-02-15 08:00"},
    };
    std::vector<OneValue> ones;
    for (const auto& k : casos)
        ones.push_back({k.from,
                        "TO_CHAR(ADD_MONTHS(TO_DATE('" + std::string(k.from) + "', 'YYYY-MM-DD HH24:MI'), " +
                            std::to_string(k.months) + "), 'YYYY-MM-DD HH24:MI')",
                        k.want});
    runOnes(c, ones);
}

TEST_F(Dates, TheWeekStartsWhereTheSessionsTerritoryStartsIt) {
    const std::string sql = "SELECT TO_CHAR(TRUNC(DATE '2015-04-03', 'DAY'), 'YYYY-MM-DD') || ' ' || "
                            "TO_CHAR(DATE '2015-04-03', 'D') || ' ' || "
                            "TO_CHAR(ROUND(TIMESTAMP '2015-04-02 12:00:00', 'D'), 'YYYY-MM-DD') FROM DUAL";
    EXPECT_EQ(scalar(c, sql), "2015-03-29 6 2015-04-05");  // Sunday first, as the demo's BRAZIL
    must(c, "ALTER SESSION SET NLS_TERRITORY = 'GERMANY'");
    EXPECT_EQ(scalar(c, sql), "2015-03-30 5 2015-04-06");
    must(c, "ALTER SESSION SET NLS_TERRITORY = 'BRAZIL'");
    EXPECT_EQ(scalar(c, sql), "2015-03-29 6 2015-04-05");
    EXPECT_EQ(run(c, "ALTER SESSION SET NLS_TERRITORY = 'NARNIA'").code, 12705);
}

TEST_F(Dates, TimesOfDaysBefore1899CountForwards) {
    const std::string f = "'DD/MM/YYYY HH24:MI'";
    auto d = [&](const char* text) { return "TO_DATE('" + std::string(text) + "', " + f + ")"; };
    std::vector<StatementCase> cases = {
        {"half a day later",
         "SELECT TO_CHAR(" + d("29/12/1899 06:00") + " + 0.5, " + f + ") FROM DUAL",
         {},
         {},
         {{"29/12/1899 18:00"}}},
        {"a day is truncated to itself",
         "SELECT TO_CHAR(TRUNC(" + d("15/06/1850 18:00") + "), " + f + ") FROM DUAL",
         {},
         {},
         {{"15/06/1850 00:00"}}},
        {"rounded to the nearer day",
         "SELECT TO_CHAR(ROUND(" + d("15/06/1850 18:00") + "), " + f + ") FROM DUAL",
         {},
         {},
         {{"16/06/1850 00:00"}}},
        {"differences within a day and across 30 December 1899",
         "SELECT (" + d("01/01/1850 18:00") + " - " + d("01/01/1850 06:00") + ") || ' ' || (" + d("30/12/1899 06:00") +
             " - " + d("29/12/1899 18:00") + ") FROM DUAL",
         {},
         {},
         {{".5 .5"}}},
        {"the morning comes before the evening",
         "SELECT TO_CHAR(X, 'HH24') FROM (SELECT " + d("01/01/1850 18:00") + " X FROM DUAL UNION ALL SELECT " +
             d("01/01/1850 06:00") + " FROM DUAL) ORDER BY X",
         {},
         {},
         {{"06"}, {"18"}}},
        {"MONTHS_BETWEEN and ROUND by the hour",
         "SELECT MONTHS_BETWEEN(" + d("01/02/1850 12:00") + ", " + d("01/01/1850 00:00") +
             ") || ' ' || TO_CHAR(ROUND(" + d("01/01/1850 10:40") + ", 'HH'), 'HH24:MI') FROM DUAL",
         {},
         {},
         {{"1 11:00"}}},
    };
    runCases(c, cases);
}

int echoDate(bde_call* call, void*) {
    bde_call_result_datetime(call, bde_call_arg_datetime(call, 0));
    return BDE_OK;
}

TEST_F(Dates, TheHostsDateTimeValueIsConvertedOnTheWayInAndOut) {
    // the host's value of 29 December 1899, 06:00: the day -1, its time counted backwards
    const double host = -1.25;
    ASSERT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", TDateTime(host)), "1899-12-29 06:00");
    bde_register_routine("TAVRO.ECO_DATA", BDE_FUNCTION, 1, 1, echoDate, nullptr);
    bde_set_routine_result("TAVRO.ECO_DATA", BDE_COL_DATETIME, 0);
    bde::Statement st(
        c, "SELECT TO_CHAR(CAST(:d AS DATE), 'DD/MM/YYYY HH24:MI'), CAST(:d AS DATE) + 0.5, TAVRO.ECO_DATA(:d), "
           "TO_CHAR(TAVRO.ECO_DATA(:d) + 0.5, 'HH24:MI') FROM DUAL");
    st.bind("d", DateTime{host});
    ASSERT_TRUE(st.execute()) << bde_errmsg(c);
    EXPECT_EQ(st.text(0), "29/12/1899 06:00");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", TDateTime(st.datetime(1))), "1899-12-29 18:00");
    EXPECT_DOUBLE_EQ(st.datetime(1), -1.75);
    EXPECT_DOUBLE_EQ(st.datetime(2), host);  // a server routine sees and gives the host's value
    EXPECT_EQ(st.text(3), "18:00");
    // stored and read back
    must(c, "CREATE TABLE TAVRO.ANTIGO (D DATE)");
    must(c, "INSERT INTO TAVRO.ANTIGO VALUES (:d)", {{"d", DateTime{host}}});
    bde::Statement back(c, "SELECT D, TRUNC(D) FROM TAVRO.ANTIGO");
    ASSERT_TRUE(back.execute()) << bde_errmsg(c);
    EXPECT_DOUBLE_EQ(back.datetime(0), host);
    EXPECT_DOUBLE_EQ(back.datetime(1), -1.0);
}

}  // namespace
