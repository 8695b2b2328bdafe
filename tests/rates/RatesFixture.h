/*
** Test support of the currency routine: the library started and handed the host's connection
** on a demo database in a file of the test's own, a second session on the same file (what
** another user sees, so what was committed), the statements the host's connection received,
** and the currency list opened modal as the host opens it.
*/
#ifndef TAVRO_TESTS_RATES_RATESFIXTURE_H
#define TAVRO_TESTS_RATES_RATESFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "bde.h"
#include "ws/Automation.h"

namespace ratestest {

inline const std::string kList = "F_Indice_Novo";
// A control of the currency list.
inline std::string At(const std::string& control) { return kList + "." + control; }

class RatesTest : public fwtest::TwoSessionsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the routine modal through its entry and lets the user act until the window closes.
    void Open(ScriptedUser& user);
    std::vector<std::string> erros;  // what reached the application's exception handler
};

}  // namespace ratestest

#endif  // TAVRO_TESTS_RATES_RATESFIXTURE_H
