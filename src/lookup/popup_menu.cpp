#include "lookup/popup_menu.h"

#include "platform/ui/dispatcher.h"
#include "platform/ui/keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ph {

namespace {

const char* const kMenuProperty = "ph_popupMenu";

// The text shown beside an item for its shortcut.
QString shortCutText(int key) {
    if (key == 13) return QStringLiteral("Enter");
    if (key == 27) return QStringLiteral("Esc");
    if (key >= 112 && key <= 123) return QStringLiteral("F%1").arg(key - 111);
    return QString();
}

// Offers every key typed in the application to the menus around the control
// that has the focus, before the control sees it.
class MenuKeyRouter : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled() {
        static QPointer<MenuKeyRouter> router;
        if (router) return;
        // A child of the application object, so it goes when the application does.
        router = new MenuKeyRouter(qApp);
        qApp->installEventFilter(router);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || !isFirstDelivery(control)) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            auto* menu = qobject_cast<PopupMenu*>(w->property(kMenuProperty).value<QObject*>());
            if (menu && menu->isShortCut(key)) return true;
        }
        return false;
    }

private:
    // A key goes to the focused control and then, left alone, to its
    // parents: only the first delivery is offered to the menus.
    static bool isFirstDelivery(const QWidget* control) {
        const QWidget* focused = control->window()->focusWidget();
        return focused ? control == focused : control->isWindow();
    }
};

}  // namespace

MenuItem::MenuItem(const QString& caption, int shortCut, QObject* parent) : QAction(parent), shortCut_(shortCut) {
    const QString key = shortCutText(shortCut);
    setText(key.isEmpty() ? caption : caption + QLatin1Char('\t') + key);
    connect(this, &QAction::triggered, this, [this] { raiseEvent(OnClick, this); });
}

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

MenuItem* PopupMenu::addItem(const QString& name, const QString& caption, int shortCut) {
    auto* item = new MenuItem(caption, shortCut, this);
    item->setObjectName(name);
    addAction(item);
    return item;
}

void PopupMenu::attachTo(QWidget* control) {
    MenuKeyRouter::ensureInstalled();
    control->setProperty(kMenuProperty, QVariant::fromValue<QObject*>(this));
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the click in its viewport's coordinates.
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    QWidget* origin = area ? area->viewport() : control;
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, origin](const QPoint& pos) { popup(origin->mapToGlobal(pos)); });
}

bool PopupMenu::isShortCut(const QKeyEvent& event) {
    const int key = virtualKey(event);
    if (key == 0 || shiftState(event) != Qt::NoModifier) return false;
    for (QAction* action : actions()) {
        auto* item = qobject_cast<MenuItem*>(action);
        if (item && item->shortCut() == key && item->isEnabled()) {
            raiseEvent(item->OnClick, item);
            return true;
        }
    }
    return false;
}

}  // namespace ph
