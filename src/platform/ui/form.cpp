#include "platform/ui/form.h"

#include "platform/ui/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScreen>

namespace ph {

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::setKeyPreview(bool on) {
    if (on == keyPreview_) return;
    keyPreview_ = on;
    // Keys go to the focused control first; only the application sees them
    // before it does.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (position_ == FormPosition::ScreenCenter && !positioned_) {
        if (const QScreen* s = screen()) {
            // The whole window, frame included, is centred.
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
        positioned_ = true;
    }
    raiseEvent(OnShow, this);
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Skips the dialog's own keys (Esc rejects, Enter presses the default
    // button): these windows give them no meaning.
    QWidget::keyPressEvent(event);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || deliveringReplacement_ || !isTypedInto(watched))
        return QDialog::eventFilter(watched, event);
    return previewKeyPress(watched, static_cast<QKeyEvent*>(event));
}

bool Form::isTypedInto(QObject* receiver) const {
    // A key press is offered to the focused control, then to its parents if
    // the control leaves it: only the first delivery is a typed key.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != this) return false;
    const QWidget* focused = QApplication::focusWidget();
    return focused ? widget == focused : widget == this;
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
