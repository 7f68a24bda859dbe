#pragma once

#include <QString>

namespace ph {

// The connection parameter, read from the settings text, that sets how many
// rows the Oracle client brings per round trip.
inline constexpr const char* kPrefetchRowsParam = "PREFETCH ROWS";
inline constexpr int kDefaultPrefetchRows = 500;
inline constexpr int kMaxPrefetchRows = 100000;

// The rows of a prefetch given as the parameter's text (empty gives the
// default). Anything but a whole decimal number from 1 to kMaxPrefetchRows
// raises an error that names the setting.
int prefetchRowsOf(const QString& text);

// The connect options of Qt's Oracle driver for a prefetch of `prefetchRows`
// rows (the parameter's text, as prefetchRowsOf reads it).
QString oracleConnectOptions(const QString& prefetchRows);

}  // namespace ph
