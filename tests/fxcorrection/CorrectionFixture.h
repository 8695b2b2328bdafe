/*
** Test support of the correction window: the library started and handed the host's connection
** on a demo database in a file of the test's own, a second session on the same file (what
** another user sees, so what was committed), the statements the host's connection received,
** and the window opened modal as the host opens it.
*/
#ifndef TAVRO_TESTS_FXCORRECTION_CORRECTIONFIXTURE_H
#define TAVRO_TESTS_FXCORRECTION_CORRECTIONFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "bde.h"
#include "ws/Automation.h"

namespace fxtest {

inline const std::string kForm = "F_ProcessarContabilizacaoCorrecaoCambio";
inline const std::string kList = "F_ProcessarContabilizacaoInconsistencia";
// A control of the correction window.
inline std::string At(const std::string& control) { return kForm + "." + control; }

class CorrectionTest : public fwtest::TwoSessionsTest {
protected:
    // Opens the routine modal through its entry and lets the user act until the window closes.
    void Open(ScriptedUser& user);
    // Chooses the company whose list text holds `name` (a close-up of the company box).
    static void ChooseCompany(const std::string& name);
    // Chooses the row of the branch box whose text holds `text`.
    static void ChooseBranch(const std::string& text);
    // Types month and year into their boxes (leaving the company box).
    static void TypeMonth(int month, int year);
};

}  // namespace fxtest

#endif  // TAVRO_TESTS_FXCORRECTION_CORRECTIONFIXTURE_H
