#pragma once

#include "reports/ph_registry/printed_readings.h"

#include <QByteArray>

namespace ph {
class FormatSettings;
}

namespace ph::library {

// The readings as a spreadsheet in Brazil opens them: UTF-8 with a byte-order
// mark, ";" between values, lines ended by CR LF, a value holding ";", a
// quote or a line break quoted as RFC 4180 has it, numbers with a decimal
// comma and no thousands separator (`printedWith` are the settings they were
// printed with). A text a spreadsheet would run as a formula (starting with
// "=", "+", "-", "@", a tab or a carriage return) gets a leading "'".
QByteArray readingsCsv(const PrintedReadings& readings, const FormatSettings& printedWith);

}  // namespace ph::library
