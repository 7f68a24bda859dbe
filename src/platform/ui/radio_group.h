#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace ph {

// A captioned box of radio buttons, one per item, one column; the chosen
// item is known by its index (-1 for none).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const { return buttons_.checkedId(); }
    void setItemIndex(int index);
    QAbstractButton* button(int index) const { return buttons_.button(index); }

private:
    void followChoiceWithTabStop();

    QButtonGroup buttons_;
};

}  // namespace ph
