/*
** Analytic functions as Oracle's SQL Reference shows them: ranking with ties, LAG and LEAD with
** offset and default, aggregates over partitions, the default window (RANGE up to the current
** row and its peers), explicit frames, Oracle's NULL order in the window's ORDER BY, and the
** places where analytic functions are refused; the value functions with IGNORE NULLS, the
** distributions, frames over dates and the frames Oracle refuses.
*/
#include "Employees.h"

using namespace bdetest;

namespace {

class Analytic : public EmployeesTest {};

TEST_F(Analytic, FunctionsGiveOraclesValues) {
    const std::vector<StatementCase> cases = {
        {.what = "ROW_NUMBER numbers each partition in its order",
         .sql = "SELECT DEPARTMENT_ID, LAST_NAME, ROW_NUMBER() OVER (PARTITION BY DEPARTMENT_ID ORDER BY EMPLOYEE_ID)"
                " AS EMP_ID FROM EMPLOYEES WHERE DEPARTMENT_ID < 50 ORDER BY EMPLOYEE_ID",
         .rows = {{"30", "Raphaely", "1"}, {"30", "Khoo", "2"}, {"30", "Baida", "3"}, {"30", "Tobias", "4"}}},
        {.what = "RANK leaves gaps after ties, DENSE_RANK does not",
         .sql = "SELECT SALARY, RANK() OVER (ORDER BY SALARY DESC) R, DENSE_RANK() OVER (ORDER BY SALARY DESC) D"
                " FROM EMPLOYEES WHERE SALARY > 9000 ORDER BY SALARY DESC, EMPLOYEE_ID",
         .rows = {{"24000", "1", "1"},
                  {"17000", "2", "2"},
                  {"17000", "2", "2"},
                  {"14000", "4", "3"},
                  {"13500", "5", "4"},
                  {"11000", "6", "5"},
                  {"10000", "7", "6"},
                  {"9500", "8", "7"}}},
        {.what = "NULL ranks last ascending and first descending, unless NULLS says otherwise",
         .sql = "SELECT LAST_NAME, RANK() OVER (ORDER BY COMMISSION_PCT) A, RANK() OVER (ORDER BY COMMISSION_PCT DESC)"
                " D, RANK() OVER (ORDER BY COMMISSION_PCT NULLS FIRST) N FROM EMPLOYEES"
                " WHERE DEPARTMENT_ID = 80 OR DEPARTMENT_ID IS NULL OR EMPLOYEE_ID = 100 ORDER BY EMPLOYEE_ID",
         .rows = {{"King", "6", "1", "1"},
                  {"Russell", "5", "2", "6"},
                  {"Partners", "3", "3", "4"},
                  {"Tucker", "3", "3", "4"},
                  {"Bernstein", "2", "5", "3"},
                  {"Grant", "1", "6", "2"}}},
        {.what = "LAG with offset and default, LEAD with and without an offset",
         .sql = "SELECT LAST_NAME, LAG(SALARY, 1, 0) OVER (ORDER BY HIRE_DATE) PREV_SAL,"
                " LEAD(LAST_NAME) OVER (ORDER BY HIRE_DATE) NEXT_NAME,"
                " TO_CHAR(LEAD(HIRE_DATE, 2) OVER (ORDER BY HIRE_DATE), 'DD/MM/YYYY') THIRD"
                " FROM EMPLOYEES WHERE JOB_ID = 'PU_CLERK' ORDER BY HIRE_DATE",
         .rows = {{"Khoo", "0", "Tobias", "24/12/2005"},
                  {"Tobias", "3100", "Baida", "<null>"},
                  {"Baida", "2800", "<null>", "<null>"}}},
        {.what = "with ORDER BY the window runs to the current row and its peers; ROWS stops at the row",
         .sql = "SELECT LAST_NAME, SUM(SALARY) OVER (ORDER BY SALARY) RANGE_SUM,"
                " SUM(SALARY) OVER (ORDER BY SALARY, EMPLOYEE_ID ROWS UNBOUNDED PRECEDING) ROWS_SUM,"
                " SUM(SALARY) OVER (ORDER BY SALARY RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) SAME"
                " FROM EMPLOYEES WHERE DEPARTMENT_ID = 90 ORDER BY SALARY, LAST_NAME",
         .rows = {{"De Haan", "34000", "34000", "34000"},
                  {"Kochhar", "34000", "17000", "34000"},
                  {"King", "58000", "58000", "58000"}}},
        {.what = "aggregates over a whole partition",
         .sql = "SELECT DEPARTMENT_ID, COUNT(*) OVER (PARTITION BY DEPARTMENT_ID) N,"
                " MIN(SALARY) OVER (PARTITION BY DEPARTMENT_ID) LO, MAX(SALARY) OVER (PARTITION BY DEPARTMENT_ID) HI,"
                " ROUND(AVG(SALARY) OVER (PARTITION BY DEPARTMENT_ID), 2) MEAN FROM EMPLOYEES"
                " WHERE EMPLOYEE_ID IN (100, 101, 102, 115, 116) ORDER BY EMPLOYEE_ID",
         .rows = {{"90", "3", "17000", "24000", "19333.33"},
                  {"90", "3", "17000", "24000", "19333.33"},
                  {"90", "3", "17000", "24000", "19333.33"},
                  {"30", "2", "2900", "3100", "3000"},
                  {"30", "2", "2900", "3100", "3000"}}},
        {.what = "DISTINCT over a partition, NULL not counted",
         .sql = "SELECT DEPARTMENT_ID, COUNT(DISTINCT SALARY) OVER (PARTITION BY DEPARTMENT_ID) N,"
                " COUNT(DISTINCT COMMISSION_PCT) OVER () C, MAX(DISTINCT SALARY) OVER (PARTITION BY DEPARTMENT_ID) HI"
                " FROM EMPLOYEES WHERE EMPLOYEE_ID IN (100, 101, 102, 150, 151, 146) ORDER BY EMPLOYEE_ID",
         .rows = {{"90", "2", "2", "24000"},
                  {"90", "2", "2", "24000"},
                  {"90", "2", "2", "24000"},
                  {"80", "3", "2", "13500"},
                  {"80", "3", "2", "13500"},
                  {"80", "3", "2", "13500"}}},
        {.what = "a moving average and a count over a range of values",
         .sql = "SELECT LAST_NAME, ROUND(AVG(SALARY) OVER (PARTITION BY MANAGER_ID ORDER BY HIRE_DATE"
                " ROWS BETWEEN 1 PRECEDING AND 1 FOLLOWING), 2) C_MAVG,"
                " COUNT(*) OVER (ORDER BY SALARY RANGE BETWEEN 50 PRECEDING AND 150 FOLLOWING) MOV_COUNT"
                " FROM EMPLOYEES WHERE MANAGER_ID = 114 ORDER BY HIRE_DATE",
         .rows = {{"Khoo", "2950", "1"}, {"Tobias", "2933.33", "2"}, {"Baida", "2850", "1"}}},
        {.what = "the first of each department through an inline view",
         .sql = "SELECT DEPARTMENT_ID, LAST_NAME FROM (SELECT DEPARTMENT_ID, LAST_NAME, ROW_NUMBER() OVER"
                " (PARTITION BY DEPARTMENT_ID ORDER BY SALARY DESC, EMPLOYEE_ID) RN FROM EMPLOYEES) WHERE RN = 1"
                " ORDER BY DEPARTMENT_ID",
         .rows = {{"30", "Raphaely"}, {"80", "Russell"}, {"90", "King"}, {"<null>", "Grant"}}},
        {.what = "an analytic function over the groups of an aggregate query",
         .sql = "SELECT DEPARTMENT_ID, SUM(SALARY), RANK() OVER (ORDER BY SUM(SALARY) DESC) FROM EMPLOYEES"
                " WHERE DEPARTMENT_ID IS NOT NULL GROUP BY DEPARTMENT_ID ORDER BY 3",
         .rows = {{"90", "58000", "1"}, {"80", "47000", "2"}, {"30", "19800", "3"}}},
    };
    runCases(c, cases);
}

TEST_F(Analytic, MisusesComeBackWithOraclesErrors) {
    const std::vector<StatementCase> cases = {
        {.what = "a ranking function without OVER",
         .sql = "SELECT ROW_NUMBER() FROM EMPLOYEES",
         .error = "ORA-30484: missing OVER clause for this function"},
        {.what = "RANK without an ORDER BY in its window",
         .sql = "SELECT RANK() OVER (PARTITION BY DEPARTMENT_ID) FROM EMPLOYEES",
         .error = "ORA-30485: missing ORDER BY expression in the OVER clause"},
        {.what = "an analytic function in WHERE",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES WHERE ROW_NUMBER() OVER (ORDER BY SALARY) = 1",
         .error = "ORA-30483: window  functions are not allowed here"},
        {.what = "an analytic function in GROUP BY",
         .sql = "SELECT COUNT(*) FROM EMPLOYEES GROUP BY RANK() OVER (ORDER BY SALARY)",
         .error = "ORA-30483: window  functions are not allowed here"},
        {.what = "DISTINCT with an ordered window",
         .sql = "SELECT COUNT(DISTINCT SALARY) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-30487: ORDER BY not allowed here"},
        {.what = "LAG without its value",
         .sql = "SELECT LAG() OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-00938: not enough arguments for function"},
    };
    runCases(c, cases);
}

TEST_F(Analytic, ValueFunctionsReadTheirFrame) {
    const std::vector<StatementCase> cases = {
        {.what = "FIRST_VALUE and LAST_VALUE over the default frame and to the partition's end",
         .sql = "SELECT LAST_NAME, FIRST_VALUE(LAST_NAME) OVER (ORDER BY SALARY) LOW,"
                " LAST_VALUE(LAST_NAME) OVER (ORDER BY SALARY) UPTO, LAST_VALUE(LAST_NAME) OVER (ORDER BY SALARY"
                " ROWS BETWEEN CURRENT ROW AND UNBOUNDED FOLLOWING) HIGH FROM EMPLOYEES WHERE DEPARTMENT_ID = 30"
                " ORDER BY SALARY",
         .rows = {{"Tobias", "Tobias", "Tobias", "Raphaely"},
                  {"Baida", "Tobias", "Baida", "Raphaely"},
                  {"Khoo", "Tobias", "Khoo", "Raphaely"},
                  {"Raphaely", "Tobias", "Raphaely", "Raphaely"}}},
        {.what = "IGNORE NULLS inside and after the brackets, RESPECT NULLS",
         .sql = "SELECT LAST_NAME, FIRST_VALUE(COMMISSION_PCT IGNORE NULLS) OVER (ORDER BY EMPLOYEE_ID) F,"
                " FIRST_VALUE(COMMISSION_PCT) RESPECT NULLS OVER (ORDER BY EMPLOYEE_ID) R,"
                " LAST_VALUE(COMMISSION_PCT) IGNORE NULLS OVER (ORDER BY EMPLOYEE_ID DESC) L FROM EMPLOYEES"
                " WHERE EMPLOYEE_ID IN (100, 101, 145, 146) ORDER BY EMPLOYEE_ID",
         .rows = {{"King", "<null>", "<null>", ".4"},
                  {"Kochhar", "<null>", "<null>", ".4"},
                  {"Russell", ".4", "<null>", ".4"},
                  {"Partners", ".4", "<null>", ".3"}}},
        {.what = "NTH_VALUE from the first and from the last row, and IGNORE NULLS",
         .sql = "SELECT LAST_NAME, NTH_VALUE(SALARY, 2) OVER (ORDER BY EMPLOYEE_ID ROWS BETWEEN UNBOUNDED PRECEDING"
                " AND UNBOUNDED FOLLOWING) SECOND, NTH_VALUE(SALARY, 2) FROM LAST OVER (ORDER BY EMPLOYEE_ID"
                " ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) BACK, NTH_VALUE(COMMISSION_PCT, 2) FROM FIRST IGNORE"
                " NULLS OVER (ORDER BY EMPLOYEE_ID) C FROM EMPLOYEES WHERE DEPARTMENT_ID IN (80, 90)"
                " ORDER BY EMPLOYEE_ID",
         .rows = {{"King", "17000", "<null>", "<null>"},
                  {"Kochhar", "17000", "24000", "<null>"},
                  {"De Haan", "17000", "17000", "<null>"},
                  {"Russell", "17000", "17000", "<null>"},
                  {"Partners", "17000", "14000", ".3"},
                  {"Tucker", "17000", "13500", ".3"},
                  {"Bernstein", "17000", "10000", ".3"}}},
        {.what = "LAG and LEAD skipping NULLs, with an offset and a default",
         .sql = "SELECT LAST_NAME, LAG(COMMISSION_PCT) IGNORE NULLS OVER (ORDER BY EMPLOYEE_ID) BEFORE,"
                " LEAD(COMMISSION_PCT IGNORE NULLS, 2, 0) OVER (ORDER BY EMPLOYEE_ID) SECOND_AFTER,"
                " LEAD(COMMISSION_PCT) OVER (ORDER BY EMPLOYEE_ID) AFTER,"
                " LEAD(COMMISSION_PCT) IGNORE NULLS OVER (ORDER BY EMPLOYEE_ID) AFTER_SET FROM EMPLOYEES"
                " WHERE EMPLOYEE_ID IN (100, 101, 145, 146, 150) ORDER BY EMPLOYEE_ID",
         .rows = {{"King", "<null>", ".3", "<null>", ".4"},
                  {"Kochhar", "<null>", ".3", ".4", ".4"},
                  {"Russell", "<null>", ".3", ".3", ".3"},
                  {"Partners", ".4", "0", ".3", ".3"},
                  {"Tucker", ".3", "0", "<null>", "<null>"}}},
        {.what = "NTILE, CUME_DIST, PERCENT_RANK and RATIO_TO_REPORT, as the Reference shows them",
         .sql = "SELECT LAST_NAME, NTILE(2) OVER (ORDER BY SALARY) T,"
                " CUME_DIST() OVER (PARTITION BY JOB_ID ORDER BY SALARY) CD,"
                " PERCENT_RANK() OVER (PARTITION BY JOB_ID ORDER BY SALARY) PR,"
                " RATIO_TO_REPORT(SALARY) OVER (PARTITION BY JOB_ID) RR FROM EMPLOYEES WHERE JOB_ID LIKE 'PU%'"
                " ORDER BY SALARY",
         .rows = {{"Tobias", "1", ".333333333333333", "0", ".318181818181818"},
                  {"Baida", "1", ".666666666666667", ".5", ".329545454545455"},
                  {"Khoo", "2", "1", "1", ".352272727272727"},
                  {"Raphaely", "2", "1", "0", "1"}}},
        {.what = "NTILE of a partition's own value, of NULL (NULL on every row) and of a fraction (cut)",
         .sql = "SELECT LAST_NAME, NTILE(DEPARTMENT_ID / 15) OVER (PARTITION BY DEPARTMENT_ID ORDER BY SALARY) B,"
                " NTILE(NULL) OVER (ORDER BY SALARY) N, NTILE(3.9) OVER (ORDER BY SALARY) T FROM EMPLOYEES"
                " WHERE DEPARTMENT_ID = 30 ORDER BY SALARY",
         .rows = {{"Tobias", "1", "<null>", "1"},
                  {"Baida", "1", "<null>", "1"},
                  {"Khoo", "2", "<null>", "2"},
                  {"Raphaely", "2", "<null>", "3"}}},
        {.what = "RANGE over a date: days as a number or an interval, before and after the row",
         .sql = "SELECT LAST_NAME, COUNT(*) OVER (ORDER BY HIRE_DATE RANGE BETWEEN INTERVAL '60' DAY PRECEDING AND"
                " CURRENT ROW) D60, COUNT(*) OVER (ORDER BY HIRE_DATE RANGE 100 PRECEDING) D100,"
                " COUNT(*) OVER (ORDER BY HIRE_DATE RANGE BETWEEN 1 FOLLOWING AND 60 FOLLOWING) NEXT60,"
                " SUM(SALARY) OVER (ORDER BY HIRE_DATE ROWS BETWEEN 1 FOLLOWING AND 2 FOLLOWING) NEXT2"
                " FROM EMPLOYEES WHERE DEPARTMENT_ID = 80 OR DEPARTMENT_ID IS NULL ORDER BY HIRE_DATE",
         .rows = {{"Russell", "1", "1", "0", "23500"},
                  {"Partners", "1", "2", "1", "19500"},
                  {"Tucker", "2", "2", "1", "16500"},
                  {"Bernstein", "2", "3", "0", "7000"},
                  {"Grant", "1", "1", "0", "<null>"}}},
        {.what = "ROWS offsets read from each row, before and after it",
         .sql = "SELECT LAST_NAME, SUM(SALARY) OVER (ORDER BY EMPLOYEE_ID ROWS BETWEEN MOD(EMPLOYEE_ID, 2) PRECEDING"
                " AND CURRENT ROW) S, AVG(SALARY) OVER (ORDER BY EMPLOYEE_ID ROWS BETWEEN CURRENT ROW AND"
                " MOD(EMPLOYEE_ID, 2) FOLLOWING) A, COUNT(*) OVER (ORDER BY EMPLOYEE_ID ROWS MOD(EMPLOYEE_ID, 3)"
                " PRECEDING) C FROM EMPLOYEES WHERE DEPARTMENT_ID = 30 ORDER BY EMPLOYEE_ID",
         .rows = {{"Raphaely", "11000", "11000", "1"},
                  {"Khoo", "14100", "3000", "2"},
                  {"Baida", "2900", "2900", "3"},
                  {"Tobias", "5700", "2800", "1"}}},
        {.what = "a RANGE of days that differs from row to row, ascending and descending",
         .sql = "SELECT LAST_NAME, COUNT(*) OVER (ORDER BY HIRE_DATE RANGE BETWEEN CASE LAST_NAME WHEN 'Tucker'"
                " THEN 30 ELSE 100 END PRECEDING AND CURRENT ROW) N, FIRST_VALUE(LAST_NAME) OVER (ORDER BY"
                " HIRE_DATE DESC RANGE CASE LAST_NAME WHEN 'Tucker' THEN 30 ELSE 100 END PRECEDING) F,"
                " MAX(SALARY) OVER (PARTITION BY DEPARTMENT_ID ORDER BY HIRE_DATE RANGE BETWEEN CURRENT ROW AND"
                " NUMTODSINTERVAL(CASE LAST_NAME WHEN 'Russell' THEN 99 ELSE 1 END, 'DAY') FOLLOWING) M"
                " FROM EMPLOYEES WHERE DEPARTMENT_ID = 80 ORDER BY HIRE_DATE",
         .rows = {{"Russell", "1", "Partners", "14000"},
                  {"Partners", "2", "Bernstein", "13500"},
                  {"Tucker", "2", "Tucker", "10000"},
                  {"Bernstein", "3", "Bernstein", "9500"}}},
        {.what = "RANGE over a date in months: the same day of an earlier month",
         .sql = "SELECT LAST_NAME, COUNT(*) OVER (ORDER BY HIRE_DATE RANGE BETWEEN INTERVAL '3' MONTH PRECEDING"
                " AND CURRENT ROW) M3 FROM EMPLOYEES WHERE DEPARTMENT_ID = 80 OR DEPARTMENT_ID IS NULL"
                " ORDER BY HIRE_DATE",
         .rows = {{"Russell", "1"}, {"Partners", "1"}, {"Tucker", "2"}, {"Bernstein", "3"}, {"Grant", "1"}}},
        {.what = "RANGE over a timestamp in hours and days",
         .sql = "SELECT LAST_NAME, COUNT(*) OVER (ORDER BY TO_TIMESTAMP(TO_CHAR(HIRE_DATE, 'YYYY-MM-DD'),"
                " 'YYYY-MM-DD') RANGE BETWEEN INTERVAL '12' HOUR PRECEDING AND INTERVAL '25' DAY FOLLOWING) N"
                " FROM EMPLOYEES WHERE DEPARTMENT_ID = 80 ORDER BY HIRE_DATE",
         .rows = {{"Russell", "1"}, {"Partners", "2"}, {"Tucker", "1"}, {"Bernstein", "1"}}},
        {.what = "an analytic function in ORDER BY, with a row limit and in an inline view",
         .sql = "SELECT LAST_NAME FROM (SELECT LAST_NAME FROM EMPLOYEES ORDER BY RANK() OVER (ORDER BY SALARY DESC),"
                " LAST_NAME FETCH FIRST 3 ROWS ONLY) WHERE ROWNUM <= 2",
         .rows = {{"King"}, {"De Haan"}}},
        {.what = "ORDER BY a count over each partition and a position",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES ORDER BY COUNT(*) OVER (PARTITION BY DEPARTMENT_ID) DESC, 1"
                " FETCH FIRST 2 ROWS ONLY",
         .rows = {{"Baida"}, {"Bernstein"}}},
    };
    runCases(c, cases);
}

TEST_F(Analytic, FramesAndFunctionsOracleRefuses) {
    const std::vector<StatementCase> cases = {
        {.what = "a RANGE offset with two ORDER BY keys",
         .sql = "SELECT COUNT(*) OVER (ORDER BY SALARY, EMPLOYEE_ID RANGE 1 PRECEDING) FROM EMPLOYEES",
         .error = "ORA-30486: invalid window aggregation group in the window clause"},
        {.what = "a frame that starts at the partition's end",
         .sql = "SELECT COUNT(*) OVER (ORDER BY SALARY ROWS BETWEEN UNBOUNDED FOLLOWING AND CURRENT ROW)"
                " FROM EMPLOYEES",
         .error = "ORA-30486: invalid window aggregation group in the window clause"},
        {.what = "a frame that ends before the row it starts at",
         .sql = "SELECT COUNT(*) OVER (ORDER BY SALARY ROWS BETWEEN CURRENT ROW AND 1 PRECEDING) FROM EMPLOYEES",
         .error = "ORA-30486: invalid window aggregation group in the window clause"},
        {.what = "a frame that starts after the row and ends at it",
         .sql = "SELECT COUNT(*) OVER (ORDER BY SALARY RANGE BETWEEN 1 FOLLOWING AND CURRENT ROW) FROM EMPLOYEES",
         .error = "ORA-30486: invalid window aggregation group in the window clause"},
        {.what = "a RANGE offset over a text",
         .sql = "SELECT COUNT(*) OVER (ORDER BY LAST_NAME RANGE 1 PRECEDING) FROM EMPLOYEES",
         .error = "ORA-00902: invalid datatype"},
        {.what = "an interval from a number",
         .sql = "SELECT COUNT(*) OVER (ORDER BY SALARY RANGE INTERVAL '1' DAY PRECEDING) FROM EMPLOYEES",
         .error = "ORA-00932: inconsistent datatypes: expected NUMBER got INTERVAL DAY TO SECOND"},
        {.what = "a month before a day that month has not",
         .sql = "SELECT COUNT(*) OVER (ORDER BY D RANGE INTERVAL '1' MONTH PRECEDING) FROM"
                " (SELECT TO_DATE('31/03/2005', 'DD/MM/YYYY') D FROM DUAL)",
         .error = "ORA-01839: date not valid for month specified"},
        {.what = "a negative offset",
         .sql = "SELECT COUNT(*) OVER (ORDER BY SALARY ROWS BETWEEN -1 PRECEDING AND CURRENT ROW) FROM EMPLOYEES",
         .error = "ORA-01428: argument '-1' is out of range"},
        {.what = "an offset of a row below zero",
         .sql = "SELECT SUM(SALARY) OVER (ORDER BY EMPLOYEE_ID ROWS BETWEEN SALARY - 20000 PRECEDING AND CURRENT ROW)"
                " FROM EMPLOYEES",
         .error = "ORA-01428: argument '-3000' is out of range"},
        {.what = "RATIO_TO_REPORT with an ORDER BY",
         .sql = "SELECT RATIO_TO_REPORT(SALARY) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-30487: ORDER BY not allowed here"},
        {.what = "NTH_VALUE of row 0",
         .sql = "SELECT NTH_VALUE(SALARY, 0) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-01428: argument '0' is out of range"},
        {.what = "IGNORE NULLS on an aggregate",
         .sql = "SELECT SUM(SALARY IGNORE NULLS) OVER () FROM EMPLOYEES",
         .error = "ORA-00907: missing right parenthesis"},
        {.what = "an analytic function inside another",
         .sql = "SELECT FIRST_VALUE(RANK() OVER (ORDER BY SALARY)) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-30483: window  functions are not allowed here"},
        {.what = "FIRST_VALUE without OVER",
         .sql = "SELECT FIRST_VALUE(SALARY) FROM EMPLOYEES",
         .error = "ORA-30484: missing OVER clause for this function"},
        {.what = "NTILE of no buckets",
         .sql = "SELECT NTILE(0) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-01428: argument '0' is out of range"},
        {.what = "NTILE of fewer buckets than none, computed",
         .sql = "SELECT NTILE(1 - 3) OVER (ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-01428: argument '-2' is out of range"},
        {.what = "NTILE of a value that changes within its partition",
         .sql = "SELECT NTILE(SALARY) OVER (PARTITION BY DEPARTMENT_ID ORDER BY SALARY) FROM EMPLOYEES",
         .error = "ORA-30488: argument should be a function of expressions in PARTITION BY"},
        {.what = "a frame for NTILE",
         .sql = "SELECT NTILE(2) OVER (ORDER BY SALARY ROWS UNBOUNDED PRECEDING) FROM EMPLOYEES",
         .error = "ORA-00907: missing right parenthesis"},
    };
    runCases(c, cases);
}

}  // namespace
