#pragma once

#include "platform/data/variant.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace ph::report {

// The rows a report or sub-report prints from. The engine reads the row count
// when the report or sub-report starts, so a before-print handler may refill
// a pipeline and the sub-report then prints the new rows. A closed pipeline
// has no rows.
class Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual bool isOpen() const = 0;
    virtual int recordCount() const = 0;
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
    int recordCount() const override;
    void moveTo(int row) override;
    Variant value(const QString& fieldName) const override;

private:
    QHash<QString, int> fieldIndex_;
    std::vector<Row> rows_;
    int current_ = 0;
    bool open_ = false;
};

}  // namespace ph::report
