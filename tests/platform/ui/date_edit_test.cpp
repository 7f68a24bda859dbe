/*
 * Types into a date box with simulated keys and checks when the text becomes the date it holds.
 * The fixture puts the box in an active window with a plain edit after it, and both tests enter
 * text through the same helper. The text is then taken by leaving with Tab, where an error goes to
 * a message box, or by calling postEditValue, where it is thrown to the caller.
 */
#include "platform/ui/date_edit.h"
#include "platform/errors.h"
#include "support/window_test.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A date box holding 15/12/2026 and a box after it to Tab to.
struct DateEditTest : ::testing::Test {
    QWidget window;
    // The window is the parent of both boxes and deletes them. It is declared first because these
    // initialisers take its address.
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
        // Delete empties the box before the typing, so empty keys leave it cleared, which is how
        // the tests enter no date.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
    }
};

QString twoDigits(int year) { return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')); }

// Text that is no date is named in the error box and stays in the box, which
// keeps the focus: it never turns back into the date held before.
TEST_F(DateEditTest, LeavingTheBoxTakesTwoDigitYearsAndRefusesTextThatIsNoDate) {
    // Counting from today keeps the expected century right as years pass: run in 2026, 010136 must
    // give 2036 and 010186 must give 1986.
    const int thisYear = QDate::currentDate().year();
    const struct {
        QString typed;
        QDate date;
        QString refused;  // the text the error box names
    } cases[] = {
        {QStringLiteral("14122026"), QDate(2026, 12, 14)},
        {QStringLiteral("151226"), QDate(2026, 12, 15)},
        {QStringLiteral("15/12/26"), QDate(2026, 12, 15)},
        {QStringLiteral("0101") + twoDigits(thisYear + 10), QDate(thisYear + 10, 1, 1)},
        {QStringLiteral("0101") + twoDigits(thisYear - 40), QDate(thisYear - 40, 1, 1)},
        {QStringLiteral("31022026"), {}, QStringLiteral("31/02/2026")},
        {QStringLiteral("151326"), {}, QStringLiteral("15/13/26")},
        {QStringLiteral("3102"), {}, QStringLiteral("31/02/")},
        {QStringLiteral("1512202"), {}, QStringLiteral("15/12/202")},
        {QString(), QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // No case expects this date, so a box that ignored the typing would be noticed. Setting it
        // also replaces refused text left by the case before.
        box->setDate(QDate(2026, 10, 1));
        box->setFocus();
        ph::test::MessageBoxRecorder boxes;
        ph::test::BeepCounter beeps;
        typeOver(c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(beeps.count(), 0);
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(boxes.requests().isEmpty());
            EXPECT_TRUE(next->hasFocus());
            EXPECT_EQ(box->date(), c.date);
            EXPECT_EQ(box->text(),
                      c.date.isValid() ? c.date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("//"));
            continue;
        }
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("'%1' não é uma data válida").arg(c.refused));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), c.refused);
        EXPECT_THROW(box->postEditValue(), ph::ConversionError);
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
    // As a number, no date is 0.0.
    EXPECT_EQ(box->dateValue(), 0.0);
}

}  // namespace
