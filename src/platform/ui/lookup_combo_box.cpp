#include "platform/ui/lookup_combo_box.h"

#include "platform/data/client_data_set.h"
#include "platform/ui/dispatcher.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace ph {

namespace {

constexpr int kListTextRole = Qt::UserRole + 1;

// Draws the items of the open list with their list text.
class ListTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant text = index.data(kListTextRole);
        if (text.isValid()) option->text = text.toString();
    }
};

}  // namespace

DBLookupComboBox::DBLookupComboBox(ClientDataSet& listSource, QString keyField, QString listField, QWidget* parent)
    : QComboBox(parent), listSource_(listSource), keyField_(std::move(keyField)), listField_(std::move(listField)) {
    connect(&listSource_, &ClientDataSet::rowsReset, this, [this] { fillFromListSource(); });
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= listSource_.recordCount()) return;
        dispatch([&] {
            listSource_.setRecNo(row);
            key_ = listSource_.value(keyField_).toDouble();
        });
    });
}

double DBLookupComboBox::keyValue() const { return key_; }

void DBLookupComboBox::setKeyValue(double key) {
    key_ = key;
    const int column = listSource_.fieldIndex(keyField_);
    for (int row = 0; row < listSource_.recordCount(); ++row) {
        if (listSource_.valueAt(row, column).toDouble() == key) {
            listSource_.setRecNo(row);
            setCurrentIndex(row);
            return;
        }
    }
    setCurrentIndex(-1);
}

void DBLookupComboBox::showPopup() {
    QComboBox::showPopup();
    popupOpen_ = true;
}

void DBLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Qt also hides a list that is not open, e.g. when the window goes.
    if (!std::exchange(popupOpen_, false)) return;
    // A click in the list closes it before the row is chosen: the close-up
    // runs once the choice has been made.
    QMetaObject::invokeMethod(this, [this] { closeUp(); }, Qt::QueuedConnection);
}

void DBLookupComboBox::closeUp() {
    if (currentIndex() >= 0 && currentIndex() < listSource_.recordCount()) listSource_.setRecNo(currentIndex());
    raiseEvent(OnCloseUp, this);
}

void DBLookupComboBox::setDetailOfRepeatedText(const QString& field, const QString& caption) {
    detailField_ = field;
    detailCaption_ = caption;
    view()->setItemDelegate(new ListTextDelegate(view()));
    fillFromListSource();
}

QString DBLookupComboBox::listText(int row) const {
    const QVariant text = itemData(row, kListTextRole);
    return text.isValid() ? text.toString() : itemText(row);
}

void DBLookupComboBox::fillFromListSource() {
    const QSignalBlocker quiet(this);
    QComboBox::clear();
    const int column = listSource_.fieldIndex(listField_);
    QStringList texts;
    for (int row = 0; row < listSource_.recordCount(); ++row) texts << listSource_.valueAt(row, column).toString();
    const int detail = detailField_.isEmpty() ? -1 : listSource_.fieldIndex(detailField_);
    for (int row = 0; row < texts.size(); ++row) {
        addItem(texts[row]);
        if (detail >= 0 && texts.count(texts[row]) > 1)
            setItemData(row, QStringLiteral("%1 (%2 %3)").arg(texts[row], detailCaption_,
                                                              listSource_.valueAt(row, detail).toString()),
                        kListTextRole);
    }
    setKeyValue(key_);
}

}  // namespace ph
