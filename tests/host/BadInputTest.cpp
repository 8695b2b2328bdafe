/*
** tavro-host given bad input: a folder for a script, a statement with a NUL byte, a statement
** nested too deep, a transcript that cannot be written.
*/
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace {

class HostBadInput : public ::testing::Test {
protected:
    std::string Host(const std::string& script) const {
        return std::string(TAVRO_HOST_PATH) + " --db " + hosttest::Quote(dir.path() + "/tavro.db") + " " +
               hosttest::Quote(script);
    }
    hosttest::TempDir dir;
};

TEST_F(HostBadInput, AFolderGivenAsTheScriptIsRefused) {
    const hosttest::Output o = hosttest::Run(Host(dir.path()));
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot read the script " + dir.path() + ": it is a folder"), std::string::npos) << o.err;
    EXPECT_EQ(o.out.find("done"), std::string::npos) << o.out;
}

// Cut at the NUL byte the statement would delete every quotation.
TEST_F(HostBadInput, ASqlLineWithANulByteRunsNothing) {
    const std::string count = "sql select count(*) N from tavro_fin.cotacao";
    const std::string script = count + "\n" +
                               std::string("sql delete from tavro_fin.cotacao \0where codigo_indice = 999\n", 61) +
                               count + "\n";
    const hosttest::Output o = hosttest::Run(Host(dir.Write("nul.script", script)));
    EXPECT_NE(o.status, 0);
    const hosttest::Transcript t(o.out);
    ASSERT_EQ(t.Failures().size(), 1u) << o.out << o.err;
    EXPECT_NE(t.Failures()[0].find("ORA-00911"), std::string::npos) << o.out;
    EXPECT_EQ((o.out + o.err).find("affected"), std::string::npos) << o.out;
    EXPECT_EQ(t.Answer(count, 2), "(no such action)");
}

// The session survives: the libraries are still told to exit.
TEST_F(HostBadInput, AStatementNestedTooDeepFailsCleanly) {
    const std::string deep = "sql select " + std::string(20000, '(') + "1" + std::string(20000, ')') + " X from dual\n";
    const hosttest::Output o = hosttest::Run(Host(dir.Write("deep.script", deep)));
    EXPECT_EQ(o.status, 1);
    const hosttest::Transcript t(o.out);
    ASSERT_EQ(t.Failures().size(), 1u) << o.out << o.err;
    EXPECT_NE(t.Failures()[0].find("ORA-03095"), std::string::npos) << o.out;
    EXPECT_EQ(t.Answer("exit fxcorplug"), "") << o.out;
    EXPECT_EQ(t.End(), "failed");
}

TEST_F(HostBadInput, ATranscriptThatCannotBeWrittenIsAFailure) {
    const std::string script = dir.Write("ok.script", "sql select 1 X from dual\n");
    const hosttest::Output o = hosttest::Run(Host(script) + " > /dev/full 2> " + hosttest::Quote(dir.path() + "/err"));
    EXPECT_EQ(o.status, 1);
}

}  // namespace
