// Types keys into a numeric edit holding a long pasted text (32,767
// characters, a line edit's most) and prints the time per key and per
// repaint, next to the same keys in a box holding a short number and in
// Qt's plain line edit holding the long text (what the control underneath
// costs by itself). The best of a few rounds counts, so a busy machine
// disturbs less.
//
//   num_edit_keys_bench [--rounds N]

#include "forms/num_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kKeys = 385;

struct Timing {
    double perKeyMs = 0;
    double perPaintMs = 0;
};

// Keys a user goes on typing at the end of the text: digits, Backspace, caret keys.
Timing typeInto(QLineEdit& edit, QWidget& other, const QString& text) {
    edit.setFocus();
    edit.setText(text);
    edit.setCursorPosition(int(text.size()));
    QElapsedTimer keys;
    keys.start();
    for (int i = 0; i < kKeys; ++i) {
        switch (i % 4) {
        case 0: QTest::keyClick(&edit, Qt::Key_5); break;
        case 1: QTest::keyClick(&edit, Qt::Key_Backspace); break;
        case 2: QTest::keyClick(&edit, Qt::Key_Left); break;
        default: QTest::keyClick(&edit, Qt::Key_End); break;
        }
    }
    Timing timing;
    timing.perKeyMs = double(keys.nsecsElapsed()) / 1e6 / kKeys;
    other.setFocus();
    QElapsedTimer paints;
    paints.start();
    for (int i = 0; i < 50; ++i) edit.repaint();
    timing.perPaintMs = double(paints.nsecsElapsed()) / 1e6 / 50;
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int rounds = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--rounds") rounds = std::max(1, atoi(argv[i + 1]));
    QWidget window;
    window.resize(300, 120);
    auto* edit = new TNumEdit(&window);
    edit->setGeometry(10, 10, 120, 24);
    auto* plain = new QLineEdit(&window);
    plain->setGeometry(10, 80, 120, 24);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(10, 50, 120, 24);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;

    QString pasted;
    for (int line = 0; pasted.size() < 32767; ++line) pasted += QStringLiteral("%1\n").arg(1000 + line % 9000);
    pasted.truncate(32767);
    Timing longBest{1e9, 1e9};
    Timing shortBest{1e9, 1e9};
    Timing plainBest{1e9, 1e9};
    for (int round = 0; round < rounds; ++round) {
        const Timing longText = typeInto(*edit, *other, pasted);
        const Timing shortText = typeInto(*edit, *other, QStringLiteral("1234,56"));
        longBest = {std::min(longBest.perKeyMs, longText.perKeyMs), std::min(longBest.perPaintMs, longText.perPaintMs)};
        shortBest = {std::min(shortBest.perKeyMs, shortText.perKeyMs),
                     std::min(shortBest.perPaintMs, shortText.perPaintMs)};
        const Timing plainText = typeInto(*plain, *other, pasted);
        plainBest = {std::min(plainBest.perKeyMs, plainText.perKeyMs),
                     std::min(plainBest.perPaintMs, plainText.perPaintMs)};
    }
    std::printf("numeric edit, %d keys (digit, Backspace, Left, End), best of %d rounds\n", kKeys, rounds);
    std::printf("  text of %lld characters: %.3f ms a key, %.3f ms a repaint without the focus\n",
                static_cast<long long>(pasted.size()), longBest.perKeyMs, longBest.perPaintMs);
    std::printf("  text of 7 characters:     %.3f ms a key, %.3f ms a repaint without the focus\n", shortBest.perKeyMs,
                shortBest.perPaintMs);
    std::printf("  Qt's line edit, the long text: %.3f ms a key, %.3f ms a repaint without the focus\n",
                plainBest.perKeyMs, plainBest.perPaintMs);
    return 0;
}
