#pragma once

#include "platform/errors.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace ph::library {

// The command line itself is wrong: the help says how it goes.
class UsageError : public Error {
public:
    using Error::Error;
};

// What the report prints, as the options choose it; what is not given is
// the window's default.
struct ChoiceOptions {
    std::optional<double> line;
    QString lineGiven;  // as typed, to name it
    std::optional<QDate> date;
    std::optional<int> situation;
    std::optional<QStringList> qualifications;
    std::optional<QStringList> lots;
    std::optional<QStringList> chambers;
};

// A range of days, one PDF per day in a folder.
struct RangeOptions {
    QDate from;
    QDate to;
    QString outputDir;
};

// The command line, parsed and checked once.
struct ExportOptions {
    QString settingsFile;
    std::optional<double> company;
    bool listLines = false;
    std::optional<QString> output;
    std::optional<QString> csv;
    std::optional<RangeOptions> range;
    ChoiceOptions choices;
};

// The arguments of phregistry-export (without the program name) as one
// value, every option checked: a command line that is wrong raises
// UsageError, a value that is wrong ph::Error, each with a Portuguese message.
ExportOptions parseOptions(const QStringList& arguments);

// A day as the export names it, dd/mm/yyyy.
QString shownDay(const QDate& day);

}  // namespace ph::library
