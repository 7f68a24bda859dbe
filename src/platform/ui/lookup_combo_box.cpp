#include "platform/ui/lookup_combo_box.h"

#include "platform/data/client_data_set.h"
#include "platform/ui/dispatcher.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWheelEvent>

#include <utility>

namespace ph {

DBLookupComboBox::DBLookupComboBox(ClientDataSet& listSource, QString keyField, QString listField, QWidget* parent)
    : QComboBox(parent), listSource_(listSource), keyField_(std::move(keyField)), listField_(std::move(listField)) {
    // Not Qt's wheel focus: a wheel turned over the form must not take the
    // box and change its row.
    setFocusPolicy(Qt::StrongFocus);
    connect(&listSource_, &ClientDataSet::rowsReset, this, [this] { fillFromListSource(); });
    connect(this, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= listSource_.recordCount()) return;
        dispatch([&] {
            listSource_.setRecNo(row);
            const double chosen = listSource_.value(keyField_).toDouble();
            if (std::exchange(key_, chosen) != chosen) raiseEvent(OnChange, this);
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
    QMetaObject::invokeMethod(
        this, [this] { closeUp(); }, Qt::QueuedConnection);
}

void DBLookupComboBox::closeUp() {
    if (currentIndex() >= 0 && currentIndex() < listSource_.recordCount()) listSource_.setRecNo(currentIndex());
    raiseEvent(OnCloseUp, this);
}

void DBLookupComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setPen(option.palette.color(QPalette::Text));
    if (hasFocus() && currentIndex() >= 0) {
        // The text shown, selected, in a dotted focus frame.
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.fillRect(field, option.palette.brush(QPalette::Highlight));
        const QColor selected = option.palette.color(QPalette::HighlightedText);
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            option.palette.setColor(role, selected);
        painter.setPen(selected);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = field;
        focus.backgroundColor = option.palette.color(QPalette::Highlight);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DBLookupComboBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();  // the window's, to scroll what holds the box
        return;
    }
    QComboBox::wheelEvent(event);
}

void DBLookupComboBox::setDetailOfRepeatedText(const QString& field, const QString& caption) {
    detailField_ = field;
    detailCaption_ = caption;
    fillFromListSource();
}

void DBLookupComboBox::fillFromListSource() {
    const QSignalBlocker quiet(this);
    QComboBox::clear();
    addItems(listedTexts(listSource_, listField_, detailField_, detailCaption_));
    setKeyValue(key_);
}

}  // namespace ph
