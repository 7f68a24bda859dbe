#pragma once

#include "platform/data/variant.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace ph::report {

// The rows a report or sub-report prints from, row after row: the engine
// asks whether a row is there when it reaches it, so rows may be read as
// they print. A before-print handler may refill a pipeline before its report
// or sub-report starts, and the new rows then print. A closed pipeline has
// no rows.
class Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual bool isOpen() const = 0;
    // Whether there is a row `row` (from 0), read ahead if need be; the
    // current row stays.
    virtual bool hasRow(int row) = 0;
    // Makes `row` (from 0) the current row, also for the handlers that read
    // the data set behind the pipeline.
    virtual void moveTo(int row) = 0;
    // A field of the current row; an unknown field raises ph::Error.
    virtual Variant value(const QString& fieldName) const = 0;
};

// Rows held in memory: named fields, rows of values.
class MemoryPipeline : public Pipeline {
public:
    using Row = std::vector<Variant>;

    explicit MemoryPipeline(const QStringList& fieldNames);

    // Replaces the rows and opens the pipeline on the first one.
    void open(std::vector<Row> rows);
    void close();
    int currentRow() const { return current_; }

    bool isOpen() const override { return open_; }
    int recordCount() const;
    bool hasRow(int row) override { return row >= 0 && row < recordCount(); }
    void moveTo(int row) override;
    Variant value(const QString& fieldName) const override;

private:
    QHash<QString, int> fieldIndex_;
    std::vector<Row> rows_;
    int current_ = 0;
    bool open_ = false;
};

}  // namespace ph::report
