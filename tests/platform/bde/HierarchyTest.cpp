/*
** Hierarchical queries as Oracle's SQL Reference shows them on its EMPLOYEES: START WITH and
** CONNECT BY PRIOR, LEVEL, the depth-first order with ORDER SIBLINGS BY, WHERE applied after
** the hierarchy is built, CONNECT BY LEVEL on DUAL, the loop of ORA-01436 and NOCYCLE; the
** values read of the hierarchy (SYS_CONNECT_BY_PATH, CONNECT_BY_ROOT, CONNECT_BY_ISLEAF,
** CONNECT_BY_ISCYCLE); and recursive subquery factoring with its cycles.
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

TEST_F(Hierarchy, PathsRootsAndLeavesAsTheReferenceShowsThem) {
    const std::vector<StatementCase> cases = {
        {.what = "SYS_CONNECT_BY_PATH from the root to each row",
         .sql = "SELECT LPAD(' ', 2*LEVEL-1)||SYS_CONNECT_BY_PATH(last_name, '/') \"Path\" FROM employees"
                " START WITH last_name = 'Raphaely' CONNECT BY PRIOR employee_id = manager_id"
                " ORDER SIBLINGS BY last_name",
         .rows = {{" /Raphaely"}, {"   /Raphaely/Baida"}, {"   /Raphaely/Khoo"}, {"   /Raphaely/Tobias"}}},
        {.what = "PRIOR in the select list and ORDER BY: the parent's value, NULL at the root",
         .sql = "SELECT LAST_NAME, PRIOR LAST_NAME MANAGER, PRIOR SALARY - SALARY GAP FROM EMPLOYEES"
                " START WITH EMPLOYEE_ID = 114 CONNECT BY PRIOR EMPLOYEE_ID = MANAGER_ID"
                " ORDER BY PRIOR SALARY NULLS FIRST, LAST_NAME",
         .rows = {{"Raphaely", "<null>", "<null>"},
                  {"Baida", "Raphaely", "8100"},
                  {"Khoo", "Raphaely", "7900"},
                  {"Tobias", "Raphaely", "8200"}}},
        {.what = "a number in the path, and a NULL as nothing between separators",
         .sql = "SELECT SYS_CONNECT_BY_PATH(department_id, '/') FROM employees START WITH employee_id = 146"
                " CONNECT BY PRIOR employee_id = manager_id",
         .rows = {{"/80"}, {"/80/"}}},
        {.what = "CONNECT_BY_ROOT: each employee under each of the managers above",
         .sql = "SELECT last_name \"Employee\", CONNECT_BY_ROOT last_name \"Manager\", LEVEL-1 \"Pathlen\","
                " SYS_CONNECT_BY_PATH(last_name, '/') \"Path\" FROM employees"
                " WHERE LEVEL > 1 and department_id = 30 CONNECT BY PRIOR employee_id = manager_id"
                " ORDER BY \"Employee\", \"Manager\", \"Pathlen\", \"Path\"",
         .rows = {{"Baida", "King", "2", "/King/Raphaely/Baida"},
                  {"Baida", "Raphaely", "1", "/Raphaely/Baida"},
                  {"Khoo", "King", "2", "/King/Raphaely/Khoo"},
                  {"Khoo", "Raphaely", "1", "/Raphaely/Khoo"},
                  {"Raphaely", "King", "1", "/King/Raphaely"},
                  {"Tobias", "King", "2", "/King/Raphaely/Tobias"},
                  {"Tobias", "Raphaely", "1", "/Raphaely/Tobias"}}},
        {.what = "CONNECT_BY_ROOT grouped by the query around it: each one's salary and those below",
         .sql = "SELECT name, SUM(salary) \"Total_Salary\" FROM (SELECT CONNECT_BY_ROOT last_name as name, Salary"
                " FROM employees WHERE department_id = 30 CONNECT BY PRIOR employee_id = manager_id)"
                " GROUP BY name ORDER BY name, \"Total_Salary\"",
         .rows = {{"Baida", "2900"}, {"Khoo", "3100"}, {"King", "19800"}, {"Raphaely", "19800"}, {"Tobias", "2800"}}},
        {.what = "CONNECT_BY_ROOT grouped in its own block",
         .sql = "SELECT CONNECT_BY_ROOT last_name, COUNT(*) FROM employees START WITH manager_id = 100"
                " CONNECT BY PRIOR employee_id = manager_id GROUP BY CONNECT_BY_ROOT last_name ORDER BY 2 DESC, 1",
         .rows = {{"Raphaely", "4"}, {"Russell", "3"}, {"Partners", "2"}, {"De Haan", "1"}, {"Kochhar", "1"}}},
        {.what = "CONNECT_BY_ISLEAF, CONNECT BY limited to four levels",
         .sql = "SELECT last_name \"Employee\", CONNECT_BY_ISLEAF \"IsLeaf\", LEVEL,"
                " SYS_CONNECT_BY_PATH(last_name, '/') \"Path\" FROM employees"
                " WHERE LEVEL <= 3 AND department_id = 80 START WITH employee_id = 100"
                " CONNECT BY PRIOR employee_id = manager_id AND LEVEL <= 4 ORDER BY \"Employee\", \"IsLeaf\"",
         .rows = {{"Bernstein", "1", "3", "/King/Russell/Bernstein"},
                  {"Partners", "0", "2", "/King/Partners"},
                  {"Russell", "0", "2", "/King/Russell"},
                  {"Tucker", "1", "3", "/King/Russell/Tucker"}}},
        {.what = "a row is a leaf where CONNECT BY's LEVEL stops its children",
         .sql = "SELECT last_name, CONNECT_BY_ISLEAF FROM employees WHERE CONNECT_BY_ISLEAF = 1 OR LEVEL = 1"
                " START WITH employee_id = 100 CONNECT BY PRIOR employee_id = manager_id AND LEVEL <= 2"
                " ORDER SIBLINGS BY last_name",
         .rows = {{"King", "0"},
                  {"De Haan", "1"},
                  {"Kochhar", "1"},
                  {"Partners", "1"},
                  {"Raphaely", "1"},
                  {"Russell", "1"}}},
    };
    runCases(c, cases);
}

TEST_F(Hierarchy, CycleRowsAreMarkedWithNocycle) {
    must(c, "UPDATE EMPLOYEES SET MANAGER_ID = 145 WHERE EMPLOYEE_ID = 100");
    runCases(c, {
                    {.what = "CONNECT_BY_ISCYCLE: Russell has King, his ancestor, as a child",
                     .sql = "SELECT last_name \"Employee\", CONNECT_BY_ISCYCLE \"Cycle\", LEVEL,"
                            " SYS_CONNECT_BY_PATH(last_name, '/') \"Path\" FROM employees"
                            " WHERE level <= 3 AND department_id = 80 START WITH last_name = 'King'"
                            " CONNECT BY NOCYCLE PRIOR employee_id = manager_id AND LEVEL <= 4"
                            " ORDER BY \"Employee\", \"Cycle\", LEVEL, \"Path\"",
                     .rows = {{"Bernstein", "0", "3", "/King/Russell/Bernstein"},
                              {"Partners", "0", "2", "/King/Partners"},
                              {"Russell", "1", "2", "/King/Russell"},
                              {"Tucker", "0", "3", "/King/Russell/Tucker"}}},
                    {.what = "without NOCYCLE",
                     .sql = "SELECT CONNECT_BY_ISCYCLE FROM employees START WITH employee_id = 100"
                            " CONNECT BY PRIOR employee_id = manager_id",
                     .error = "ORA-30930: NOCYCLE keyword is required with CONNECT_BY_ISCYCLE pseudocolumn"},
                });
}

TEST_F(Hierarchy, ValuesOfTheHierarchyOnlyWhereOracleTakesThem) {
    const std::string tree = " FROM employees START WITH employee_id = 101 CONNECT BY PRIOR employee_id = manager_id";
    const std::vector<StatementCase> cases = {
        {.what = "the separator inside a value",
         .sql = "SELECT SYS_CONNECT_BY_PATH(last_name, ' ') FROM employees START WITH employee_id = 100"
                " CONNECT BY PRIOR employee_id = manager_id",
         .error = "ORA-30004: when using SYS_CONNECT_BY_PATH function, cannot have seperator as part of column "
                  "value"},
        {.what = "SYS_CONNECT_BY_PATH without CONNECT BY",
         .sql = "SELECT SYS_CONNECT_BY_PATH(last_name, '/') FROM employees",
         .error = "ORA-30002: SYS_CONNECT_BY_PATH function is not allowed here"},
        {.what = "SYS_CONNECT_BY_PATH in CONNECT BY",
         .sql = "SELECT last_name FROM employees START WITH employee_id = 101"
                " CONNECT BY PRIOR employee_id = manager_id AND SYS_CONNECT_BY_PATH(last_name, '/') IS NOT NULL",
         .error = "ORA-30002: SYS_CONNECT_BY_PATH function is not allowed here"},
        {.what = "CONNECT_BY_ROOT in START WITH",
         .sql = "SELECT last_name FROM employees START WITH CONNECT_BY_ROOT employee_id = 101"
                " CONNECT BY PRIOR employee_id = manager_id",
         .error = "ORA-30007: CONNECT BY ROOT operator is not supported in the START WITH or in the CONNECT BY "
                  "condition"},
        {.what = "CONNECT_BY_ROOT without CONNECT BY",
         .sql = "SELECT CONNECT_BY_ROOT last_name FROM employees",
         .error = "ORA-01788: CONNECT BY clause required in this query block"},
        {.what = "CONNECT_BY_ISLEAF without CONNECT BY",
         .sql = "SELECT CONNECT_BY_ISLEAF FROM employees",
         .error = "ORA-01788: CONNECT BY clause required in this query block"},
        {.what = "CONNECT_BY_ISLEAF in CONNECT BY",
         .sql = "SELECT last_name" + tree + " AND CONNECT_BY_ISLEAF = 0",
         .error = "ORA-00976: Specified pseudocolumn or operator not allowed here."},
    };
    runCases(c, cases);
}

// Recursive subquery factoring, after the SELECT statement's examples in the Reference.
const std::string kReports = "WITH reports (eid, emp_last, mgr_id, reportLevel) AS ("
                             "SELECT employee_id, last_name, manager_id, 0 reportLevel FROM employees"
                             " WHERE employee_id = 114 UNION ALL "
                             "SELECT e.employee_id, e.last_name, e.manager_id, reportLevel+1"
                             " FROM reports r, employees e WHERE r.eid = e.manager_id) ";

TEST_F(Hierarchy, RecursiveWithRunsItsMemberOnTheRowsOfTheLevelBefore) {
    const std::vector<StatementCase> cases = {
        {.what = "the employees under a manager with their level",
         .sql = kReports + "SELECT eid, emp_last, mgr_id, reportLevel FROM reports ORDER BY reportLevel, eid",
         .rows = {{"114", "Raphaely", "100", "0"},
                  {"115", "Khoo", "114", "1"},
                  {"116", "Baida", "114", "1"},
                  {"117", "Tobias", "114", "1"}}},
        {.what = "a path built in the member, through an ANSI join",
         .sql = "WITH emp_path (eid, path) AS (SELECT employee_id, last_name FROM employees WHERE manager_id IS NULL"
                " UNION ALL SELECT e.employee_id, p.path || '/' || e.last_name FROM emp_path p"
                " JOIN employees e ON e.manager_id = p.eid) SELECT path FROM emp_path WHERE eid IN (178, 151)"
                " ORDER BY 1",
         .rows = {{"King/Partners/Grant"}, {"King/Russell/Bernstein"}}},
        {.what = "numbers from DUAL",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION ALL SELECT n + 1 FROM r WHERE n < 5)"
                " SELECT SUM(n), COUNT(*) FROM r",
         .rows = {{"15", "5"}}},
        {.what = "an anchor of two branches",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION SELECT 10 FROM DUAL UNION ALL"
                " SELECT n + 1 FROM r WHERE n < 3 OR n BETWEEN 10 AND 11) SELECT n FROM r ORDER BY n",
         .rows = {{"1"}, {"2"}, {"3"}, {"10"}, {"11"}, {"12"}}},
        {.what = "a text column grows level by level; the query name read by the next one",
         .sql =
             "WITH r (s, n) AS (SELECT CAST('a' AS VARCHAR2(10)), 1 FROM DUAL UNION ALL SELECT s || 'b', n + 1 FROM r WHERE n < 3),"
             " t AS (SELECT s, LENGTH(s) len FROM r) SELECT * FROM t ORDER BY len",
         .rows = {{"a", "1"}, {"ab", "2"}, {"abb", "3"}}},
    };
    runCases(c, cases);
}

TEST_F(Hierarchy, ACycleOfRecursiveWithIsAnErrorUnlessMarked) {
    // King reports to Russell, who reports to King
    must(c, "UPDATE EMPLOYEES SET MANAGER_ID = 145 WHERE EMPLOYEE_ID = 100");
    const std::string org = "WITH org (eid, emp_last, mgr_id) AS (SELECT employee_id, last_name, manager_id"
                            " FROM employees WHERE employee_id = 145 UNION ALL"
                            " SELECT e.employee_id, e.last_name, e.manager_id FROM org r, employees e"
                            " WHERE r.eid = e.manager_id) ";
    const std::string marked = org.substr(0, org.size() - 1) + " CYCLE eid SET is_cycle TO 'Y' DEFAULT 'N' ";
    runCases(c, {
                    {.what = "the row that repeats an ancestor's eid",
                     .sql = org + "SELECT COUNT(*) FROM org",
                     .error = "ORA-32044: cycle detected while executing recursive WITH query"},
                    {.what = "CYCLE marks it and stops there",
                     .sql = marked + "SELECT COUNT(*), SUM(CASE WHEN is_cycle = 'Y' THEN 1 ELSE 0 END) FROM org",
                     .rows = {{"13", "1"}}},
                    {.what = "the mark is a column of the query name",
                     .sql = marked + "SELECT * FROM org WHERE is_cycle = 'Y'",
                     .rows = {{"145", "Russell", "100", "Y"}}},
                    {.what = "a member that never repeats a value it compares",
                     .sql = "WITH r (n, m) AS (SELECT 1, 0 FROM DUAL UNION ALL SELECT n + 1, m FROM r WHERE n < 4)"
                            " SELECT COUNT(*) FROM r",
                     .rows = {{"4"}}},
                });
}

TEST_F(Hierarchy, RecursiveWithIsRefusedAsOracleRefusesIt) {
    const std::vector<StatementCase> cases = {
        {.what = "no column aliases",
         .sql = "WITH r AS (SELECT 1 n FROM DUAL UNION ALL SELECT n + 1 FROM r WHERE n < 3) SELECT * FROM r",
         .error = "ORA-32039: recursive WITH clause must have column alias list"},
        {.what = "UNION",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION SELECT n + 1 FROM r WHERE n < 3) SELECT * FROM r",
         .error = "ORA-32040: recursive WITH clause must use a UNION ALL operation"},
        {.what = "no set operation at all",
         .sql = "WITH r (n) AS (SELECT n FROM r) SELECT * FROM r",
         .error = "ORA-32040: recursive WITH clause must use a UNION ALL operation"},
        {.what = "the query name read twice",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION ALL SELECT a.n + 1 FROM r a, r b WHERE a.n < 3)"
                " SELECT * FROM r",
         .error = "ORA-32042: recursive WITH clause must reference itself directly in one of the UNION ALL branches"},
        {.what = "an aggregate in the member",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION ALL SELECT MAX(n) + 1 FROM r WHERE n < 3) SELECT * FROM r",
         .error = "ORA-32486: unsupported operation in recursive branch of recursive WITH clause"},
        {.what = "a member of more columns",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION ALL SELECT n + 1, n FROM r WHERE n < 3) SELECT * FROM r",
         .error = "ORA-01789: query block has incorrect number of result columns"},
        {.what = "the SEARCH clause",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL UNION ALL SELECT n + 1 FROM r WHERE n < 3)"
                " SEARCH DEPTH FIRST BY n SET o SELECT * FROM r",
         .error = "ORA-03001: unimplemented feature"},
        {.what = "CYCLE on a query name that does not read itself",
         .sql = "WITH r (n) AS (SELECT 1 FROM DUAL) CYCLE n SET c TO 'Y' DEFAULT 'N' SELECT * FROM r",
         .error = "ORA-32480: SEARCH and CYCLE clauses can only be specified for recursive WITH clause elements"},
    };
    runCases(c, cases);
}

}  // namespace
