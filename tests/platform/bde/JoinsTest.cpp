/*
** What a query block reads and how many rows it keeps: ANSI joins, subquery factoring (WITH),
** ROWNUM, and where NEXTVAL and CURRVAL may stand. The cases follow the SQL Reference's examples
** on a few rows of its sample schema (departments, employees, locations), written as there.
*/
#include "BdeFixture.h"

using namespace bdetest;

namespace {

class Joins : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        for (const char* sql : {
                 "CREATE TABLE TAVRO.LOCATIONS (LOCATION_ID NUMBER(4) PRIMARY KEY, CITY VARCHAR2(30))",
                 "CREATE TABLE TAVRO.DEPARTMENTS (DEPARTMENT_ID NUMBER(4) PRIMARY KEY, DEPARTMENT_NAME VARCHAR2(30),"
                 " LOCATION_ID NUMBER(4))",
                 "CREATE TABLE TAVRO.EMPLOYEES (EMPLOYEE_ID NUMBER(6) PRIMARY KEY, LAST_NAME VARCHAR2(25),"
                 " SALARY NUMBER(8,2), DEPARTMENT_ID NUMBER(4))",
                 "CREATE SEQUENCE TAVRO.SQ_DOC", "INSERT INTO LOCATIONS VALUES (1700, 'Seattle')",
                 "INSERT INTO LOCATIONS VALUES (1800, 'Toronto')", "INSERT INTO LOCATIONS VALUES (2400, 'London')",
                 "INSERT INTO LOCATIONS VALUES (2500, 'Oxford')",
                 "INSERT INTO DEPARTMENTS VALUES (10, 'Administration', 1700)",
                 "INSERT INTO DEPARTMENTS VALUES (20, 'Marketing', 1800)",
                 "INSERT INTO DEPARTMENTS VALUES (30, 'Purchasing', 1700)",
                 "INSERT INTO DEPARTMENTS VALUES (40, 'Human Resources', 2400)",
                 "INSERT INTO EMPLOYEES VALUES (200, 'Whalen', 4400, 10)",
                 "INSERT INTO EMPLOYEES VALUES (201, 'Hartstein', 13000, 20)",
                 "INSERT INTO EMPLOYEES VALUES (202, 'Fay', 6000, 20)",
                 "INSERT INTO EMPLOYEES VALUES (114, 'Raphaely', 11000, 30)",
                 "INSERT INTO EMPLOYEES VALUES (115, 'Khoo', 3100, 30)",
                 "INSERT INTO EMPLOYEES VALUES (178, 'Grant', 7000, NULL)",  // in no department
             })
            must(c, sql);
        bde_commit(c);
    }
};

const char* kNull = "<null>";

TEST_F(Joins, AnsiJoinsGiveTheRowsOfTheirOracleForms) {
    runCases(
        c,
        {
            {"JOIN ... ON",
             "SELECT e.last_name, d.department_name FROM employees e JOIN departments d"
             " ON (e.department_id = d.department_id) ORDER BY e.last_name",
             {},
             {},
             {{"Fay", "Marketing"},
              {"Hartstein", "Marketing"},
              {"Khoo", "Purchasing"},
              {"Raphaely", "Purchasing"},
              {"Whalen", "Administration"}}},
            {"INNER JOIN with a further condition in ON and a WHERE",
             "SELECT e.last_name FROM employees e INNER JOIN departments d ON e.department_id = d.department_id"
             " AND d.location_id = 1700 WHERE e.salary > 4000 ORDER BY 1",
             {},
             {},
             {{"Raphaely"}, {"Whalen"}}},
            {"LEFT OUTER JOIN keeps the department without employees",
             "SELECT d.department_id, e.last_name FROM departments d LEFT OUTER JOIN employees e"
             " ON d.department_id = e.department_id ORDER BY d.department_id, e.last_name",
             {},
             {},
             {{"10", "Whalen"}, {"20", "Fay"}, {"20", "Hartstein"}, {"30", "Khoo"}, {"30", "Raphaely"}, {"40", kNull}}},
            {"RIGHT OUTER JOIN keeps the employee without a department",
             "SELECT d.department_id, e.last_name FROM departments d RIGHT OUTER JOIN employees e"
             " ON d.department_id = e.department_id ORDER BY d.department_id, e.last_name",
             {},
             {},
             {{"10", "Whalen"},
              {"20", "Fay"},
              {"20", "Hartstein"},
              {"30", "Khoo"},
              {"30", "Raphaely"},
              {kNull, "Grant"}}},
            {"FULL OUTER JOIN ... USING: the column merged from both sides",
             "SELECT department_id AS d_e_dept_id, e.last_name FROM departments d FULL OUTER JOIN employees e"
             " USING (department_id) ORDER BY department_id, e.last_name",
             {},
             {},
             {{"10", "Whalen"},
              {"20", "Fay"},
              {"20", "Hartstein"},
              {"30", "Khoo"},
              {"30", "Raphaely"},
              {"40", kNull},
              {kNull, "Grant"}}},
            {"CROSS JOIN", "SELECT COUNT(*) FROM departments CROSS JOIN locations", {}, {}, {{"16"}}},
            {"a chain of joins",
             "SELECT e.last_name, d.department_name, l.city FROM employees e JOIN departments d"
             " ON d.department_id = e.department_id JOIN locations l ON l.location_id = d.location_id"
             " WHERE l.city = 'Toronto' ORDER BY 1",
             {},
             {},
             {{"Fay", "Marketing", "Toronto"}, {"Hartstein", "Marketing", "Toronto"}}},
            {"a chain of outer joins",
             "SELECT l.city, d.department_name, e.last_name FROM locations l LEFT JOIN departments d"
             " ON d.location_id = l.location_id LEFT JOIN employees e ON e.department_id = d.department_id"
             " WHERE l.location_id >= 2400 ORDER BY 1",
             {},
             {},
             {{"London", "Human Resources", kNull}, {"Oxford", kNull, kNull}}},
            {"a chain of USING joins",
             "SELECT location_id, department_id, last_name FROM locations JOIN departments USING (location_id)"
             " JOIN employees USING (department_id) WHERE location_id = 1800 ORDER BY last_name",
             {},
             {},
             {{"1800", "20", "Fay"}, {"1800", "20", "Hartstein"}}},
            {"a join in a subquery",
             "SELECT d.department_name FROM departments d WHERE d.department_id IN (SELECT e.department_id"
             " FROM employees e LEFT JOIN departments x ON x.department_id = e.department_id"
             " WHERE e.salary > 10000) ORDER BY 1",
             {},
             {},
             {{"Marketing"}, {"Purchasing"}}},
            {"a join in an inline view",
             "SELECT v.city, v.n FROM (SELECT l.city, COUNT(d.department_id) n FROM locations l LEFT JOIN"
             " departments d ON d.location_id = l.location_id GROUP BY l.city) v ORDER BY v.city",
             {},
             {},
             {{"London", "1"}, {"Oxford", "0"}, {"Seattle", "2"}, {"Toronto", "1"}}},
            {"a join after a comma joins only its own items",
             "SELECT COUNT(*) FROM locations l, departments d RIGHT JOIN employees e"
             " ON e.department_id = d.department_id",
             {},
             {},
             {{"24"}}},
            {"a bracketed join",
             "SELECT COUNT(*) FROM (departments d JOIN locations l ON l.location_id = d.location_id)"
             " JOIN employees e ON e.department_id = d.department_id",
             {},
             {},
             {{"5"}}},
            {"a bracketed join joined as one item",
             "SELECT d.department_id, e.last_name FROM departments d LEFT JOIN (employees e JOIN departments x"
             " ON x.department_id = e.department_id AND x.location_id = 1800) ON e.department_id = d.department_id"
             " ORDER BY 1, 2",
             {},
             {},
             {{"10", kNull}, {"20", "Fay"}, {"20", "Hartstein"}, {"30", kNull}, {"40", kNull}}},
            {"USING a column of a bracketed join",
             "SELECT department_id, city FROM employees JOIN (departments JOIN locations USING (location_id))"
             " USING (department_id) WHERE last_name = 'Fay'",
             {},
             {},
             {{"20", "Toronto"}}},
            {"the old outer join form stays",
             "SELECT COUNT(*) FROM departments d, employees e WHERE d.department_id = e.department_id(+)",
             {},
             {},
             {{"6"}}},
        });
}

TEST_F(Joins, SelectStarOfAUsingJoinListsItsColumnOnceAndFirst) {
    Result r = q("SELECT * FROM locations JOIN departments USING (location_id) WHERE department_id = 20");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.columns, (std::vector<std::string>{"LOCATION_ID", "CITY", "DEPARTMENT_ID", "DEPARTMENT_NAME"}));
    EXPECT_EQ(r.rows, (Rows{{"1800", "Toronto", "20", "Marketing"}}));
}

TEST_F(Joins, JoinErrorsComeBackInOraclesForm) {
    runCases(c, {
                    {.what = "a USING column qualified",
                     .sql = "SELECT d.location_id FROM locations JOIN departments d USING (location_id)",
                     .error = "ORA-25154: column part of USING clause cannot have qualifier"},
                    {.what = "(+) in an ON condition",
                     .sql = "SELECT COUNT(*) FROM departments d JOIN employees e"
                            " ON d.department_id = e.department_id(+)",
                     .error = "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
                    {.what = "(+) in the WHERE of a block with ANSI joins",
                     .sql = "SELECT COUNT(*) FROM departments d JOIN locations l ON l.location_id = d.location_id,"
                            " employees e WHERE e.department_id(+) = d.department_id",
                     .error = "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
                    {.what = "ON names an item outside its join",
                     .sql = "SELECT COUNT(*) FROM locations l, departments d JOIN employees e"
                            " ON e.department_id = d.department_id AND l.location_id = d.location_id",
                     .error = "ORA-00904: \"L\".\"LOCATION_ID\": invalid identifier"},
                    {.what = "ON inside brackets names an item outside them",
                     .sql = "SELECT COUNT(*) FROM departments d JOIN (employees e JOIN locations l"
                            " ON l.location_id = d.location_id) ON e.department_id = d.department_id",
                     .error = "ORA-00904: \"D\".\"LOCATION_ID\": invalid identifier"},
                    {.what = "JOIN without ON",
                     .sql = "SELECT * FROM departments JOIN employees",
                     .error = "ORA-00905: missing keyword"},
                    {.what = "USING a column one side lacks",
                     .sql = "SELECT * FROM departments JOIN employees USING (location_id)",
                     .error = "ORA-00904: \"LOCATION_ID\": invalid identifier"},
                    {.what = "a column of both sides of an ON join",
                     .sql = "SELECT location_id FROM departments d JOIN locations l ON l.location_id = d.location_id",
                     .error = "ORA-00918: column ambiguously defined"},
                });
}

TEST_F(Joins, WithClausesNameSubqueriesForTheQueryAndItsSubqueries) {
    must(c, "INSERT INTO TAVRO.TAVRO_SESSION (NAME) WITH n AS (SELECT last_name FROM employees"
            " WHERE department_id = 20) SELECT last_name FROM n");
    runCases(
        c,
        {
            {"the SQL Reference's dept_costs example",
             "WITH dept_costs AS (SELECT department_name, SUM(salary) dept_total FROM employees e, departments d"
             " WHERE e.department_id = d.department_id GROUP BY department_name),"
             " avg_cost AS (SELECT SUM(dept_total)/COUNT(*) avg FROM dept_costs)"
             " SELECT * FROM dept_costs WHERE dept_total > (SELECT avg FROM avg_cost) ORDER BY department_name",
             {},
             {},
             {{"Marketing", "19000"}, {"Purchasing", "14100"}}},
            {"inside an IN subquery",
             "SELECT last_name FROM employees WHERE department_id IN (WITH d AS (SELECT department_id"
             " FROM departments WHERE location_id = 1800) SELECT department_id FROM d) ORDER BY 1",
             {},
             {},
             {{"Fay"}, {"Hartstein"}}},
            {"inside an inline view",
             "SELECT COUNT(*) FROM (WITH e AS (SELECT * FROM employees WHERE salary > 5000) SELECT * FROM e)",
             {},
             {},
             {{"4"}}},
            {"with column aliases",
             "WITH t (a, b) AS (SELECT department_id, department_name FROM departments WHERE department_id = 10)"
             " SELECT b, a FROM t",
             {},
             {},
             {{"Administration", "10"}}},
            {"a query name hides a table of that name",
             "WITH employees AS (SELECT * FROM departments WHERE department_id = 40)"
             " SELECT department_name FROM employees",
             {},
             {},
             {{"Human Resources"}}},
            {"an ordered query name read by the next one keeps its order",
             "WITH by_salary AS (SELECT last_name, salary FROM employees ORDER BY salary DESC),"
             " firsts AS (SELECT * FROM by_salary WHERE ROWNUM <= 2) SELECT last_name FROM firsts",
             {},
             {},
             {{"Hartstein"}, {"Raphaely"}}},
            {"before a set operation",
             "WITH a AS (SELECT 1 n FROM DUAL), b AS (SELECT 2 n FROM DUAL)"
             " SELECT n FROM a UNION ALL SELECT n FROM b ORDER BY 1",
             {},
             {},
             {{"1"}, {"2"}}},
            {"in INSERT ... SELECT",
             "SELECT NAME FROM TAVRO.TAVRO_SESSION ORDER BY 1",
             {},
             {},
             {{"Fay"}, {"Hartstein"}}},
            {.what = "column aliases of the wrong number",
             .sql = "WITH t (a) AS (SELECT 1, 2 FROM DUAL) SELECT * FROM t",
             .error = "ORA-32038: number of WITH clause column names does not match number of elements in select-list"},
            {.what = "a query name outside its query",
             .sql = "SELECT * FROM (WITH q AS (SELECT 1 x FROM DUAL) SELECT * FROM q) v, q",
             .error = "ORA-00942: table or view does not exist"},
        });
}

TEST_F(Joins, RownumNumbersRowsAsTheyPassTheWhereClause) {
    const char* byId = "(SELECT last_name, employee_id FROM employees ORDER BY employee_id)";
    const char* byIdDept = "(SELECT last_name, department_id FROM employees ORDER BY employee_id)";
    auto count = [](const char* what, const std::string& where, const char* n, std::vector<Param> p = {}) {
        return StatementCase{what, "SELECT COUNT(*) FROM employees WHERE " + where, p, {}, {{n}}};
    };
    runCases(
        c, {
               count("ROWNUM < n", "ROWNUM < 4", "3"),
               count("ROWNUM > 1 is never true", "ROWNUM > 1", "0"),
               count("ROWNUM = 1", "ROWNUM = 1", "1"),
               count("ROWNUM = 2 is never true", "ROWNUM = 2", "0"),
               count("ROWNUM >= 1", "ROWNUM >= 1", "6"),
               count("ROWNUM <> 3", "ROWNUM <> 3", "2"),
               count("ROWNUM BETWEEN 1 AND 2", "ROWNUM BETWEEN 1 AND 2", "2"),
               count("ROWNUM BETWEEN 2 AND 3", "ROWNUM BETWEEN 2 AND 3", "0"),
               count("the number on the right", "1 >= ROWNUM", "1"),
               count("ROWNUM <= 2.5", "ROWNUM <= 2.5", "2"),
               count("ROWNUM < 2.5", "ROWNUM < 2.5", "2"),
               count("with the other conditions", "salary > 5000 AND ROWNUM <= 3 AND department_id IS NOT NULL", "3"),
               count("ROWNUM <= :n", "ROWNUM <= :n", "2", {{"n", 2.0}}),
               count("ROWNUM < :n", "ROWNUM < :n", "2", {{"n", 3.0}}),
               count("ROWNUM > :n", "ROWNUM > :n", "6", {{"n", 0.0}}),
               count("ROWNUM <= NULL", "ROWNUM <= :n", "0", {{"n", std::monostate{}}}),
               count("two conditions", "ROWNUM <= :n AND ROWNUM < 3", "2", {{"n", 4.0}}),
               count("in brackets, as a filter window's criterion", "(department_id = 30 AND (ROWNUM <= 1)) AND 1 = 1",
                     "1"),
               {"the top n of an ordered inline view",
                "SELECT last_name, salary FROM (SELECT last_name, salary FROM employees ORDER BY salary DESC)"
                " WHERE ROWNUM <= 3",
                {},
                {},
                {{"Hartstein", "13000"}, {"Raphaely", "11000"}, {"Grant", "7000"}}},
               {"the top :n of an inline view ordered with NULLs first",
                "SELECT last_name FROM (SELECT last_name FROM employees ORDER BY department_id DESC, last_name)"
                " WHERE ROWNUM <= :n",
                {{"n", 3.0}},
                {},
                {{"Grant"}, {"Khoo"}, {"Raphaely"}}},
               {"numbered before the ORDER BY of the same query",
                std::string("SELECT ROWNUM, last_name FROM ") + byId + " ORDER BY last_name",
                {},
                {},
                {{"6", "Fay"}, {"3", "Grant"}, {"5", "Hartstein"}, {"2", "Khoo"}, {"1", "Raphaely"}, {"4", "Whalen"}}},
               {"the first rows taken, then sorted",
                std::string("SELECT last_name FROM ") + byId + " WHERE ROWNUM <= 3 ORDER BY last_name",
                {},
                {},
                {{"Grant"}, {"Khoo"}, {"Raphaely"}}},
               {"ORDER BY ROWNUM",
                "SELECT last_name FROM (SELECT last_name FROM employees ORDER BY last_name) WHERE ROWNUM <= 3"
                " ORDER BY ROWNUM DESC",
                {},
                {},
                {{"Hartstein"}, {"Grant"}, {"Fay"}}},
               {"a page of rows",
                "SELECT last_name FROM (SELECT a.*, ROWNUM rn FROM (SELECT last_name FROM employees"
                " ORDER BY last_name) a WHERE ROWNUM <= 4) WHERE rn > 2",
                {},
                {},
                {{"Hartstein"}, {"Khoo"}}},
               {"aggregates over the first rows",
                "SELECT COUNT(*), MAX(salary) FROM (SELECT salary FROM employees ORDER BY salary) WHERE ROWNUM <= 2",
                {},
                {},
                {{"2", "4400"}}},
               {"DISTINCT over the first rows",
                std::string("SELECT DISTINCT department_id FROM (SELECT department_id, employee_id FROM employees"
                            " ORDER BY employee_id) WHERE ROWNUM <= 2"),
                {},
                {},
                {{"30"}}},
               {"ROWNUM = 1 in a correlated subquery",
                "SELECT d.department_name, (SELECT e.last_name FROM employees e WHERE e.department_id = d.department_id"
                " AND ROWNUM = 1) FROM departments d WHERE d.department_id IN (10, 40) ORDER BY 1",
                {},
                {},
                {{"Administration", "Whalen"}, {"Human Resources", kNull}}},
               {"in each branch of a set operation",
                "SELECT COUNT(*) FROM (SELECT last_name FROM employees WHERE ROWNUM = 1 UNION ALL"
                " SELECT last_name FROM employees WHERE ROWNUM <= 2)",
                {},
                {},
                {{"3"}}},
               {"over a join",
                "SELECT COUNT(*) FROM employees e JOIN departments d ON d.department_id = e.department_id"
                " WHERE ROWNUM <= 3",
                {},
                {},
                {{"3"}}},
               {"a condition on ROWNUM and the row: each row offered the number after the last one kept",
                std::string("SELECT ROWNUM, last_name FROM ") + byIdDept + " WHERE ROWNUM <= 1 OR department_id = 20",
                {},
                {},
                {{"1", "Raphaely"}, {"2", "Hartstein"}, {"3", "Fay"}}},
               {"ROWNUM > 1 true once a row was kept",
                std::string("SELECT ROWNUM, last_name FROM ") + byIdDept + " WHERE ROWNUM > 1 OR department_id = 20",
                {},
                {},
                {{"1", "Hartstein"}, {"2", "Fay"}}},
               {"and a limit besides",
                std::string("SELECT last_name FROM ") + byIdDept +
                    " WHERE (ROWNUM > 1 OR department_id = 20) AND ROWNUM <= 1",
                {},
                {},
                {{"Hartstein"}}},
               count("ROWNUM IN a list stops at the first number missing", "ROWNUM IN (1, 2, 4)", "2"),
               count("a function of ROWNUM", "MOD(ROWNUM, 2) = 1", "1"),
               {"ROWID beside ROWNUM",
                "SELECT d.department_name FROM departments d, (SELECT ROWID r, ROWNUM n FROM departments"
                " WHERE department_id = 20) x WHERE d.ROWID = x.r AND x.n = 1",
                {},
                {},
                {{"Marketing"}}},
               {"grouped after the first rows are taken",
                std::string("SELECT department_id, COUNT(*) FROM (SELECT department_id, employee_id FROM employees"
                            " ORDER BY employee_id) WHERE ROWNUM <= 4 GROUP BY department_id ORDER BY 1"),
                {},
                {},
                {{"10", "1"}, {"30", "2"}, {kNull, "1"}}},
               {"in an expression",
                std::string("SELECT ROWNUM * 10 FROM ") + byId + " WHERE ROWNUM <= 2",
                {},
                {},
                {{"10"}, {"20"}}},
           });
}

TEST_F(Joins, RownumInUpdateAndDelete) {
    Result r = q("UPDATE employees SET salary = salary + 1 WHERE department_id IS NOT NULL AND ROWNUM <= 2");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.affected, 2);
    r = q("DELETE FROM employees WHERE department_id = 30 AND ROWNUM = 1");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.affected, 1);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM employees WHERE department_id = 30"), "1");
    EXPECT_EQ(q("DELETE FROM employees WHERE ROWNUM > 1").affected, 0);
    r = q("UPDATE employees SET salary = ROWNUM WHERE ROWNUM > 1 OR last_name = 'Fay'");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.affected, 3);  // from Fay on, in the order of the rows: ROWNUM > 1 once Fay was kept
    EXPECT_EQ(q("SELECT last_name, salary FROM employees WHERE salary < 10 ORDER BY 2").rows,
              (Rows{{"Fay", "1"}, {"Khoo", "2"}, {"Grant", "3"}}));
    // the SQL Reference's example: each row numbered as it is updated
    must(c, "UPDATE employees SET employee_id = ROWNUM");
    EXPECT_EQ(q("SELECT COUNT(*), MIN(employee_id), MAX(employee_id), SUM(employee_id) FROM employees").rows,
              (Rows{{"5", "1", "5", "15"}}));
}

TEST_F(Joins, SequenceValuesOnlyWhereOracleAllowsThem) {
    const std::string refused = "ORA-02287: sequence number not allowed here";
    std::vector<StatementCase> cases;
    for (const auto& [what, sql] : std::vector<std::pair<const char*, const char*>>{
             {"in WHERE", "SELECT * FROM departments WHERE department_id = SQ_DOC.NEXTVAL"},
             {"CURRVAL in WHERE", "SELECT 1 FROM DUAL WHERE SQ_DOC.CURRVAL > 0"},
             {"in a scalar subquery", "SELECT (SELECT SQ_DOC.NEXTVAL FROM DUAL) FROM DUAL"},
             {"in an inline view", "SELECT * FROM (SELECT SQ_DOC.NEXTVAL n FROM DUAL)"},
             {"in an IN subquery", "SELECT 1 FROM DUAL WHERE 1 IN (SELECT SQ_DOC.NEXTVAL FROM DUAL)"},
             {"with DISTINCT", "SELECT DISTINCT SQ_DOC.NEXTVAL FROM DUAL"},
             {"with GROUP BY", "SELECT SQ_DOC.NEXTVAL FROM employees GROUP BY department_id"},
             {"with ORDER BY", "SELECT SQ_DOC.NEXTVAL FROM employees ORDER BY last_name"},
             {"in ORDER BY", "SELECT last_name FROM employees ORDER BY SQ_DOC.NEXTVAL"},
             {"with UNION", "SELECT SQ_DOC.NEXTVAL FROM DUAL UNION SELECT 1 FROM DUAL"},
             {"in a subquery of UPDATE", "UPDATE departments SET location_id = (SELECT SQ_DOC.NEXTVAL FROM DUAL)"},
             {"in the WHERE of UPDATE", "UPDATE departments SET location_id = 1 WHERE department_id = SQ_DOC.NEXTVAL"},
             {"in the WHERE of DELETE", "DELETE FROM departments WHERE department_id = SQ_DOC.NEXTVAL"},
             {"in a view", "CREATE VIEW TAVRO.V_SEQ AS SELECT SQ_DOC.NEXTVAL n FROM DUAL"},
             {"in a WITH query name", "WITH s AS (SELECT SQ_DOC.NEXTVAL n FROM DUAL) SELECT n FROM s"},
             {"in a filter window's criterion",
              "SELECT * FROM ( SELECT * FROM TAVRO.DEPARTMENTS) X where (X.DEPARTMENT_ID = TAVRO.SQ_DOC.NEXTVAL)"
              " and 1 = 0"},
         })
        cases.push_back({.what = what, .sql = sql, .error = refused});
    runCases(c, cases);
    // none of them moved the sequence; the places Oracle allows take values in turn
    runCases(
        c, {
               {"a top-level select list", "SELECT SQ_DOC.NEXTVAL FROM DUAL", {}, {}, {{"1"}}},
               {"CURRVAL", "SELECT SQ_DOC.CURRVAL + 0 FROM DUAL", {}, {}, {{"1"}}},
               {"the select list of INSERT ... SELECT",
                "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) SELECT 'a', SQ_DOC.NEXTVAL FROM DUAL"},
               {"the VALUES of INSERT", "INSERT INTO TAVRO.TAVRO_SESSION (NAME, N_VALUE) VALUES ('b', SQ_DOC.NEXTVAL)"},
               {"the SET of UPDATE", "UPDATE TAVRO.TAVRO_SESSION SET N_VALUE = SQ_DOC.NEXTVAL * 10 WHERE NAME = 'b'"},
               {"what they gave",
                "SELECT NAME, N_VALUE FROM TAVRO.TAVRO_SESSION ORDER BY 1",
                {},
                {},
                {{"a", "2"}, {"b", "40"}}},
           });
}

}  // namespace
