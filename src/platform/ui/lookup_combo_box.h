#pragma once

#include "platform/ui/event.h"

#include <QComboBox>

namespace ph {

class ClientDataSet;

// A drop-down list of the rows of a data set: it shows one field and stands
// for another, the key. Choosing a row, or setting the key, moves the data
// set's cursor to that row, so the rest of the row can be read there.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    DBLookupComboBox(ClientDataSet& listSource, QString keyField, QString listField, QWidget* parent = nullptr);

    // The key of the row shown; 0 when none is.
    double keyValue() const;
    // Shows the row with this key and moves the data set there; no row has
    // it: nothing is shown and the cursor stays.
    void setKeyValue(double key);

    // In the open list, a text that more than one row shows is followed by
    // "(<caption> <value of field>)", so the rows can be told apart; the
    // closed box shows the text alone.
    void setDetailOfRepeatedText(const QString& field, const QString& caption);
    // The text of a row in the open list.
    QString listText(int row) const;

    // Raised each time the list closes, whether or not the choice changed,
    // with the data set standing on the row shown.
    Event<void(QObject* Sender)> OnCloseUp;

    void showPopup() override;
    void hidePopup() override;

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
