#pragma once

#include <QStringList>

class QTextStream;

namespace ph::library {

// The headless export of a day's register:
//   phregistry-export --settings FILE --output OUT.pdf [--company N] [--line ID]
//       [--date DD/MM/YYYY] [--situation 0|1|2] [--qualifications A,B]
//       [--lots 12,15] [--chambers 3,4]
// Starts the library as a host does, connects with the settings text, opens
// the report window as the entry point does, sets its controls from the
// options and prints through its Imprime path into a PDF file. Writes the
// file's path to `out` and returns 0 (a day without readings is said on `err`
// too); or a Portuguese message to `err` and 1, leaving the file at the output
// path as it was and no temporary file. Every write is checked; the report
// replaces only a regular file the user may write that is neither the
// settings text nor the database. `arguments` excludes the program name.
int runReportExport(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace ph::library
