#pragma once

#include "platform/core/event.h"

#include <QAction>
#include <QMenu>

class QKeyEvent;

namespace ph {

// A menu shortcut: a key (its virtual-key code) and exactly the modifiers
// held with it.
struct ShortCut {
    int key = 0;  // 0: no shortcut
    Qt::KeyboardModifiers shift = Qt::NoModifier;

    bool matches(const QKeyEvent& event) const;
    // As menus show it: "Ctrl+P", "Esc", "Ctrl+F4".
    QString text() const;
};

// An item of a pop-up menu; OnClick is raised through the dispatcher whether
// the item is chosen in the menu or by its shortcut. A caption "-" makes a
// separator line.
class ContextMenuItem : public QAction {
    Q_OBJECT
public:
    ContextMenuItem(const QString& caption, ShortCut shortCut, QObject* parent);

    const ShortCut& shortCut() const { return shortCut_; }

    Event<void(QObject* Sender)> OnClick;

private:
    ShortCut shortCut_;
};

// A window's or a control's pop-up menu. A right click on what it is
// attached to pops it up, and its shortcuts act while the focus is in that
// control or anywhere inside it (for a window, anywhere in the window),
// before the focused control sees the key. A menu attached to nothing is
// never shown and its shortcuts do nothing.
class ContextMenu : public QMenu {
    Q_OBJECT
public:
    explicit ContextMenu(QWidget* parent);
    ~ContextMenu() override;

    ContextMenuItem* addItem(const QString& name, const QString& caption, ShortCut shortCut = {});
    void attachTo(QWidget* control);

    // Clicks the enabled item whose shortcut the key is; tells whether one
    // took it.
    bool isShortCut(const QKeyEvent& event);

private:
    bool routed_ = false;  // counted among the users of the key router
};

}  // namespace ph
