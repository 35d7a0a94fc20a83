/*
 * Hands the workbook's path to an embedded Python script, which prints one JSON array with an
 * object per sheet, and turns that output into plain structs. The cells stay as JSON rows inside
 * each sheet and are unpacked into an XlsxCell only when asked for.
 */
#pragma once
// Reads an .xlsx file back with python3-openpyxl, for tests: every sheet's
// name, column widths and cells with the type openpyxl gives them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <stdexcept>

namespace kolva::testing {

struct XlsxCell {
    QString type; // "n" number, "s" text, "d" date-time, "" empty
    QJsonValue value;
    QString numberFormat;
};

struct XlsxSheetData {
    QString name;
    QJsonObject widths; // column letter -> width (only columns with a width set)
    QJsonArray rows;    // rows of [type, value, number format]

    int rowCount() const { return int(rows.size()); }
    // A row or column past the stored data gives a default cell with an empty type, the same type
    // an empty cell has. An out-of-range row works because Qt's at() then returns an undefined
    // value, whose array is empty.
    XlsxCell cell(int row, int column) const // 0-based
    {
        const QJsonArray r = rows.at(row).toArray();
        if (column >= r.size())
            return {};
        const QJsonArray c = r.at(column).toArray();
        return {c.at(0).toString(), c.at(1), c.at(2).toString()};
    }
    // Without a width set in the file this gives -1, which no real width can equal.
    double width(const QString &letter) const { return widths.value(letter).toDouble(-1); }
};

inline std::vector<XlsxSheetData> readXlsx(const QString &path)
{
    // bool is tested before int because Python's bool is a subclass of int; the other way round,
    // True would come out as a number.
    static const char *script = R"PY(
import json, sys, datetime
from openpyxl import load_workbook
wb = load_workbook(sys.argv[1])
out = []
for ws in wb.worksheets:
    rows = []
    for row in ws.iter_rows():
        cells = []
        for c in row:
            v = c.value
            if v is None:
                cells.append(["", None, c.number_format])
            elif isinstance(v, (datetime.datetime, datetime.date)):
                cells.append(["d", v.isoformat(), c.number_format])
            elif isinstance(v, bool):
                cells.append(["b", v, c.number_format])
            elif isinstance(v, (int, float)):
                cells.append(["n", v, c.number_format])
            else:
                cells.append(["s", str(v), c.number_format])
        rows.append(cells)
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    out.append({"name": ws.title, "widths": widths, "rows": rows})
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("openpyxl could not read the workbook: "
                                 + p.readAllStandardError().toStdString());
    const QJsonArray sheets = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    std::vector<XlsxSheetData> result;
    for (const auto &s : sheets) {
        const QJsonObject o = s.toObject();
        result.push_back({o.value("name").toString(), o.value("widths").toObject(), o.value("rows").toArray()});
    }
    return result;
}

} // namespace kolva::testing
