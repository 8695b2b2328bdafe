/*
** Sessions on one database file beside each other: logging in (the login check reads the
** user table) and reading never wait for another session's uncommitted changes, and see only
** what was committed.
*/
#include <gtest/gtest.h>

#include "TavrodbTestSupport.h"

using namespace tavrotest;

namespace {

TEST(Sessions, LogInAndReadWhileAnotherSessionHoldsChanges) {
    TempDir dir;
    const std::string path = dir.path() + "/sessions.db";
    tavrodb::SeedOptions options;
    options.role_password = test_role_password();
    Conn a(tavrodb::open_demo_database(path, tavrodb::kDemoUser, options));
    ASSERT_NE(a.get(), nullptr);
    Result add =
        query(a, "INSERT INTO TAVRO.USUARIO (USUARIO, NOME, CODIGO_EMPRESA_PADRAO) VALUES ('NOVO', 'Novo', 1)");
    ASSERT_TRUE(add.ok()) << add.error;
    ASSERT_TRUE(bde_has_pending_changes(a));

    bde_conn* raw = nullptr;
    ASSERT_EQ(bde_open(path.c_str(), tavrodb::kRestrictedUser, nullptr, &raw), BDE_OK) << bde_errmsg(raw);
    Conn b(raw);
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.USUARIO"), "2");
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA"), "7");

    // The user a has not committed does not exist for a login yet; once committed, it does.
    bde_conn* novo = nullptr;
    EXPECT_EQ(bde_open(path.c_str(), "novo", nullptr, &novo), BDE_ERROR);
    EXPECT_EQ(bde_errcode(novo), 1017) << bde_errmsg(novo);
    bde_close(novo);
    ASSERT_EQ(bde_commit(a), BDE_OK);
    EXPECT_EQ(scalar(b, "SELECT COUNT(*) FROM TAVRO.USUARIO"), "3");
    novo = nullptr;
    EXPECT_EQ(bde_open(path.c_str(), "novo", nullptr, &novo), BDE_OK) << bde_errmsg(novo);
    bde_close(novo);
}

}  // namespace
