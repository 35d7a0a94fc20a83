#include "platform/office/XlsxWorkbook.h"

#include "platform/rtl/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <cerrno>
#include <xlsxwriter.h>
#include <zip.h>

namespace kolva::office {

// ---- XlsxSheet --------------------------------------------------------------

void XlsxSheet::put(int row, int column, Cell cell)
{
    if (row < 0 || column < 0)
        throw std::out_of_range("XlsxSheet: negative row or column");
    if (size_t(row) >= m_rows.size())
        m_rows.resize(size_t(row) + 1);
    m_rows[size_t(row)][column] = std::move(cell);
}

void XlsxSheet::writeNumber(int row, int column, double value)
{
    put(row, column, {Cell::Kind::Number, value});
}

void XlsxSheet::writeInteger(int row, int column, qint64 value)
{
    put(row, column, {Cell::Kind::Integer, qlonglong(value)});
}

void XlsxSheet::writeText(int row, int column, const QString &text)
{
    put(row, column, {Cell::Kind::Text, text});
}

void XlsxSheet::writeDate(int row, int column, const QDate &date)
{
    put(row, column, {Cell::Kind::Date, date});
}

void XlsxSheet::writeDateTime(int row, int column, const QDateTime &dateTime)
{
    put(row, column, {Cell::Kind::DateTime, dateTime});
}

void XlsxSheet::clear()
{
    m_rows.clear();
    m_widths.clear();
}

void XlsxSheet::setColumnWidth(int column, double width)
{
    m_widths[column] = width;
}

double XlsxSheet::columnWidth(int column) const
{
    const auto it = m_widths.find(column);
    return it == m_widths.end() ? DefaultColumnWidth : it->second;
}

const XlsxSheet::Cell *XlsxSheet::cell(int row, int column) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    const auto &cells = m_rows[size_t(row)];
    const auto it = cells.find(column);
    return it == cells.end() ? nullptr : &it->second;
}

// ---- XlsxWorkbook -----------------------------------------------------------

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;

XlsxSheet &XlsxWorkbook::addSheet(const QString &name)
{
    m_sheets.push_back(std::make_unique<XlsxSheet>(name));
    return *m_sheets.back();
}

namespace {

[[noreturn]] void fail(const QString &what, lxw_error error)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error)))
                                 .toStdString());
}

lxw_datetime toLxw(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    lxw_datetime v{};
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    v.hour = t.hour();
    v.min = t.minute();
    v.sec = t.second() + t.msec() / 1000.0;
    return v;
}

// Writes the sheets into an open libxlsxwriter workbook.
void writeSheets(lxw_workbook *book, const std::vector<std::unique_ptr<XlsxSheet>> &sheets,
                 const QString &fallbackName)
{
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");

    auto addSheet = [&](const QString &name) {
        const QByteArray utf8 = name.toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(book, name.isEmpty() ? nullptr : utf8.constData());
        if (!ws)
            throw std::runtime_error(QStringLiteral("Nome de planilha inválido: %1").arg(name).toStdString());
        return ws;
    };

    if (sheets.empty()) {
        addSheet(fallbackName);
        return;
    }
    for (const auto &sheet : sheets) {
        lxw_worksheet *ws = addSheet(sheet->name());
        // Widths first: libxlsxwriter keeps them apart from the cells.
        for (const auto &[column, width] : sheet->columnWidths()) {
            const lxw_error e = worksheet_set_column(ws, lxw_col_t(column), lxw_col_t(column), width, nullptr);
            if (e != LXW_NO_ERROR)
                fail(QStringLiteral("Largura da coluna %1").arg(column + 1), e);
        }
        for (int row = 0; row < sheet->rowCount(); ++row) {
            for (const auto &[column, cell] : sheet->row(row)) {
                const auto r = lxw_row_t(row);
                const auto c = lxw_col_t(column);
                lxw_error e = LXW_NO_ERROR;
                switch (cell.kind) {
                case XlsxSheet::Cell::Kind::Number:
                case XlsxSheet::Cell::Kind::Integer:
                    e = worksheet_write_number(ws, r, c, cell.value.toDouble(), nullptr);
                    break;
                case XlsxSheet::Cell::Kind::Text: {
                    const QByteArray utf8 = cell.value.toString().toUtf8();
                    e = worksheet_write_string(ws, r, c, utf8.constData(), nullptr);
                    break;
                }
                case XlsxSheet::Cell::Kind::Date: {
                    lxw_datetime dt = toLxw(QDateTime(cell.value.toDate(), QTime(0, 0)));
                    e = worksheet_write_datetime(ws, r, c, &dt, dateFormat);
                    break;
                }
                case XlsxSheet::Cell::Kind::DateTime: {
                    const QDateTime value = cell.value.toDateTime();
                    lxw_datetime dt = toLxw(value);
                    e = worksheet_write_datetime(ws, r, c, &dt,
                                                 value.time() == QTime(0, 0) ? dateFormat : dateTimeFormat);
                    break;
                }
                }
                if (e != LXW_NO_ERROR)
                    fail(QStringLiteral("Célula (%1, %2)").arg(row + 1).arg(column + 1), e);
            }
        }
    }
}

} // namespace

void XlsxWorkbook::save(const QString &path) const
{
    // libxlsxwriter writes the workbook itself, to the temporary name beside
    // the target; the file is then checked (a whole zip archive, on the disk)
    // and only then takes the target's place.
    rtl::PendingOutputFile file(path);
    const QByteArray encoded = QFile::encodeName(file.temporaryPath());
    lxw_workbook *book = workbook_new(encoded.constData());
    if (!book)
        file.fail(errno);
    try {
        writeSheets(book, m_sheets, QStringLiteral("Plan1"));
    } catch (...) {
        workbook_close(book);
        throw;
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeErrno = errno;
    if (closed == LXW_ERROR_CREATING_XLSX_FILE || closed == LXW_ERROR_CREATING_TMPFILE
        || closed == LXW_ERROR_ZIP_FILE_OPERATION || closed == LXW_ERROR_ZIP_PARAMETER_ERROR
        || closed == LXW_ERROR_ZIP_BAD_ZIP_FILE || closed == LXW_ERROR_ZIP_INTERNAL_ERROR
        || closed == LXW_ERROR_ZIP_FILE_ADD || closed == LXW_ERROR_ZIP_CLOSE)
        file.fail(closeErrno);
    if (closed != LXW_NO_ERROR)
        fail(QStringLiteral("Não foi possível gravar o arquivo %1").arg(path), closed);
    file.finish(true);
    int zipError = 0;
    zip_t *archive = zip_open(encoded.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!archive)
        file.fail(0);
    zip_discard(archive);
    file.commit();
}

} // namespace kolva::office
