#include "platform/ui/date_edit.h"
#include "support/window_test.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A date box holding 15/12/2026 and a box after it to Tab to.
struct DateEditTest : ::testing::Test {
    QWidget window;
    ph::DateEdit* box = new ph::DateEdit(&window);
    QLineEdit* next = new QLineEdit(&window);

    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(box);
        column->addWidget(next);
        box->setDate(QDate(2026, 12, 15));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
    }

    // Types over the whole text, as a user who selects it first.
    void typeOver(const QString& keys) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
    }
};

QString twoDigits(int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); }

TEST_F(DateEditTest, LeavingTheBoxTakesTwoDigitYearsAndRestoresTheLastDateOverTextThatIsNoDate) {
    const int thisYear = QDate::currentDate().year();
    const struct {
        QString typed;
        QDate date;
        int beeps;
    } cases[] = {
        {QStringLiteral("14122026"), QDate(2026, 12, 14), 0},
        {QStringLiteral("151226"), QDate(2026, 12, 15), 0},
        {QStringLiteral("15/12/26"), QDate(2026, 12, 15), 0},
        {QStringLiteral("0101") + twoDigits(thisYear + 10), QDate(thisYear + 10, 1, 1), 0},
        {QStringLiteral("0101") + twoDigits(thisYear - 40), QDate(thisYear - 40, 1, 1), 0},
        {QStringLiteral("31022026"), QDate(2026, 12, 15), 1},
        {QStringLiteral("3102"), QDate(2026, 12, 15), 1},
        {QStringLiteral("1512202"), QDate(2026, 12, 15), 1},
        {QString(), QDate(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        box->setDate(QDate(2026, 12, 15));
        box->setFocus();
        ph::test::BeepCounter beeps;
        typeOver(c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(box->date(), c.date);
        EXPECT_EQ(box->text(), c.date.isValid() ? c.date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("//"));
        EXPECT_EQ(beeps.count(), c.beeps);
    }
}

TEST_F(DateEditTest, TheTypedTextCountsOnceTakenWhileTheBoxStillHasTheFocus) {
    typeOver(QStringLiteral("14122026"));
    EXPECT_EQ(box->date(), QDate(2026, 12, 15));  // still being typed
    box->postEditValue();
    EXPECT_EQ(box->date(), QDate(2026, 12, 14));
    EXPECT_TRUE(box->hasFocus());

    typeOver(QString());
    box->postEditValue();
    EXPECT_FALSE(box->date().isValid());
    EXPECT_EQ(box->dateValue(), 0.0);
}

}  // namespace
