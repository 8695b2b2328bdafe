/*
** Tests of the routine libraries loaded into this process as the host loads them: the exports
** work on the host's connection, a failure leaves an export as a std::exception, and an unload
** unmaps the library (after reporting the grid pack's error when LibExit was skipped) and leaves
** nothing of it on the heap.
*/
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

#include "TavroPlugin.h"
#include "bde.h"
#include "bdetest.h"
#include "tavrodb/tavrodb.h"
#include "ws/Automation.h"

namespace {

struct Library {
    explicit Library(const char* path) : Path(path) {
        Handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(Handle, nullptr) << dlerror();
        DBSync = reinterpret_cast<TDBSyncProc>(dlsym(Handle, kDBSyncExport));
        LibExit = reinterpret_cast<TLibExitProc>(dlsym(Handle, kLibExitExport));
    }
    // dlclose; true when the library is gone from the process.
    bool Unload() {
        dlclose(Handle);
        Handle = nullptr;
        void* still = dlopen(Path, RTLD_NOW | RTLD_NOLOAD);
        if (still) dlclose(still);
        return still == nullptr;
    }
    const char* Path;
    void* Handle = nullptr;
    TDBSyncProc DBSync = nullptr;
    TLibExitProc LibExit = nullptr;
};

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        tavrodb::install();
        ASSERT_EQ(bde_open(":memory:", tavrodb::kDemoUser, nullptr, &host), BDE_OK);
        tavrodb::create_schema(host);
        ASSERT_EQ(
            bde_exec(host, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 1)"),
            BDE_OK);
    }
    void TearDown() override { bde_close(host); }
    std::string Count() { return bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION"); }
    bde_conn* host = nullptr;
};

}  // namespace

TEST_F(PluginTest, BothLibrariesAtOnceOnTheHostsConnection) {
    Library rates(TAVRO_RATESPLUG_PATH);
    Library fxcor(TAVRO_FXCORPLUG_PATH);
    ASSERT_TRUE(rates.DBSync && rates.LibExit && fxcor.DBSync && fxcor.LibExit);
    rates.DBSync(nullptr, host, nullptr);
    EXPECT_EQ(Count(), "0");  // read and deleted through the host's connection
    ASSERT_EQ(bde_exec(host, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*X', '1', 1)"),
              BDE_OK);
    fxcor.DBSync(nullptr, host, nullptr);
    EXPECT_EQ(Count(), "0");
    fxcor.LibExit();
    rates.LibExit();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(fxcor.Unload());
    EXPECT_TRUE(rates.Unload());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(ui::Boxes().empty());
}

TEST_F(PluginTest, AFailureLeavesAnExportAsAStdException) {
    Library rates(TAVRO_RATESPLUG_PATH);
    try {
        rates.DBSync(nullptr, nullptr, nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "DBSync: no database handle was given");
    }
    bde_exec(host, "DROP TABLE TAVRO.TAVRO_SESSION");
    try {
        rates.DBSync(nullptr, host, nullptr);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-00942"), std::string::npos) << e.what();
    }
    rates.LibExit();
    EXPECT_THROW(rates.DBSync(nullptr, host, nullptr), std::exception);
    EXPECT_TRUE(rates.Unload());
}

TEST_F(PluginTest, AnUnloadWithoutLibExitReportsThePacksError) {
    for (const char* path : {TAVRO_RATESPLUG_PATH, TAVRO_FXCORPLUG_PATH}) {
        SCOPED_TRACE(path);
        ws_reset_logs();
        Library library(path);
        library.DBSync(nullptr, host, nullptr);
        ScriptedUser user;
        user.Answer(WS_ID_OK, "Need call dxFinalize before free library!");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(library.Unload());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Need call dxFinalize before free library!\n");
        EXPECT_EQ(user.Pending(), 0);
        EXPECT_TRUE(user.Errors().empty());
    }
}

// What a library allocates for itself goes with it: after the first loads have filled the
// process's own caches, loading and unloading it again leaves the heap as it was.
TEST_F(PluginTest, ALoadAndUnloadLeavesNothingOnTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no count of the heap in use";
#endif
    auto cycle = [this] {
        Library rates(TAVRO_RATESPLUG_PATH);
        rates.DBSync(nullptr, host, nullptr);
        rates.LibExit();
        EXPECT_TRUE(rates.Unload());
    };
    // The process's caches (the C library's, the window system's queue) settle within a few
    // cycles, now and then one more; a leak of the library's own grows
    // with every cycle after that, in every run of cycles, where the heap's own jitter (a few
    // hundred bytes, now and then) lands in one run at most.
    for (int i = 0; i < 8; ++i) cycle();
    std::size_t before = 0, after = 0;
    for (int run = 0; run < 3 && (run == 0 || after > before + 256); ++run) {
        before = mallinfo2().uordblks;
        for (int i = 0; i < 8; ++i) cycle();
        after = mallinfo2().uordblks;
    }
    EXPECT_LE(after, before + 256) << "bytes in use before: " << before;
}
