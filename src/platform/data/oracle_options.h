#pragma once

#include <QString>

namespace ph {

// The connection parameter, read from the settings text, that sets how many
// rows the Oracle client brings per round trip.
inline constexpr const char* kPrefetchRowsParam = "PREFETCH ROWS";
inline constexpr int kDefaultPrefetchRows = 500;
inline constexpr int kMaxPrefetchRows = 100000;

// The connect options of Qt's Oracle driver for a prefetch of `prefetchRows`
// rows (the parameter's text; empty gives the default). Anything but a whole
// number from 1 to kMaxPrefetchRows raises an error that names the setting.
QString oracleConnectOptions(const QString& prefetchRows);

}  // namespace ph
