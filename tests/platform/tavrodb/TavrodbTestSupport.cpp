/*
** Test support of the TAVRO server side (see TavrodbTestSupport.h).
*/
#include "TavrodbTestSupport.h"

namespace tavrotest {

std::string test_role_password() {
    std::string p = "T";
    for (int i = 0; i < 28; ++i) p += static_cast<char>('A' + (i * 7) % 26);
    return p;
}

Conn schema_db(const std::string& user) {
    tavrodb::install();
    Conn c = Conn::open(":memory:", user);
    tavrodb::create_schema(c);
    return c;
}

Conn seeded_db(const std::string& user) {
    Conn c = schema_db(user);
    tavrodb::SeedOptions o;
    o.role_password = test_role_password();
    tavrodb::load_demo_seed(c, o);
    return c;
}

}  // namespace tavrotest
