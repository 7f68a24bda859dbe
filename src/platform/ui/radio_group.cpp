#include "platform/ui/radio_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace ph {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : QGroupBox(caption, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        buttons_.addButton(button, index);
        column->addWidget(button);
    }
    // The group is one stop in the tab order, as one control.
    setFocusPolicy(Qt::NoFocus);
    connect(&buttons_, &QButtonGroup::idToggled, this, [this] { followChoiceWithTabStop(); });
    followChoiceWithTabStop();
}

void RadioGroup::followChoiceWithTabStop() {
    // Tab lands on the chosen item (the first when none is), as in any radio
    // group; the arrow keys move between the items.
    const QList<QAbstractButton*> all = buttons_.buttons();
    QAbstractButton* stop = buttons_.checkedButton() ? buttons_.checkedButton() : all.value(0);
    for (QAbstractButton* b : all) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::setItemIndex(int index) {
    if (QAbstractButton* chosen = buttons_.button(index)) {
        chosen->setChecked(true);
        return;
    }
    const bool exclusive = buttons_.exclusive();
    buttons_.setExclusive(false);
    for (QAbstractButton* b : buttons_.buttons()) b->setChecked(false);
    buttons_.setExclusive(exclusive);
}

}  // namespace ph
