#pragma once

#include <QStringList>

#include <vector>

class TF_RMapaRegistroPHV6;

namespace ph {

// A value of a reading as the report prints it. A number keeps the
// separators of the process format settings the report prints with.
struct PrintedValue {
    QString text;
    bool number = false;
};

// The readings of a report, one row per half carcass, with their headings:
// chamber, opening, lot, sequence, band, qualification, SISBOV, pH,
// "Conforme Para", reason and conformity (the red cell).
struct PrintedReadings {
    QStringList headings;
    std::vector<std::vector<PrintedValue>> rows;
};

// The readings the report of the window's choices prints, in print order,
// each value through the report field that prints it, the conformity as the
// reading row colours it. Opens the report's data sets as a print does.
PrintedReadings printedReadings(TF_RMapaRegistroPHV6& window);

}  // namespace ph
