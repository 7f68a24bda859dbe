#pragma once

#include "platform/core/event.h"
#include "platform/ui/dispatcher.h"

#include <QChar>
#include <QDialog>

class QComboBox;

#include <memory>
#include <utility>

namespace ph {

// Where a window appears when it is first shown.
enum class FormPosition {
    Default,  // where Qt puts a dialog: over its parent, or centred on the screen
    ScreenCenter,  // centred on the screen, whatever its parent
    // At every showing, centred over the window active until then (the one
    // the user opened it from), else on the screen: for dialogs shared by
    // several windows.
    ActiveWindowCenter,
};

// The base of the library's windows. Shown modally with exec(), the modal
// result is Accepted (OK) or Rejected (Cancel); Esc and Enter have no meaning
// of their own here (a window binds them where it wants them).
//
// With key preview on, OnKeyPress sees every character typed anywhere in the
// window before the focused control does: the handler may swallow it (null)
// or replace it. The window sees the key press as a whole, so it runs before
// the control's own key-down handling as well. Keys typed into the open list
// of one of its drop-downs count as typed in the window; Enter there first
// chooses the item and closes the list, then reaches the preview. Alt with a
// character that names no button's mnemonic beeps and types nothing.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Raised once by createForm, when the whole window, derived parts
    // included, exists.
    Event<void(QObject* Sender)> OnCreate;
    // Raised each time the window is shown.
    Event<void(QObject* Sender)> OnShow;
    Event<void(QObject* Sender, QChar& Key)> OnKeyPress;

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);
    FormPosition position() const { return position_; }
    void setPosition(FormPosition position) { position_ = position; }

    // The control of this window that has (or, in an inactive window, will
    // get) the focus; none when no control has it.
    QWidget* activeControl() const { return focusWidget() == this ? nullptr : focusWidget(); }
    // Takes the focus from the active control, which runs its exit handling,
    // and keeps it on the window itself: activated again (after a modal
    // window), the window gives it to no control, where Qt would give it to
    // the first one in tab order.
    void clearActiveControl();
    // Moves the focus to the next control in tab order; after the last comes
    // the first.
    void selectNextControl() { focusNextPrevChild(true); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreOn(const QRect& area);
    bool isTypedInto(QObject* receiver) const;
    // The drop-down of this window whose open list the receiver is part of.
    QComboBox* dropDownOfOpenList(QObject* receiver) const;
    bool previewKeyPress(QObject* receiver, QKeyEvent* event);

    bool keyPreview_ = false;
    bool deliveringReplacement_ = false;
    bool positioned_ = false;
    FormPosition position_ = FormPosition::Default;
};

// Creates a window and then raises its OnCreate: the handler runs when the
// whole object, derived layout and bindings included, exists. An error in
// the handler shows the error box; the window is created all the same.
// The caller owns the window; one given a parent must be released before the
// parent goes (or handed over to it with release()).
template <typename FormType, typename... Args>
std::unique_ptr<FormType> createForm(Args&&... args) {
    auto form = std::make_unique<FormType>(std::forward<Args>(args)...);
    raiseEvent(form->OnCreate, form.get());
    return form;
}

}  // namespace ph
