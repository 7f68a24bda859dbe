#pragma once

#include "platform/ui/event.h"

#include <QAction>
#include <QMenu>

class QKeyEvent;

namespace ph {

// An item of a pop-up menu: a caption, a shortcut (a virtual-key code,
// without modifiers; 0 for none) and OnClick, raised through the dispatcher
// whether the item is chosen from the menu or by its shortcut.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString& caption, int shortCut, QObject* parent);

    int shortCut() const { return shortCut_; }

    Event<void(QObject* Sender)> OnClick;

private:
    int shortCut_;
};

// A context menu of controls. A right click on a control it is attached to
// pops it up. Its shortcuts work as the window framework's do: a key typed
// into a control is offered first to the menu of that control, then to the
// menus of the controls around it, out to the window, before the control
// itself sees the key.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent);

    MenuItem* addItem(const QString& name, const QString& caption, int shortCut = 0);
    void attachTo(QWidget* control);

    // Clicks the enabled item whose shortcut is this key, typed without
    // Shift, Ctrl or Alt; tells whether one took it.
    bool isShortCut(const QKeyEvent& event);
};

}  // namespace ph
