#pragma once
// Small fixtures for the report-screen tests: an in-memory table, a grid
// over it, and the text pdftotext extracts from a PDF file.
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DbGrid.h"

#include <QProcess>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace kolva::testsupport {

struct FieldSpec {
    QString name;
    db::FieldType type;
    QString label; // display label ("" keeps the name)
};

// An open in-memory table with the given fields and rows.
inline std::unique_ptr<db::MemTable> makeTable(const std::vector<FieldSpec> &fields,
                                               const std::vector<QVariantList> &rows)
{
    auto table = std::make_unique<db::MemTable>();
    for (const FieldSpec &f : fields) {
        db::Field &field = table->addField(f.name, f.type, f.type == db::FieldType::String ? 60 : 0);
        if (!f.label.isEmpty())
            field.setDisplayLabel(f.label);
    }
    table->open();
    for (const QVariantList &row : rows) {
        table->append();
        for (int i = 0; i < row.size(); ++i)
            table->field(i).setValue(row[i]);
        table->post();
    }
    table->first();
    return table;
}

// The text of a PDF as `pdftotext -layout` extracts it; pages end with a
// form feed.
inline ui::GridColumn column(const QString &field, const QString &caption)
{
    ui::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    return c;
}

inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPageCount(const QString &path)
{
    return int(pdfText(path).count(QChar(u'\f')));
}

} // namespace kolva::testsupport
