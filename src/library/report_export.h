#pragma once

#include <QStringList>

class QTextStream;

namespace ph::library {

// The headless export of the register (phregistry-export --help lists the
// options):
//   phregistry-export --settings FILE --output OUT.pdf [--csv OUT.csv]
//       [--company N] [--line ID] [--date DD/MM/YYYY] [--situation 0|1|2]
//       [--qualifications A,B] [--lots 12,15] [--chambers 3,4]
//   phregistry-export --settings FILE --csv OUT.csv [choices as above]
//   phregistry-export --settings FILE --from DD/MM/YYYY --to DD/MM/YYYY
//       --output-dir DIR [--force] [choices but --date]
//   phregistry-export --settings FILE --list-lines [--company N]
// Starts the library as a host does, connects with the settings text and
// runs the report as the window would with the options' choices over its
// defaults (the first line, today, every situation): a list value that the
// window's lookups would not offer for the line and day is refused with the
// window's words. The PDF and the CSV come from one run and one read of the
// database. Writes each file's path to `out` and returns 0 (a day without
// readings is said on `err` too); or a Portuguese message to `err` and 1,
// leaving the files at the output paths as they were and no temporary file.
// Every write is checked; the PDF and the CSV are published together or not
// at all; a report replaces only a regular file the user may write that is
// neither the settings text nor the database. A range writes one PDF per day
// with readings into the folder, says each day's progress, skip or failure
// on `err`, and returns 1 when a day failed or a listed lot or chamber was
// found on no day. `arguments` excludes the program name.
int runReportExport(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace ph::library
