/*
** Analytic functions as Oracle's SQL Reference shows them: ranking with ties, LAG and LEAD with
** offset and default, aggregates over partitions, the default window (RANGE up to the current
** row and its peers), explicit frames, Oracle's NULL order in the window's ORDER BY, and the
** places where analytic functions are refused.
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

}  // namespace
