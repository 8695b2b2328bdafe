/*
** Grouping and aggregates as Oracle's SQL Reference shows them: ROLLUP, CUBE and GROUPING SETS
** with composite and concatenated groupings and the grand total, GROUPING and GROUPING_ID;
** LISTAGG with its order, DISTINCT, a partition and its overflow; KEEP (DENSE_RANK FIRST|LAST);
** MEDIAN, VARIANCE, STDDEV and their sample and population forms, grouped and analytic.
*/
#include "Employees.h"

using namespace bdetest;

namespace {

// Adds nothing to EmployeesTest; it gives the tests below one fixture name, and under Google Test
// each TEST_F still builds its own fixture object, so no test sees state left by another.
class Grouping : public EmployeesTest {};

// ROLLUP(DEPARTMENT_ID, JOB_ID) makes the sets (D, J), (D) and (). GROUPING_ID reads the GROUPING
// flags as bits with DEPARTMENT_ID high, so a department subtotal is 0·2+1 = 1 and the grand total
// 1·2+1 = 3. The totals add up: department 30 is 8800 + 11000 = 19800, and the grand total is
// 19800 + 58000 = 77800. CUBE adds the set (J), whose rows get 1·2+0 = 2. Under ROWNUM <= 3 the
// inline view's order decides which rows remain: the total of 12 first, then 30 and 80, both at 4,
// in DEPARTMENT_ID order.
TEST_F(Grouping, RollupCubeAndGroupingSetsGiveOneRowPerGroupOfEachSet) {
    // Each case runs .sql and gives either .rows, one vector of column texts per row with <null>
    // for NULL, or an .error message. In the HAVING case, department 90 has 3 rows and is dropped
    // by COUNT(*) > 3. The real NULL department (1 row) survives only through IS NULL, and ORDER
    // BY GROUPING puts it, with flag 0, before the 'All' total of 12. The decimal case expects
    // 80's commissions to give .25+.3+.3+.4 = 1.25 and the grand total 1.25 + .15 = 1.4, printed
    // without a leading zero.
    const std::vector<StatementCase> cases = {
        {.what = "ROLLUP: the groups, their subtotals and the grand total, told apart by GROUPING",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID, SUM(SALARY), GROUPING(DEPARTMENT_ID) GD, GROUPING(JOB_ID) GJ,"
                " GROUPING_ID(DEPARTMENT_ID, JOB_ID) GID FROM EMPLOYEES WHERE DEPARTMENT_ID IN (30, 90)"
                " GROUP BY ROLLUP(DEPARTMENT_ID, JOB_ID) ORDER BY DEPARTMENT_ID, JOB_ID",
         .rows = {{"30", "PU_CLERK", "8800", "0", "0", "0"},
                  {"30", "PU_MAN", "11000", "0", "0", "0"},
                  {"30", "<null>", "19800", "0", "1", "1"},
                  {"90", "AD_PRES", "24000", "0", "0", "0"},
                  {"90", "AD_VP", "34000", "0", "0", "0"},
                  {"90", "<null>", "58000", "0", "1", "1"},
                  {"<null>", "<null>", "77800", "1", "1", "3"}}},
        {.what = "CUBE: every combination, ordered by GROUPING_ID",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID, SUM(SALARY), GROUPING_ID(DEPARTMENT_ID, JOB_ID) G FROM EMPLOYEES"
                " WHERE DEPARTMENT_ID = 30 GROUP BY CUBE(DEPARTMENT_ID, JOB_ID) ORDER BY G, JOB_ID",
         .rows = {{"30", "PU_CLERK", "8800", "0"},
                  {"30", "PU_MAN", "11000", "0"},
                  {"30", "<null>", "19800", "1"},
                  {"<null>", "PU_CLERK", "8800", "2"},
                  {"<null>", "PU_MAN", "11000", "2"},
                  {"<null>", "<null>", "19800", "3"}}},
        {.what = "GROUPING SETS with the empty set for the grand total",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID, COUNT(*) FROM EMPLOYEES WHERE DEPARTMENT_ID = 90"
                " GROUP BY GROUPING SETS (DEPARTMENT_ID, JOB_ID, ()) ORDER BY 1, 2",
         .rows =
             {{"90", "<null>", "3"}, {"<null>", "AD_PRES", "1"}, {"<null>", "AD_VP", "2"}, {"<null>", "<null>", "3"}}},
        {.what = "a concatenated grouping: the column in every set, the ROLLUP's sets after it",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID, SUM(SALARY) FROM EMPLOYEES WHERE DEPARTMENT_ID = 30"
                " GROUP BY DEPARTMENT_ID, ROLLUP(JOB_ID) ORDER BY 1, 2",
         .rows = {{"30", "PU_CLERK", "8800"}, {"30", "PU_MAN", "11000"}, {"30", "<null>", "19800"}}},
        {.what = "a composite column rolls up as one",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID, SUM(SALARY) FROM EMPLOYEES WHERE DEPARTMENT_ID = 30"
                " GROUP BY ROLLUP((DEPARTMENT_ID, JOB_ID)) ORDER BY 1, 2",
         .rows = {{"30", "PU_CLERK", "8800"}, {"30", "PU_MAN", "11000"}, {"<null>", "<null>", "19800"}}},
        {.what = "GROUPING labels the total and HAVING sees the set's NULLs; a real NULL group stays apart",
         .sql = "SELECT DECODE(GROUPING(DEPARTMENT_ID), 1, 'All', DEPARTMENT_ID) D, COUNT(*) FROM EMPLOYEES"
                " GROUP BY ROLLUP(DEPARTMENT_ID) HAVING COUNT(*) > 3 OR DEPARTMENT_ID IS NULL"
                " ORDER BY GROUPING(DEPARTMENT_ID), DEPARTMENT_ID",
         .rows = {{"30", "4"}, {"80", "4"}, {"<null>", "1"}, {"All", "12"}}},
        {.what = "decimal totals stay exact in every set",
         .sql = "SELECT DEPARTMENT_ID, SUM(COMMISSION_PCT) FROM EMPLOYEES WHERE COMMISSION_PCT IS NOT NULL"
                " GROUP BY ROLLUP(DEPARTMENT_ID) ORDER BY GROUPING(DEPARTMENT_ID), 1",
         .rows = {{"80", "1.25"}, {"<null>", ".15"}, {"<null>", "1.4"}}},
        {.what = "GROUPING in a plain GROUP BY is 0",
         .sql = "SELECT DEPARTMENT_ID, GROUPING(DEPARTMENT_ID) FROM EMPLOYEES WHERE DEPARTMENT_ID = 90"
                " GROUP BY DEPARTMENT_ID",
         .rows = {{"90", "0"}}},
        {.what = "an inline view keeps the order of a rolled-up query",
         .sql = "SELECT * FROM (SELECT DEPARTMENT_ID, COUNT(*) N FROM EMPLOYEES GROUP BY ROLLUP(DEPARTMENT_ID)"
                " ORDER BY N DESC, DEPARTMENT_ID) WHERE ROWNUM <= 3",
         .rows = {{"<null>", "12"}, {"30", "4"}, {"80", "4"}}},
    };
    runCases(c, cases);
}

// The overflow case pads each of the 12 names to 1000 characters. Three values and two commas take
// 3002 characters, and ',...(9)' adds 7 more for 3009, where 9 is the 12 − 3 values left out. The
// next case joins all 12 without TRUNCATE: 12·1000 + 11 separators = 12011, past 4000 bytes, so it
// must fail instead.
TEST_F(Grouping, ListaggJoinsTheTextsInItsOrder) {
    // With no separator, as in LISTAGG(JOB_ID), the values are joined directly, giving
    // AD_VPAD_VPAD_PRES in EMPLOYEE_ID DESC order, while DISTINCT folds the two AD_VP rows into
    // one. In the partitioned case, department 90's commissions are all NULL, so with NULLs left
    // out its list is NULL, and every row of department 80 carries the same four-value list.
    const std::vector<StatementCase> cases = {
        {.what = "one list of the whole query",
         .sql = "SELECT LISTAGG(LAST_NAME, '; ') WITHIN GROUP (ORDER BY HIRE_DATE, LAST_NAME) EMP_LIST,"
                " TO_CHAR(MIN(HIRE_DATE), 'DD/MM/YYYY') EARLIEST FROM EMPLOYEES WHERE DEPARTMENT_ID = 30",
         .rows = {{"Raphaely; Khoo; Tobias; Baida", "07/12/2002"}}},
        {.what = "one list per group, ties broken by the second key",
         .sql = "SELECT DEPARTMENT_ID, LISTAGG(LAST_NAME, ',') WITHIN GROUP (ORDER BY SALARY DESC, LAST_NAME)"
                " FROM EMPLOYEES GROUP BY DEPARTMENT_ID ORDER BY 1",
         .rows = {{"30", "Raphaely,Khoo,Baida,Tobias"},
                  {"80", "Russell,Partners,Tucker,Bernstein"},
                  {"90", "King,De Haan,Kochhar"},
                  {"<null>", "Grant"}}},
        {.what = "DISTINCT values, numbers in Oracle's text, no separator",
         .sql = "SELECT LISTAGG(DISTINCT JOB_ID, ',') WITHIN GROUP (ORDER BY JOB_ID),"
                " LISTAGG(SALARY, '+') WITHIN GROUP (ORDER BY SALARY), LISTAGG(JOB_ID) WITHIN GROUP (ORDER BY"
                " EMPLOYEE_ID DESC) FROM EMPLOYEES WHERE DEPARTMENT_ID = 90",
         .rows = {{"AD_PRES,AD_VP", "17000+17000+24000", "AD_VPAD_VPAD_PRES"}}},
        {.what = "over a partition, each row given its partition's list; NULLs left out",
         .sql = "SELECT LAST_NAME, LISTAGG(LAST_NAME, ',') WITHIN GROUP (ORDER BY LAST_NAME)"
                " OVER (PARTITION BY DEPARTMENT_ID), LISTAGG(COMMISSION_PCT, ' ') WITHIN GROUP (ORDER BY"
                " COMMISSION_PCT) OVER (PARTITION BY DEPARTMENT_ID) FROM EMPLOYEES WHERE DEPARTMENT_ID IN (80, 90)"
                " ORDER BY EMPLOYEE_ID",
         .rows = {{"King", "De Haan,King,Kochhar", "<null>"},
                  {"Kochhar", "De Haan,King,Kochhar", "<null>"},
                  {"De Haan", "De Haan,King,Kochhar", "<null>"},
                  {"Russell", "Bernstein,Partners,Russell,Tucker", ".25 .3 .3 .4"},
                  {"Partners", "Bernstein,Partners,Russell,Tucker", ".25 .3 .3 .4"},
                  {"Tucker", "Bernstein,Partners,Russell,Tucker", ".25 .3 .3 .4"},
                  {"Bernstein", "Bernstein,Partners,Russell,Tucker", ".25 .3 .3 .4"}}},
        {.what = "ON OVERFLOW TRUNCATE keeps whole values, then the indicator and the count left out",
         .sql = "SELECT LENGTH(L), SUBSTR(L, -7) FROM (SELECT LISTAGG(RPAD(LAST_NAME, 1000, '.'), ','"
                " ON OVERFLOW TRUNCATE) WITHIN GROUP (ORDER BY EMPLOYEE_ID) L FROM EMPLOYEES)",
         .rows = {{"3009", ",...(9)"}}},
        {.what = "past 4000 bytes",
         .sql = "SELECT LISTAGG(RPAD(LAST_NAME, 1000, '.'), ',') WITHIN GROUP (ORDER BY EMPLOYEE_ID) FROM EMPLOYEES",
         .error = "ORA-01489: result of string concatenation is too long"},
        {.what = "LISTAGG without WITHIN GROUP",
         .sql = "SELECT LISTAGG(LAST_NAME, ',') FROM EMPLOYEES",
         .error = "ORA-02000: missing WITHIN keyword"},
        {.what = "LISTAGG over an ordered window",
         .sql =
             "SELECT LISTAGG(LAST_NAME, ',') WITHIN GROUP (ORDER BY LAST_NAME) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-30487: ORDER BY not allowed here"},
    };
    runCases(c, cases);
}

// Every commission in departments 30 and 90 is NULL, so all their rows tie in one rank. FIRST and
// LAST then cover the same rows, and MIN and MAX are the department's lowest and highest salary:
// 2800 and 11000 in 30, 17000 and 24000 in 90. In department 80 the ranks differ: 9500 comes from
// the rows of the lowest commission, 14000 from those of the highest.
TEST_F(Grouping, KeepAggregatesTheRowsOfTheFirstOrLastRank) {
    // In department 90, ordered by SALARY DESC, the first rank is the single 24000 row, so COUNT
    // is 1. The last rank holds the two 17000 rows, giving SUM 34000 and AVG 17000, and
    // MAX(LAST_NAME) picks Kochhar over De Haan. The VARIANCE case takes department 30's
    // lowest-salary rank and gets 0. The STDDEV case keeps the first JOB_ID rank, the PU_CLERK
    // rows totalling 8800, whose sample deviation rounds to 152.75.
    const std::vector<StatementCase> cases = {
        {.what = "the lowest salary of the lowest commission, the highest of the highest; NULLs rank last",
         .sql = "SELECT DEPARTMENT_ID, MIN(SALARY) KEEP (DENSE_RANK FIRST ORDER BY COMMISSION_PCT) WORST,"
                " MAX(SALARY) KEEP (DENSE_RANK LAST ORDER BY COMMISSION_PCT) BEST FROM EMPLOYEES"
                " GROUP BY DEPARTMENT_ID ORDER BY DEPARTMENT_ID",
         .rows =
             {{"30", "2800", "11000"}, {"80", "9500", "14000"}, {"90", "17000", "24000"}, {"<null>", "7000", "7000"}}},
        {.what = "over a partition",
         .sql = "SELECT LAST_NAME, MIN(SALARY) KEEP (DENSE_RANK FIRST ORDER BY COMMISSION_PCT) OVER (PARTITION BY"
                " DEPARTMENT_ID) WORST, MAX(SALARY) KEEP (DENSE_RANK LAST ORDER BY COMMISSION_PCT) OVER (PARTITION BY"
                " DEPARTMENT_ID) BEST FROM EMPLOYEES WHERE DEPARTMENT_ID = 80 ORDER BY SALARY",
         .rows = {{"Bernstein", "9500", "14000"},
                  {"Tucker", "9500", "14000"},
                  {"Partners", "9500", "14000"},
                  {"Russell", "9500", "14000"}}},
        {.what = "COUNT, SUM and AVG of the tied rows, a descending key",
         .sql = "SELECT COUNT(*) KEEP (DENSE_RANK FIRST ORDER BY SALARY DESC), SUM(SALARY) KEEP (DENSE_RANK LAST"
                " ORDER BY SALARY DESC), AVG(SALARY) KEEP (DENSE_RANK LAST ORDER BY SALARY DESC),"
                " MAX(LAST_NAME) KEEP (DENSE_RANK LAST ORDER BY SALARY DESC) FROM EMPLOYEES WHERE DEPARTMENT_ID = 90",
         .rows = {{"1", "34000", "17000", "Kochhar"}}},
        {.what = "of no rows: COUNT 0, the others NULL",
         .sql = "SELECT COUNT(*) KEEP (DENSE_RANK FIRST ORDER BY SALARY), MAX(SALARY) KEEP (DENSE_RANK FIRST ORDER"
                " BY SALARY) FROM EMPLOYEES WHERE 1 = 0",
         .rows = {{"0", "<null>"}}},
        {.what = "VARIANCE and STDDEV of the rows of a rank",
         .sql = "SELECT VARIANCE(SALARY) KEEP (DENSE_RANK LAST ORDER BY SALARY DESC), ROUND(STDDEV(SALARY) KEEP"
                " (DENSE_RANK FIRST ORDER BY JOB_ID), 2) FROM EMPLOYEES WHERE DEPARTMENT_ID = 30",
         .rows = {{"0", "152.75"}}},
    };
    runCases(c, cases);
}

// Department 90's salaries 24000, 17000 and 17000 have mean 19333.33, and their squared deviations
// sum to 32666666.67. Divided by n = 3 that is VAR_POP 10888888.8889; divided by n − 1 = 2 it is
// VARIANCE and VAR_SAMP 16333333.3333. The NULL department's single row gives 0 for VARIANCE and
// STDDEV but NULL for the _SAMP forms, whose n − 1 is 0.
TEST_F(Grouping, MedianVarianceAndStddevGiveOraclesValues) {
    // Department 80's commissions .25, .3, .3 and .4 have mean .3125, and their squared deviations
    // sum to .011875. So VAR_POP is .011875 / 4 = .00296875 and VARIANCE is .011875 / 3 =
    // .00395833333333333. The running STDDEV starts at 0 because its first window holds one row,
    // while the partition MEDIAN is 3000 on every row.
    const std::vector<StatementCase> cases = {
        {.what = "grouped, rounded as Oracle rounds them",
         .sql = "SELECT DEPARTMENT_ID, MEDIAN(SALARY), ROUND(STDDEV(SALARY), 4), ROUND(STDDEV_POP(SALARY), 4),"
                " ROUND(VARIANCE(SALARY), 4), ROUND(VAR_POP(SALARY), 4), ROUND(STDDEV_SAMP(SALARY), 4),"
                " ROUND(VAR_SAMP(SALARY), 4) FROM EMPLOYEES GROUP BY DEPARTMENT_ID ORDER BY 1",
         .rows = {{"30", "3000", "4035.2612", "3494.6388", "16283333.3333", "12212500", "4035.2612", "16283333.3333"},
                  {"80", "11750", "2327.3733", "2015.5644", "5416666.6667", "4062500", "2327.3733", "5416666.6667"},
                  {"90", "17000", "4041.4519", "3299.8316", "16333333.3333", "10888888.8889", "4041.4519",
                   "16333333.3333"},
                  {"<null>", "7000", "0", "0", "0", "0", "<null>", "<null>"}}},
        {.what = "of no rows NULL",
         .sql = "SELECT MEDIAN(SALARY), STDDEV(SALARY), VARIANCE(SALARY) FROM EMPLOYEES WHERE 1 = 0",
         .rows = {{"<null>", "<null>", "<null>"}}},
        {.what = "a running STDDEV and a MEDIAN over a partition",
         .sql = "SELECT LAST_NAME, ROUND(STDDEV(SALARY) OVER (ORDER BY HIRE_DATE), 2) SD,"
                " MEDIAN(SALARY) OVER (PARTITION BY DEPARTMENT_ID) M FROM EMPLOYEES WHERE DEPARTMENT_ID = 30"
                " ORDER BY HIRE_DATE",
         .rows = {{"Raphaely", "0", "3000"},
                  {"Khoo", "5586.14", "3000"},
                  {"Tobias", "4650.09", "3000"},
                  {"Baida", "4035.26", "3000"}}},
        {.what = "VARIANCE of decimals is exact",
         .sql = "SELECT VAR_POP(COMMISSION_PCT), VARIANCE(COMMISSION_PCT) FROM EMPLOYEES WHERE DEPARTMENT_ID = 80",
         .rows = {{".00296875", ".00395833333333333"}}},
    };
    runCases(c, cases);
}

// A column selected outside the ROLLUP gets the same ORA-00979 as a GROUPING of SALARY, since in
// both cases the select list names an expression that no grouping set covers.
TEST_F(Grouping, MisusesComeBackWithOraclesErrors) {
    const std::vector<StatementCase> cases = {
        {.what = "GROUPING of an expression that is not grouped",
         .sql = "SELECT GROUPING(SALARY) FROM EMPLOYEES GROUP BY ROLLUP(DEPARTMENT_ID)",
         .error = "ORA-00979: not a GROUP BY expression"},
        {.what = "GROUPING without a GROUP BY",
         .sql = "SELECT GROUPING(DEPARTMENT_ID) FROM EMPLOYEES",
         .error = "ORA-30481: GROUPING function only supported with GROUP BY CUBE or ROLLUP"},
        {.what = "a column outside the ROLLUP",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID, COUNT(*) FROM EMPLOYEES GROUP BY ROLLUP(DEPARTMENT_ID)",
         .error = "ORA-00979: not a GROUP BY expression"},
        {.what = "an analytic function over the sets of a ROLLUP",
         .sql =
             "SELECT DEPARTMENT_ID, RANK() OVER (ORDER BY SUM(SALARY)) FROM EMPLOYEES GROUP BY ROLLUP(DEPARTMENT_ID)",
         .error = "ORA-30483: window  functions are not allowed here"},
        {.what = "an aggregate in a ROLLUP",
         .sql = "SELECT COUNT(*) FROM EMPLOYEES GROUP BY ROLLUP(MAX(SALARY))",
         .error = "ORA-00934: group function is not allowed here"},
    };
    runCases(c, cases);
}

// Without aggregates, ROLLUP(DEPARTMENT_ID) still yields each department once plus one grand-total
// row. HAVING GROUPING(DEPARTMENT_ID) = 1 keeps only that total. The employee whose DEPARTMENT_ID
// is really NULL has GROUPING 0, so that filter excludes it even though its column reads the same
// <null>.
TEST_F(Grouping, AGroupingOfNoAggregateGivesEachGroupAndTheGrandTotalOnce) {
    // In the CUBE case, GROUPING_ID orders the sets (D, J) = 0, (D) = 1, (J) = 2 and () = 3, and
    // JOB_ID orders the rows within each set, with the NULL of the (D) set sorting after PU_MAN.
    const std::vector<StatementCase> cases = {
        {.what = "ROLLUP without an aggregate: the groups, then one grand-total row",
         .sql = "SELECT DEPARTMENT_ID FROM EMPLOYEES WHERE DEPARTMENT_ID IN (30, 90)"
                " GROUP BY ROLLUP(DEPARTMENT_ID) ORDER BY DEPARTMENT_ID",
         .rows = {{"30"}, {"90"}, {"<null>"}}},
        {.what = "CUBE without an aggregate",
         .sql = "SELECT DEPARTMENT_ID, JOB_ID FROM EMPLOYEES WHERE DEPARTMENT_ID = 30"
                " GROUP BY CUBE(DEPARTMENT_ID, JOB_ID) ORDER BY GROUPING_ID(DEPARTMENT_ID, JOB_ID), JOB_ID",
         .rows = {{"30", "PU_CLERK"},
                  {"30", "PU_MAN"},
                  {"30", "<null>"},
                  {"<null>", "PU_CLERK"},
                  {"<null>", "PU_MAN"},
                  {"<null>", "<null>"}}},
        {.what = "HAVING GROUPING keeps the grand total alone",
         .sql = "SELECT DEPARTMENT_ID, GROUPING(DEPARTMENT_ID) FROM EMPLOYEES GROUP BY ROLLUP(DEPARTMENT_ID)"
                " HAVING GROUPING(DEPARTMENT_ID) = 1",
         .rows = {{"<null>", "1"}}},
        {.what = "HAVING GROUPING leaves the groups out of the grand total",
         .sql = "SELECT DEPARTMENT_ID FROM EMPLOYEES WHERE DEPARTMENT_ID IN (30, 90)"
                " GROUP BY ROLLUP(DEPARTMENT_ID) HAVING GROUPING(DEPARTMENT_ID) = 0 ORDER BY 1",
         .rows = {{"30"}, {"90"}}},
    };
    runCases(c, cases);
}

}  // namespace
