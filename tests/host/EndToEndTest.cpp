/*
** End-to-end tests: the built tavro-host with both built routine libraries, acting from
** scenario scripts on a database of the test's own.
*/
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace {

class EndToEnd : public ::testing::Test {
protected:
    hosttest::Output Host(const std::string& options, const std::string& script) {
        const std::string path = dir.Write("scenario.script", script);
        return hosttest::Run(std::string(TAVRO_HOST_PATH) + " --db " + hosttest::Quote(dir.path() + "/tavro.db") + " " +
                             options + " " + hosttest::Quote(path));
    }
    hosttest::TempDir dir;
};

// The lines that a statement printed after its "> " line, up to the next action.
std::string Answer(const std::string& transcript, const std::string& action, int occurrence = 1) {
    std::size_t at = std::string::npos, from = 0;
    for (int i = 0; i < occurrence; ++i) {
        at = transcript.find("> " + action + "\n", from);
        if (at == std::string::npos) return "(no such action)";
        from = at + 1;
    }
    const std::size_t start = transcript.find('\n', at) + 1;
    const std::size_t end = transcript.find("\n>", start);
    return transcript.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

}  // namespace

TEST_F(EndToEnd, BothLibrariesTakeTheHandOverOnTheHostsConnectionWithoutCommitting) {
    const char* count = "sql select count(*) N from tavro.tavro_session";
    const char* other = "sql2 select count(*) N from tavro.tavro_session";
    const std::string script = std::string(count) + "\n" + other + "\n" + "dbsync ratesplug\n" + count + "\n" + other +
                               "\n" + "commit\n" + other + "\n";
    const hosttest::Output o = Host("--language 2 --company 6", script);
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(hosttest::Count(o.out, "  DBSync done\n"), 3);
    // Each library deleted its rows through the host's session ...
    EXPECT_EQ(Answer(o.out, count, 1), "  N\n  0\n  (1 row)\n");
    EXPECT_EQ(Answer(o.out, count, 2), "  N\n  0\n  (1 row)\n");
    // ... and another session still sees them until the host commits.
    EXPECT_EQ(Answer(o.out, other, 1), "  N\n  4\n  (1 row)\n");
    EXPECT_EQ(Answer(o.out, other, 2), "  N\n  4\n  (1 row)\n");
    EXPECT_EQ(Answer(o.out, other, 3), "  N\n  0\n  (1 row)\n");
    // Both exit and unload cleanly, the last loaded first.
    EXPECT_NE(
        o.out.find(
            "> exit fxcorplug\n> unload fxcorplug\n  unloaded\n> exit ratesplug\n> unload ratesplug\n  unloaded\ndone\n"),
        std::string::npos)
        << o.out;
    EXPECT_EQ(o.err, "");
}

TEST_F(EndToEnd, TheHandOverRowsCarryTheHostsSettings) {
    const hosttest::Output o = Host("--plugin " + hosttest::Quote(TAVRO_FXCORPLUG_PATH) + " --language 3 --company 5",
                                    "sql2 select name, c_value from tavro.tavro_session order by n_value\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(Answer(o.out, "sql2 select name, c_value from tavro.tavro_session order by n_value"),
              "  NAME | C_VALUE\n"
              "  *BDE*SERVER NAME | " +
                  dir.path() +
                  "/tavro.db\n"
                  "  *BDE*USER NAME | DEMO\n"
                  "  *BDE*LANGUAGE | 3\n"
                  "  *BDE*DEFAULT COMPANY | 5\n"
                  "  (4 rows)\n");
    EXPECT_EQ(hosttest::Count(o.out, "> load "), 1);
}

TEST_F(EndToEnd, AnUnloadWithoutLibExitShowsThePacksError) {
    const hosttest::Output o = Host("", "unload ratesplug\n");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("> unload ratesplug\n"
                         "  message box [Error] \"Need call dxFinalize before free library!\" (OK)\n"
                         "  (answered OK by the host)\n"
                         "  unloaded\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.err, "Need call dxFinalize before free library!\n");
    EXPECT_EQ(hosttest::Count(o.out, "Need call dxFinalize"), 1);  // fxcorplug exited first
}

TEST_F(EndToEnd, AFailureStopsTheScriptAndTheExitStatusSaysSo) {
    const hosttest::Output o = Host("", "echo first\nfrobnicate\necho never\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.out.find("> frobnicate\n! line 2: unknown action 'frobnicate'\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("never"), std::string::npos);
    EXPECT_NE(o.out.find("  unloaded\nfailed\n"), std::string::npos);  // cleaned up all the same
}

TEST_F(EndToEnd, AWrongCommandLineIsRefused) {
    for (const char* args : {"--language two", "--plugin", "--bogus", "a b"}) {
        const hosttest::Output o = hosttest::Run(std::string(TAVRO_HOST_PATH) + " " + args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_NE(o.err.find("see --help"), std::string::npos) << args;
    }
    // Numbers out of their range are named with it, never wrapped, saturated or ignored.
    const struct {
        const char* args;
        const char* message;
    } numbers[] = {
        {"--clock-offset nan", "--clock-offset must be a number from -36525 to 36525, not 'nan'"},
        {"--clock-offset inf", "--clock-offset must be a number from -36525 to 36525, not 'inf'"},
        {"--clock-offset 1e308", "--clock-offset must be a number from -36525 to 36525, not '1e308'"},
        {"--clock-offset 0x10", "--clock-offset must be a number from -36525 to 36525, not '0x10'"},
        {"--language 99999999999999999999",
         "--language must be a whole number from 1 to 3, not '99999999999999999999'"},
        {"--company 99999999999", "--company must be a whole number from 1 to 9999, not '99999999999'"},
    };
    for (const auto& n : numbers) {
        const hosttest::Output o = hosttest::Run(std::string(TAVRO_HOST_PATH) + " " + n.args);
        EXPECT_EQ(o.status, 2) << n.args;
        EXPECT_NE(o.err.find(n.message), std::string::npos) << o.err;
    }
}

TEST_F(EndToEnd, TheCompanyOptionMakesTheCompanyCurrentOnTheHostsSessionSoTheWindowShowsItFirst) {
    const char* current = "sql select tavro.pkg_tavro.get_empresa E from dual";
    const char* box = "show F_ProcessarContabilizacaoCorrecaoCambio.DBLookupComboBox1";
    const hosttest::Output o = Host("--plugin " + hosttest::Quote(TAVRO_FXCORPLUG_PATH) + " --company 6",
                                    std::string(current) + "\nopen fxcorplug modal\n" + box + "\nkey Esc\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(Answer(o.out, current), "  E\n  6\n  (1 row)\n");
    EXPECT_NE(Answer(o.out, box).find("06-Comércio Exterior Açaí S.A.\""), std::string::npos) << o.out;
    // A company the user may not use is refused as its login would be.
    const hosttest::Output refused = Host("--user CONSULTA --company 6", "echo never\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Empresa 6 não permitida"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out.find("never"), std::string::npos);
}

TEST_F(EndToEnd, TheLocalTimeOptionFixesTheClocksBeforeTheLibrariesLoad) {
    const char* sysdate = "sql select to_char(sysdate, 'YYYY-MM-DD HH24:MI:SS') D from dual";
    const hosttest::Output o =
        Host("--local-time '2024-03-15 10:30:00' --clock-offset 0.5", std::string(sysdate) + "\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(Answer(o.out, sysdate), "  D\n  2024-03-15 22:30:00\n  (1 row)\n");
    const hosttest::Output wrong = hosttest::Run(std::string(TAVRO_HOST_PATH) + " --local-time 15/03/2024");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--local-time needs YYYY-MM-DD"), std::string::npos) << wrong.err;
}
