/*
** Test support of the TAVRO server side (see support.h).
*/
#include "support.h"

#include <gtest/gtest.h>

namespace tavrotest {

std::string test_role_password() {
  std::string p = "T";
  for (int i = 0; i < 28; ++i) p += static_cast<char>('A' + (i * 7) % 26);
  return p;
}

Conn schema_db(const std::string& user) {
  tavrodb::install();
  bde_conn* c = nullptr;
  if (bde_open(":memory:", user.c_str(), nullptr, &c) != BDE_OK) {
    ADD_FAILURE() << "cannot open a memory database";
    return Conn(c);
  }
  tavrodb::create_schema(c);
  return Conn(c);
}

Conn seeded_db(const std::string& user) {
  Conn c = schema_db(user);
  tavrodb::SeedOptions o;
  o.role_password = test_role_password();
  tavrodb::load_demo_seed(c, o);
  return c;
}

}  // namespace tavrotest
