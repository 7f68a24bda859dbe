#pragma once

#include "platform/data/client_data_set.h"
#include "platform/report/pipeline.h"

namespace ph::report {

// A client data set as the rows of a report or sub-report. Moving the
// pipeline moves the data set's own cursor, so before-print handlers read the
// record being printed.
class DataSetPipeline : public Pipeline {
public:
    explicit DataSetPipeline(ClientDataSet& dataSet) : dataSet_(dataSet) {}

    bool isOpen() const override { return dataSet_.active(); }
    bool hasRow(int row) override { return dataSet_.hasRow(row); }
    void moveTo(int row) override { dataSet_.setRecNo(row); }
    Variant value(const QString& fieldName) const override { return dataSet_.value(fieldName); }

private:
    ClientDataSet& dataSet_;
};

}  // namespace ph::report
