/*
** Test support of the TAVRO server side, on the shared test support (bdetest.h): connections on
** fresh databases with the server side installed, and the role password of the tests.
*/
#ifndef TAVRO_TESTS_PLATFORM_TAVRODB_TAVRODBTESTSUPPORT_H
#define TAVRO_TESTS_PLATFORM_TAVRODB_TAVRODBTESTSUPPORT_H

#include <string>

#include "bdetest.h"
#include "tavrodb/tavrodb.h"

namespace tavrotest {

using bdetest::Conn;
using bdetest::Param;
using bdetest::Result;
using bdetest::scalar;
using bdetest::TempDir;

// Runs a statement and reads what came back (bdetest::run).
inline Result query(bde_conn* conn, const std::string& sql, const std::vector<Param>& params = {}) {
    return bdetest::run(conn, sql, params);
}

// A role password for tests, built at run time so that no password literal sits in the source.
std::string test_role_password();

// A private in-memory database with the schema only.
Conn schema_db(const std::string& user = tavrodb::kDemoUser);
// A private in-memory database with the schema and the demo data; role password as above.
Conn seeded_db(const std::string& user = tavrodb::kDemoUser);

}  // namespace tavrotest

#endif  // TAVRO_TESTS_PLATFORM_TAVRODB_TAVRODBTESTSUPPORT_H
