#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace kolva::office {

// One worksheet of a workbook being built in memory. Rows and columns are
// counted from 0. A cell written twice keeps the last value.
class XlsxSheet {
public:
    explicit XlsxSheet(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    void writeNumber(int row, int column, double value);
    void writeInteger(int row, int column, qint64 value);
    void writeText(int row, int column, const QString &text);
    // A date cell shown as "dd/mm/yyyy".
    void writeDate(int row, int column, const QDate &date);
    // A date-time cell shown as "dd/mm/yyyy hh:mm:ss" (as "dd/mm/yyyy" when
    // the time is midnight).
    void writeDateTime(int row, int column, const QDateTime &dateTime);
    // Removes every cell and column width.
    void clear();

    // Column width in characters of the default font (Excel's unit). A
    // column without a width set has Excel's default width.
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    static constexpr double DefaultColumnWidth = 8.43;

    struct Cell {
        enum class Kind { Number, Integer, Text, Date, DateTime };
        Kind kind = Kind::Text;
        QVariant value;
    };
    const Cell *cell(int row, int column) const;
    int rowCount() const { return int(m_rows.size()); }
    // The cells of one row by column.
    const std::map<int, Cell> &row(int row) const { return m_rows.at(size_t(row)); }
    const std::map<int, double> &columnWidths() const { return m_widths; }

private:
    void put(int row, int column, Cell cell);

    QString m_name;
    std::vector<std::map<int, Cell>> m_rows;
    std::map<int, double> m_widths;
};

// A workbook built in memory and written as an .xlsx file in one go. The
// complete file takes the target's place in one step, so a failed save
// leaves an existing file as it was; a new file gets the permissions of any
// file the user writes, a replaced one keeps its own.
class XlsxWorkbook {
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Adds a worksheet; a workbook saved without any gets one named "Plan1".
    XlsxSheet &addSheet(const QString &name);
    XlsxSheet &sheet(int index) { return *m_sheets.at(size_t(index)); }
    int sheetCount() const { return int(m_sheets.size()); }

    // Throws std::runtime_error when the file cannot be written or a cell
    // cannot be stored (the message says which).
    void save(const QString &path) const;

private:
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};

} // namespace kolva::office
