/*
 * Checks how splitAnomalyCodes cuts a text into a list of codes.
 */
#include "reports/ph_registry/anomaly_codes.h"

#include <gtest/gtest.h>

namespace {

// A comma can leave an empty item and a blank cannot: "07,,12" gives three items, while a text of
// blanks gives none. Quotes keep a comma inside its item, and a doubled quote stands for one.
TEST(AnomalyCodes, SplitLenientlyOnCommasAndBlanks) {
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"07,12", {"07", "12"}},
        {"07, 12", {"07", "12"}},
        {"07,,12", {"07", "", "12"}},
        {"07,", {"07", ""}},
        {",", {"", ""}},
        {"", {}},
        {"  \t ", {}},
        {" \t07 12\n", {"07", "12"}},
        {"\"1,2\",3", {"1,2", "3"}},
        {"\"a\"\"b\"c", {"a\"b", "c"}},
        {"\"open", {"open"}},
        {"07 ,12", {"07", "12"}},
        {"Ré,ç", {"Ré", "ç"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ph::splitAnomalyCodes(QString::fromUtf8(c.text)), c.items) << c.text;
}

TEST(AnomalyCodes, ANulCharacterEndsTheText) {
    EXPECT_EQ(ph::splitAnomalyCodes(QStringLiteral("07,") + QChar(0) + QStringLiteral("12")), QStringList({"07", ""}));
}

}  // namespace
