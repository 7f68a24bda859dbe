#pragma once

#include "platform/core/event.h"

#include <QComboBox>

namespace ph {

class ClientDataSet;

// A drop-down list of the rows of a data set: it shows one field and stands
// for another, the key. Choosing a row, or setting the key, moves the data
// set's cursor to that row, so the rest of the row can be read there.
//
// As in a form's lookup boxes on the desktop, the closed box shows its text
// selected while it has the focus, and the mouse wheel changes the row only
// then: over a box without the focus the wheel goes to the window.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    DBLookupComboBox(ClientDataSet& listSource, QString keyField, QString listField, QWidget* parent = nullptr);

    // The key of the row shown; 0 when none is.
    double keyValue() const;
    // Shows the row with this key and moves the data set there; no row has
    // it: nothing is shown and the cursor stays.
    void setKeyValue(double key);

    // A text that more than one row shows is followed by "(<caption> <value
    // of field>)", in the list and in the closed box, so the rows can be told
    // apart.
    void setDetailOfRepeatedText(const QString& field, const QString& caption);

    // Raised each time the list closes, whether or not the choice changed,
    // with the data set standing on the row shown.
    Event<void(QObject* Sender)> OnCloseUp;
    // Raised when the user shows another row, whichever way (the list, the
    // arrow keys, a typed letter, the wheel), with the data set standing on
    // it; setKeyValue does not raise it.
    Event<void(QObject* Sender)> OnChange;

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void closeUp();
    void fillFromListSource();

    ClientDataSet& listSource_;
    QString keyField_;
    QString listField_;
    QString detailField_;
    QString detailCaption_;
    double key_ = 0;
    bool popupOpen_ = false;
};

}  // namespace ph
