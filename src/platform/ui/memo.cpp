/*
 * A plain-text box read and written as a list of lines, in which each key press with a virtual-key
 * code is offered to OnKeyDown before Qt edits with it.
 */
#include "platform/ui/memo.h"

#include "platform/ui/dispatcher.h"
#include "platform/ui/keys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextBlock>

namespace ph {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the box instead of typing a tab character.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QStringList Memo::lines() const {
    const QString text = toPlainText();
    if (text.isEmpty()) return {};
    QStringList result = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped; "a\n\n" keeps its one
    // blank line.
    if (result.last().isEmpty()) result.removeLast();
    return result;
}

void Memo::addLine(const QString& line) {
    // Going through lines() drops a final break, so no blank line precedes the new one.
    QStringList all = lines();
    all.append(line);
    setPlainText(all.join(QLatin1Char('\n')));
}

void Memo::selectLine(int index) {
    const QTextBlock line = document()->findBlockByNumber(index);
    if (!line.isValid()) return;
    QTextCursor cursor(line);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void Memo::keyPressEvent(QKeyEvent* event) {
    int key = virtualKey(*event);
    if (key != 0 && !raiseEvent(OnKeyDown, this, key, shiftState(*event))) return;
    // A code of 0 from the start was never offered to the handler and still goes to Qt.
    if (key == 0 && virtualKey(*event) != 0) return;
    // Enter moves on to the next field; Ctrl+Enter is how a line is started.
    if (keyChar(*event) == QChar(10)) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    raiseEvent(OnExit, this);
}

}  // namespace ph
