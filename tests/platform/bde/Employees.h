/*
** Employees: a small EMPLOYEES table after the one of Oracle's SQL Reference examples (a
** president, two departments under managers, salaries with ties, commissions with NULLs), for
** the tests of analytic functions and hierarchical queries.
*/
#ifndef TAVRO_TESTS_PLATFORM_BDE_EMPLOYEES_H
#define TAVRO_TESTS_PLATFORM_BDE_EMPLOYEES_H

#include "BdeFixture.h"

namespace bdetest {

class EmployeesTest : public SchemaTest {
protected:
    void SetUp() override {
        SchemaTest::SetUp();
        must(c, "CREATE TABLE TAVRO.EMPLOYEES (EMPLOYEE_ID NUMBER(6) PRIMARY KEY, LAST_NAME VARCHAR2(25),"
                " DEPARTMENT_ID NUMBER(4), MANAGER_ID NUMBER(6), JOB_ID VARCHAR2(10), SALARY NUMBER(8,2),"
                " COMMISSION_PCT NUMBER(2,2), HIRE_DATE DATE)");
        const char* rows[] = {
            "100, 'King', 90, NULL, 'AD_PRES', 24000, NULL, '17/06/2003'",
            "101, 'Kochhar', 90, 100, 'AD_VP', 17000, NULL, '21/09/2005'",
            "102, 'De Haan', 90, 100, 'AD_VP', 17000, NULL, '13/01/2001'",
            "114, 'Raphaely', 30, 100, 'PU_MAN', 11000, NULL, '07/12/2002'",
            "115, 'Khoo', 30, 114, 'PU_CLERK', 3100, NULL, '18/05/2003'",
            "116, 'Baida', 30, 114, 'PU_CLERK', 2900, NULL, '24/12/2005'",
            "117, 'Tobias', 30, 114, 'PU_CLERK', 2800, NULL, '24/07/2005'",
            "145, 'Russell', 80, 100, 'SA_MAN', 14000, .4, '01/10/2004'",
            "146, 'Partners', 80, 100, 'SA_MAN', 13500, .3, '05/01/2005'",
            "150, 'Tucker', 80, 145, 'SA_REP', 10000, .3, '30/01/2005'",
            "151, 'Bernstein', 80, 145, 'SA_REP', 9500, .25, '24/03/2005'",
            "178, 'Grant', NULL, 146, 'SA_REP', 7000, .15, '24/05/2007'",
        };
        for (const char* r : rows) must(c, std::string("INSERT INTO TAVRO.EMPLOYEES VALUES (") + r + ")");
        must(c, "COMMIT");
    }
};

}  // namespace bdetest

#endif  // TAVRO_TESTS_PLATFORM_BDE_EMPLOYEES_H
