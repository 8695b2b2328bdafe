/*
** RatesFixture.cpp: the currency routine's test support.
*/
#include "RatesFixture.h"

#include "U_Indice_Novo.h"
#include "vcl/Forms.h"

namespace ratestest {

void RatesTest::SetUp() {
    TwoSessionsTest::SetUp();
    Application->OnException = [this](TObject*, Exception& e) { erros.push_back(e.Message); };
}

void RatesTest::TearDown() {
    Application->OnException = nullptr;
    TwoSessionsTest::TearDown();
}

void RatesTest::Open(ScriptedUser& user) {
    ex_indice(nullptr, true);
    // The host's loop runs before its next call: the windows released with the list go.
    ws_process_messages();
    for (const std::string& e : user.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(user.Pending(), 0) << "steps the user did not get to";
    EXPECT_EQ(F_Indice_Novo, nullptr) << "the freed window is still named";
}

}  // namespace ratestest
