/*
** Hierarchical queries as Oracle's SQL Reference shows them on its EMPLOYEES: START WITH and
** CONNECT BY PRIOR, LEVEL, the depth-first order with ORDER SIBLINGS BY, WHERE applied after
** the hierarchy is built, CONNECT BY LEVEL on DUAL, the loop of ORA-01436 and NOCYCLE.
*/
#include "Employees.h"

using namespace bdetest;

namespace {

class Hierarchy : public EmployeesTest {};

const std::string kTree = " FROM EMPLOYEES START WITH EMPLOYEE_ID = 100 CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID";

TEST_F(Hierarchy, RowsComeDepthFirstWithTheirLevel) {
    const std::vector<StatementCase> cases = {
        {.what = "each row after its parent, siblings in ORDER SIBLINGS BY's order",
         .sql = "SELECT LAST_NAME, EMPLOYEE_ID, MANAGER_ID, LEVEL" + kTree + " ORDER SIBLINGS BY LAST_NAME",
         .rows = {{"King", "100", "<null>", "1"},
                  {"De Haan", "102", "100", "2"},
                  {"Kochhar", "101", "100", "2"},
                  {"Partners", "146", "100", "2"},
                  {"Grant", "178", "146", "3"},
                  {"Raphaely", "114", "100", "2"},
                  {"Baida", "116", "114", "3"},
                  {"Khoo", "115", "114", "3"},
                  {"Tobias", "117", "114", "3"},
                  {"Russell", "145", "100", "2"},
                  {"Bernstein", "151", "145", "3"},
                  {"Tucker", "150", "145", "3"}}},
        {.what = "WHERE filters the rows afterwards: children of a row it drops stay",
         .sql = "SELECT LAST_NAME, LEVEL" + kTree.substr(0, kTree.find(" START")) + " WHERE SALARY < 10000" +
                kTree.substr(kTree.find(" START")) + " ORDER SIBLINGS BY LAST_NAME DESC",
         .rows = {{"Bernstein", "3"}, {"Tobias", "3"}, {"Khoo", "3"}, {"Baida", "3"}, {"Grant", "3"}}},
        {.what = "LEVEL in WHERE",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES WHERE LEVEL = 2 START WITH MANAGER_ID IS NULL"
                " CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID ORDER SIBLINGS BY EMPLOYEE_ID",
         .rows = {{"Kochhar"}, {"De Haan"}, {"Raphaely"}, {"Russell"}, {"Partners"}}},
        {.what = "CONNECT BY before START WITH, PRIOR on the right, over an inline view",
         .sql = "SELECT LAST_NAME, LEVEL FROM (SELECT * FROM EMPLOYEES WHERE DEPARTMENT_ID = 30)"
                " CONNECT BY MANAGER_ID = PRIOR EMPLOYEE_ID START WITH JOB_ID = 'PU_MAN' ORDER SIBLINGS BY SALARY",
         .rows = {{"Raphaely", "1"}, {"Tobias", "2"}, {"Baida", "2"}, {"Khoo", "2"}}},
        {.what = "without START WITH every row is a root; WHERE comes after",
         .sql = "SELECT LAST_NAME, LEVEL FROM EMPLOYEES WHERE DEPARTMENT_ID = 30"
                " CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID ORDER BY LEVEL, LAST_NAME",
         .rows = {{"Baida", "1"},
                  {"Khoo", "1"},
                  {"Raphaely", "1"},
                  {"Tobias", "1"},
                  {"Baida", "2"},
                  {"Khoo", "2"},
                  {"Raphaely", "2"},
                  {"Tobias", "2"},
                  {"Baida", "3"},
                  {"Khoo", "3"},
                  {"Tobias", "3"}}},
        {.what = "aggregates over a hierarchy",
         .sql = "SELECT COUNT(*), MAX(LEVEL) FROM EMPLOYEES START WITH MANAGER_ID IS NULL"
                " CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID",
         .rows = {{"12", "3"}}},
        {.what = "the order is kept by the query around it",
         .sql = "SELECT * FROM (SELECT LAST_NAME FROM EMPLOYEES START WITH EMPLOYEE_ID = 114"
                " CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID ORDER SIBLINGS BY LAST_NAME DESC)",
         .rows = {{"Raphaely"}, {"Tobias"}, {"Khoo"}, {"Baida"}}},
        {.what = "CONNECT BY LEVEL makes rows from DUAL",
         .sql = "SELECT LEVEL, TO_CHAR(TO_DATE('30/12/2023', 'DD/MM/YYYY') + LEVEL - 1, 'DD/MM/YYYY') FROM DUAL"
                " CONNECT BY LEVEL <= 4",
         .rows = {{"1", "30/12/2023"}, {"2", "31/12/2023"}, {"3", "01/01/2024"}, {"4", "02/01/2024"}}},
        {.what = "a hierarchy as a branch of UNION ALL",
         .sql =
             "(SELECT LAST_NAME FROM EMPLOYEES START WITH EMPLOYEE_ID = 145 CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID"
             " ORDER SIBLINGS BY LAST_NAME) UNION ALL SELECT 'end' FROM DUAL",
         .rows = {{"Russell"}, {"Bernstein"}, {"Tucker"}, {"end"}}},
        {.what = "many levels from DUAL",
         .sql = "SELECT COUNT(*), SUM(LEVEL) FROM DUAL CONNECT BY LEVEL <= 5000",
         .rows = {{"5000", "12502500"}}},
    };
    runCases(c, cases);
}

TEST_F(Hierarchy, ALoopIsAnErrorUnlessNocycle) {
    // King reports to Russell, who reports to King
    must(c, "UPDATE EMPLOYEES SET MANAGER_ID = 145 WHERE EMPLOYEE_ID = 100");
    const std::vector<StatementCase> cases = {
        {.what = "the loop",
         .sql = "SELECT LAST_NAME, LEVEL" + kTree,
         .error = "ORA-01436: CONNECT BY loop in user data"},
        {.what = "NOCYCLE leaves out the row that closes it",
         .sql = "SELECT COUNT(*), MAX(LEVEL) FROM EMPLOYEES START WITH EMPLOYEE_ID = 100"
                " CONNECT BY NOCYCLE PRIOR EMPLOYEE_ID = MANAGER_ID",
         .rows = {{"12", "3"}}},
        {.what = "a loop that the query does not reach",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES START WITH EMPLOYEE_ID = 114 CONNECT BY PRIOR EMPLOYEE_ID ="
                " MANAGER_ID ORDER SIBLINGS BY LAST_NAME",
         .rows = {{"Raphaely"}, {"Baida"}, {"Khoo"}, {"Tobias"}}},
    };
    runCases(c, cases);
}

TEST_F(Hierarchy, PseudoColumnsAndClausesOnlyWithConnectBy) {
    const std::vector<StatementCase> cases = {
        {.what = "LEVEL",
         .sql = "SELECT LEVEL FROM DUAL",
         .error = "ORA-01788: CONNECT BY clause required in this query block"},
        {.what = "PRIOR",
         .sql = "SELECT PRIOR LAST_NAME FROM EMPLOYEES",
         .error = "ORA-00976: Specified pseudocolumn or operator not allowed here."},
        {.what = "PRIOR in START WITH",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES START WITH PRIOR EMPLOYEE_ID = 100"
                " CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID",
         .error = "ORA-00976: Specified pseudocolumn or operator not allowed here."},
        {.what = "ORDER SIBLINGS BY",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES ORDER SIBLINGS BY LAST_NAME",
         .error = "ORA-30929: ORDER SIBLINGS BY clause not allowed here"},
        {.what = "START WITH alone",
         .sql = "SELECT LAST_NAME FROM EMPLOYEES START WITH EMPLOYEE_ID = 100",
         .error = "ORA-00905: missing keyword"},
    };
    runCases(c, cases);
}

}  // namespace
