/*
** Tests of the grid pack's units loader and its unload check.
*/
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cx/cxClasses.h"
#include "cx/dxCore.h"
#include "ws/Automation.h"

namespace {

std::vector<std::string> gLog;

void AddLoggingUnit(const std::string& name) {
    dxUnitsLoaderAddUnit(
        name, [name] { gLog.push_back("start " + name); }, [name] { gLog.push_back("stop " + name); });
}

class UnitsLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        gLog.clear();
    }
    void TearDown() override {
        dxFinalize();
        dxCoreUnloadCheck();  // a fresh loader for the next test
    }
};

}  // namespace

TEST_F(UnitsLoaderTest, UnitsStartInOrderOnceAndStopInReverse) {
    AddLoggingUnit("A");
    AddLoggingUnit("B");
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(cxHasResourceString("cxSGridNoDataInfo"));
    dxInitialize();
    dxInitialize();
    EXPECT_TRUE(dxInitialized());
    EXPECT_EQ(cxGetResourceString("cxSGridNoDataInfo"), "<No data to display>");  // the pack's own unit
    AddLoggingUnit("C");                                                          // added while started: starts at once
    dxFinalize();
    dxFinalize();
    EXPECT_FALSE(dxInitialized());
    EXPECT_FALSE(cxHasResourceString("cxSGridNoDataInfo"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"start A", "start B", "start C", "stop C", "stop B", "stop A"}));
}

TEST_F(UnitsLoaderTest, AFailingStopDoesNotKeepTheOthersRunning) {
    AddLoggingUnit("A");
    dxUnitsLoaderAddUnit(
        "B", [] {}, [] { throw std::runtime_error("B failed"); });
    AddLoggingUnit("C");
    dxInitialize();
    EXPECT_THROW(dxFinalize(), std::runtime_error);
    EXPECT_FALSE(dxInitialized());
    EXPECT_EQ(gLog, (std::vector<std::string>{"start A", "start C", "stop C", "stop A"}));
}

TEST_F(UnitsLoaderTest, TheUnloadCheckReportsALoaderLeftStarted) {
    AddLoggingUnit("A");
    dxInitialize();
    ScriptedUser user;
    user.Answer(WS_ID_OK, dxUnloadCheckMessage);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dxCoreUnloadCheck());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Need call dxFinalize before free library!"), std::string::npos);
    EXPECT_TRUE(user.Errors().empty());
    EXPECT_EQ(user.Pending(), 0);
    const auto boxes = ui::Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, WS_MB_ERROR);
    // The units are stopped all the same.
    EXPECT_EQ(gLog, (std::vector<std::string>{"start A", "stop A"}));
    EXPECT_FALSE(dxInitialized());
}

TEST_F(UnitsLoaderTest, TheUnloadCheckIsSilentAfterDxFinalize) {
    dxInitialize();
    dxFinalize();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(dxCoreUnloadCheck());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(ui::Boxes().empty());
    EXPECT_TRUE(dxCoreUnloadCheck());  // nor when the pack never started
}
