#pragma once

#include "reports/ph_registry/ph_registry_data.h"
#include "session/global_library.h"

#include <QTemporaryDir>

class QCommandLineParser;

namespace ph::bench {

// A heavy slaughter day written into a throw-away embedded database, and the
// library's data module connected to it for as long as this lives.
//   --chambers N --readings N --seed N
class HeavyDay {
public:
    static void addOptions(QCommandLineParser& parser);

    // Writes the day the options of the processed parser ask for, prints
    // what it wrote, and connects.
    explicit HeavyDay(const QCommandLineParser& parser);
    HeavyDay(const HeavyDay&) = delete;
    HeavyDay& operator=(const HeavyDay&) = delete;

    Connection& connection() { return module_.DBXConnection; }
    // The whole day of the main production line, every situation.
    ReportSelection selection() const;

private:
    // Makes a data module the library's for as long as it lives.
    class LibraryScope {
    public:
        explicit LibraryScope(TGlobal_Library& module) { Global_Library = &module; }
        ~LibraryScope() { Global_Library = nullptr; }
        LibraryScope(const LibraryScope&) = delete;
        LibraryScope& operator=(const LibraryScope&) = delete;
    };

    QTemporaryDir dir_;
    QDate day_;
    TGlobal_Library module_{nullptr};
    LibraryScope scope_{module_};
};

}  // namespace ph::bench
