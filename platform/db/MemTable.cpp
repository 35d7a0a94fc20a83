/*
 * Loads an in-memory dataset with columns but no rows, so closing and reopening is enough to empty
 * it.
 */
#include "platform/db/MemTable.h"

namespace kolva::db {

void MemTable::loadData()
{
    // Calculated and ClientOnly fields are left out of the stored columns.
    QList<QPair<QString, QPair<FieldType, int>>> columns;
    for (int i = 0; i < fieldCount(); ++i)
        if (field(i).kind() == FieldKind::Data)
            columns.append({field(i).fieldName(), {field(i).dataType(), field(i).size()}});
    beginLoad();
    for (const auto &c : columns)
        dataField(c.first, c.second.first, c.second.second);
    endLoad();
}

void MemTable::emptyTable()
{
    if (!active()) {
        open();
        return;
    }
    close();
    open();
}

} // namespace kolva::db
