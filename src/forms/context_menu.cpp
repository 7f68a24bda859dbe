#include "forms/context_menu.h"

#include "platform/ui/dispatcher.h"
#include "platform/ui/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <utility>

namespace ph {

namespace {

const char* const kMenuProperty = "ph_contextMenu";

QString keyName(int key) {
    if (key >= 'A' && key <= 'Z') return QString(QChar(key));
    if (key >= '0' && key <= '9') return QString(QChar(key));
    if (key >= 112 && key <= 123) return QStringLiteral("F%1").arg(key - 111);
    if (key == 13) return QStringLiteral("Enter");
    if (key == 27) return QStringLiteral("Esc");
    if (key == 46) return QStringLiteral("Del");
    return QString();
}

// Offers each key typed in the application to the menus attached to the
// focused control and to the controls around it, out to its window, before
// the control sees the key. Installed on the application while any menu is
// attached, so nothing of the library stays with the host's application.
class MenuKeyRouter : public QObject {
public:
    using QObject::QObject;

    static void acquire() {
        if (users++ > 0) return;
        instance = new MenuKeyRouter();
        qApp->installEventFilter(instance);
    }

    static void release() {
        if (--users > 0) return;
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(instance);
        delete std::exchange(instance, nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || !isFirstDelivery(control)) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            auto* menu = qobject_cast<ContextMenu*>(w->property(kMenuProperty).value<QObject*>());
            if (menu && menu->isShortCut(key)) return true;
        }
        return false;
    }

private:
    static inline MenuKeyRouter* instance = nullptr;
    static inline int users = 0;

    // A key goes to the focused control and then, left alone, to its
    // parents: only the first delivery is offered to the menus.
    static bool isFirstDelivery(const QWidget* control) {
        const QWidget* focused = control->window()->focusWidget();
        return focused ? control == focused : control->isWindow();
    }
};

}  // namespace

bool ShortCut::matches(const QKeyEvent& event) const {
    return key != 0 && virtualKey(event) == key && shiftState(event) == shift;
}

QString ShortCut::text() const {
    if (key == 0) return QString();
    QString text;
    if (shift & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (shift & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    if (shift & Qt::AltModifier) text += QStringLiteral("Alt+");
    return text + keyName(key);
}

ContextMenuItem::ContextMenuItem(const QString& caption, ShortCut shortCut, QObject* parent)
    : QAction(parent), shortCut_(shortCut) {
    if (caption == QLatin1String("-")) {
        setSeparator(true);
        return;
    }
    // The shortcut is only shown; the menu's key router acts on it.
    const QString key = shortCut.text();
    setText(key.isEmpty() ? caption : caption + QLatin1Char('\t') + key);
    connect(this, &QAction::triggered, this, [this] { raiseEvent(OnClick, this); });
}

ContextMenu::ContextMenu(QWidget* parent) : QMenu(parent) {}

ContextMenu::~ContextMenu() {
    if (routed_) MenuKeyRouter::release();
}

ContextMenuItem* ContextMenu::addItem(const QString& name, const QString& caption, ShortCut shortCut) {
    auto* item = new ContextMenuItem(caption, shortCut, this);
    item->setObjectName(name);
    addAction(item);
    return item;
}

void ContextMenu::attachTo(QWidget* control) {
    if (!std::exchange(routed_, true)) MenuKeyRouter::acquire();
    control->setProperty(kMenuProperty, QVariant::fromValue<QObject*>(this));
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& pos) { popup(control->mapToGlobal(pos)); });
}

bool ContextMenu::isShortCut(const QKeyEvent& event) {
    for (QAction* action : actions()) {
        auto* item = qobject_cast<ContextMenuItem*>(action);
        if (item && item->isEnabled() && item->shortCut().matches(event)) {
            raiseEvent(item->OnClick, item);
            return true;
        }
    }
    return false;
}

}  // namespace ph
