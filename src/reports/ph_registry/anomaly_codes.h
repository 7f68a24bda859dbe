#pragma once

#include <QString>
#include <QStringList>

namespace ph {

// The reason codes of a reading's ANOMALIAS text, a comma-delimited list
// read leniently: blanks and control characters before an item are skipped;
// an item ends at a comma, a blank or a control character; an item that
// starts with a double quote runs to the closing quote (two quotes inside
// stand for one); two commas in a row, or a comma at the very end, give an
// empty item. A NUL character ends the text.
QStringList splitAnomalyCodes(const QString& text);

}  // namespace ph
