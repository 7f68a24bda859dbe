#include "platform/ui/form.h"

#include "platform/ui/beep.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>

namespace ph {

namespace {

// Alt with a character that no button's mnemonic took (a mnemonic is a
// shortcut, taken before the key press): the desktop refuses it with a beep,
// and the character is typed nowhere. AltGr (Ctrl+Alt on Windows) types.
bool isUnclaimedMnemonic(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    return modifiers == Qt::AltModifier && !event.text().isEmpty() && event.text().at(0).isPrint();
}

}  // namespace

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::setKeyPreview(bool on) {
    if (on == keyPreview_) return;
    keyPreview_ = on;
    // Keys go to the focused control first; only the application sees them
    // before it does.
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

void Form::clearActiveControl() { setFocus(Qt::OtherFocusReason); }

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    const QWidget* opener = QApplication::activeWindow();
    if (position_ == FormPosition::ActiveWindowCenter && opener && opener != this) {
        centreOn(opener->frameGeometry());
    } else if ((position_ == FormPosition::ScreenCenter && !positioned_) ||
               position_ == FormPosition::ActiveWindowCenter) {
        if (const QScreen* s = screen()) centreOn(s->availableGeometry());
        positioned_ = true;
    }
    raiseEvent(OnShow, this);
}

void Form::centreOn(const QRect& area) {
    // The whole window, frame included, is centred.
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Skips the dialog's own keys (Esc rejects, Enter presses the default
    // button): these windows give them no meaning.
    QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || deliveringReplacement_ || !isTypedInto(watched))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isUnclaimedMnemonic(*key)) {
        beep();
        return true;
    }
    QComboBox* dropDown = dropDownOfOpenList(watched);
    if (!dropDown || keyChar(*key) != QChar(13)) return previewKeyPress(watched, key);
    // Enter in an open list chooses its item and closes the list; the window
    // then sees the Enter as typed into the drop-down itself.
    {
        const QScopedValueRollback guard(deliveringReplacement_, true);
        QCoreApplication::sendEvent(watched, key);
    }
    previewKeyPress(dropDown, key);
    return true;
}

QComboBox* Form::dropDownOfOpenList(QObject* receiver) const {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return nullptr;
    const QWidget* list = widget->window();
    if (list->windowType() != Qt::Popup) return nullptr;
    auto* dropDown = qobject_cast<QComboBox*>(list->parentWidget());
    return dropDown && dropDown->window() == this ? dropDown : nullptr;
}

bool Form::isTypedInto(QObject* receiver) const {
    // A key press is offered to the focused control, then to its parents if
    // the control leaves it: only the first delivery is a typed key. The open
    // list of a drop-down is a window of its own, with its own focus, but
    // belongs to this one.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget) return false;
    const QWidget* window = widget->window();
    if (window != this && !dropDownOfOpenList(widget)) return false;
    const QWidget* focused = window == this ? QApplication::focusWidget() : window->focusWidget();
    return focused ? widget == focused : widget == window;
}

bool Form::previewKeyPress(QObject* receiver, QKeyEvent* event) {
    const QChar typed = keyChar(*event);
    if (typed.isNull()) return false;
    QChar key = typed;
    if (!raiseEvent(OnKeyPress, this, key)) return true;
    if (key == typed) return false;
    if (!key.isNull()) {
        const KeyStroke stroke = keyStrokeFor(key);
        QKeyEvent replacement(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
        const QScopedValueRollback guard(deliveringReplacement_, true);
        QCoreApplication::sendEvent(receiver, &replacement);
    }
    return true;
}

}  // namespace ph
