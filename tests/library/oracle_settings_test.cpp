#include "library/library.h"
#include "platform/errors.h"
#include "session/global_library.h"
#include "support/recording_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace ph::library;

// The library loaded as a host loads it, with Oracle behind the recording driver.
struct OracleEntryPoint : ::testing::Test {
    ph::test::RecordingOracleDriver driver;
    ph::test::DriverRecording& recording = driver.recording();

    void SetUp() override {
        recording.results.append(ph::test::ScriptedResult::sessionLanguage());
        load();
    }
    void TearDown() override {
        LibExit();
        unload();
    }

    static void connect(const char* extraLines) {
        const QByteArray settings =
            QByteArray("SERVER NAME=PRODUCAO\r\nUSER NAME=VORTA\r\nPASSWORD=segredo\r\n") + extraLines;
        DBSyncXE(settings.constData());
    }
};

TEST_F(OracleEntryPoint, ThePrefetchOfTheSettingsTextReachesTheConnectOptions) {
    connect("PREFETCH ROWS=250\r\n");
    EXPECT_EQ(recording.connectOptions, QStringLiteral("OCI_ATTR_PREFETCH_ROWS=250;OCI_ATTR_PREFETCH_MEMORY=0"));
    // The same text writes nothing: the session stays.
    connect("PREFETCH ROWS=250\r\n");
    EXPECT_EQ(recording.opens, 1);
    // Without the line the default comes back, on a new session.
    connect("");
    EXPECT_EQ(recording.opens, 2);
    EXPECT_EQ(recording.connectOptions, QStringLiteral("OCI_ATTR_PREFETCH_ROWS=500;OCI_ATTR_PREFETCH_MEMORY=0"));
}

TEST_F(OracleEntryPoint, ABadPrefetchOrAMissingPasswordStopsDBSyncXEBeforeConnecting) {
    EXPECT_THROW(connect("PREFETCH ROWS=muitas\r\n"), ph::Error);
    EXPECT_THROW(DBSyncXE("SERVER NAME=PRODUCAO\r\nUSER NAME=VORTA\r\n"), ph::DatabaseError);
    EXPECT_EQ(recording.opens, 0);
    EXPECT_FALSE(Global_Library->DBXConnection.isConnected());
}

}  // namespace
