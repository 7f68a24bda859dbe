#pragma once

#include "platform/data/variant.h"

#include <QString>

namespace ph::report {

// Number masks as report fields and sums use them: up to three sections
// "positive;negative;zero"; in a section 0 is a digit that always prints,
// # a digit that prints when needed, "." the decimal separator, "," asks for
// thousands separators, and text in quotes or around the digits prints as it
// is. The separators printed are those of the process format settings.
// An empty mask prints the shortest text that reads back the same number;
// infinity and NaN print as INF, -INF and NAN whatever the mask.
QString formatFloat(const QString& mask, double value);

// A field value as a report prints it: dates through a date-time mask (the
// platform's tokens, e.g. "dd/mm/yyyy hh:nn:ss"), numbers through a number
// mask, text unchanged; null prints blank, and so does a numeric zero when
// `blankWhenZero` is set.
QString formatDisplayValue(const Variant& value, const QString& mask, bool blankWhenZero);

}  // namespace ph::report
