#pragma once
#include "platform/db/DataSet.h"

namespace kolva::db {

// A dataset held only in memory, with the same interface as Query. Declare
// the fields with addField before opening; opening starts empty, closing
// drops the records.
class MemTable : public DataSet {
public:
    MemTable() = default;
    // Removes every record (the table stays open).
    void emptyTable();

protected:
    void loadData() override;
    void writeRow(const Row &, UpdateStatus) override {}
};

} // namespace kolva::db
