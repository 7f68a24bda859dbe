#include "platform/core/format_settings.h"
#include "support/test_database.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs offscreen under the Brazilian format settings, or
// under the machine's own when PH_TEST_FORMAT_SETTINGS is "system".
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PHREGISTRY_ROLE_PASSWORD"))
        qputenv("PHREGISTRY_ROLE_PASSWORD", ph::test::kTestRolePassword);
    QApplication app(argc, argv);
    if (qEnvironmentVariable("PH_TEST_FORMAT_SETTINGS") != QLatin1String("system"))
        ph::FormatSettings::process() = ph::FormatSettings::brazilian();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
