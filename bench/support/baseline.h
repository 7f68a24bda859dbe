#pragma once

#include "platform/data/query.h"
#include "reports/ph_registry/ph_registry_data.h"

#include <QHash>
#include <QString>
#include <vector>

class QPainter;

namespace ph::report {
class Document;
}

namespace ph::bench {

// The rows of a data set split by chamber, in the order they came.
struct SplitRows {
    ResultSet result;
    QHash<qint64, std::vector<int>> rowsOfChamber;
};

// What the report's pages need from the database, fetched with the least
// work: each data set once per run, every opening of the day in one statement
// (the report's own texts with the opening's condition widened to all of
// them, and the opening added where they total or group), split by chamber in
// memory; the legends built in memory from the anomaly rows instead of
// written to the scratch table and read back.
struct BaselineData {
    ResultSet openings;
    SplitRows readings;
    SplitRows totals;
    SplitRows lots;
    SplitRows legends;  // only the qualifications of the day's readings
    std::vector<std::pair<QString, int>> reasonLegend;  // description and readings, by code
};

BaselineData fetchBaseline(Connection& connection, const ReportSelection& selection);

// Paints the primitives of a page model onto a PDF file with each text laid
// out once per run (QStaticText), keyed by its font and text.
void paintWithCachedText(const report::Document& document, const QString& fileName);

}  // namespace ph::bench
