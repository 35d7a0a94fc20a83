/*
 * Saves small workbooks and CSV files into a temporary folder and checks what ends up on disk.
 * Workbooks are read back through openpyxl, so cell types, formats and widths are those another
 * program sees, while CSV output is compared byte for byte. Several tests also look at the folder
 * and at the target's permissions or old contents, because a save has to replace the file whole or
 * leave it alone.
 */
#include "platform/office/CsvFile.h"
#include "platform/office/XlsxWorkbook.h"
#include "tests/platform/office/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva::office;
using kolva::testing::readXlsx;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

TEST(XlsxWorkbook, CellsReadBackWithTheirTypesAndFormats)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("planilha.xlsx");
    XlsxWorkbook book;
    XlsxSheet &sheet = book.addSheet("Relatório");
    sheet.writeText(0, 0, "Descrição");
    sheet.writeText(0, 1, "Valor");
    sheet.writeText(0, 2, "Data");
    sheet.writeText(0, 3, "Hora");
    sheet.writeText(1, 0, "São Paulo");
    sheet.writeNumber(1, 1, 1234.5);
    sheet.writeDate(1, 2, QDate(2024, 3, 15));
    sheet.writeDateTime(1, 3, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)));
    sheet.writeInteger(2, 1, 42);
    sheet.writeDateTime(2, 3, QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    sheet.setColumnWidth(0, 14);
    book.save(path);

    const auto sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1u);
    const auto &s = sheets[0];
    EXPECT_EQ(s.name, "Relatório");
    EXPECT_EQ(s.cell(0, 0).value.toString(), "Descrição");
    EXPECT_EQ(s.cell(1, 0).type, "s");
    EXPECT_EQ(s.cell(1, 0).value.toString(), "São Paulo");
    EXPECT_EQ(s.cell(1, 1).type, "n");
    EXPECT_DOUBLE_EQ(s.cell(1, 1).value.toDouble(), 1234.5);
    EXPECT_EQ(s.cell(1, 2).type, "d");
    // openpyxl returns a date cell as a date with a time, hence the midnight part though only a
    // date was written.
    EXPECT_EQ(s.cell(1, 2).value.toString(), "2024-03-15T00:00:00");
    EXPECT_EQ(s.cell(1, 2).numberFormat, "dd/mm/yyyy");
    EXPECT_EQ(s.cell(1, 3).value.toString(), "2024-03-15T10:30:05");
    EXPECT_EQ(s.cell(1, 3).numberFormat, "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(s.cell(2, 1).type, "n");
    EXPECT_EQ(s.cell(2, 1).value.toInt(), 42);
    EXPECT_EQ(s.cell(2, 3).numberFormat, "dd/mm/yyyy"); // midnight reads as a date
    // Nothing was written here; the cell exists because openpyxl pads each row to the full width
    // of the sheet.
    EXPECT_EQ(s.cell(2, 0).type, "");
    EXPECT_NEAR(s.width("A"), 14, 0.75); // Excel stores the width with its padding
    EXPECT_LT(s.width("B"), 0);          // never set
}

TEST(XlsxWorkbook, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("saida.xlsx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    XlsxWorkbook book;
    book.addSheet("Dados").writeText(0, 0, "novo");
    book.save(path);
    EXPECT_EQ(readXlsx(path)[0].cell(0, 0).value.toString(), "novo");
    // Hidden files are listed too, so a leftover temporary with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saida.xlsx"});
}

TEST(XlsxWorkbook, SavedFileGetsTheUsualPermissions)
{
    // A new workbook is readable like any other file the user writes; a
    // replaced one keeps the permissions it had.
    QTemporaryDir dir;
    const QString plain = dir.filePath("comum.txt");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    XlsxWorkbook book;
    book.addSheet("Dados").writeText(0, 0, "novo");
    const QString path = dir.filePath("nova.xlsx");
    book.save(path);
    // The text file was made by the same process under the same umask, so it shows the permissions
    // a new file normally gets.
    EXPECT_EQ(QFile::permissions(path), QFile::permissions(plain));

    // On Unix Qt reports the owner's rights under both the Owner and the User flags, so both are
    // set here for the exact comparison after the save.
    const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                      | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, kept));
    book.save(path);
    EXPECT_EQ(QFile::permissions(path), kept);
    EXPECT_EQ(readXlsx(path)[0].cell(0, 0).value.toString(), "novo");
}

TEST(XlsxWorkbook, FailuresThrowAndKeepTheOldFile)
{
    QTemporaryDir dir;
    XlsxWorkbook book;
    book.addSheet("A").writeText(0, 0, "x");
    EXPECT_THROW(book.save(dir.filePath("nao/existe/saida.xlsx")), std::runtime_error);

    // A sheet name Excel refuses fails the save; the existing file stays.
    const QString path = dir.filePath("mantido.xlsx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteúdo anterior");
    }
    XlsxWorkbook bad;
    // Adding the sheet is outside the expectation: the name is refused only when the workbook is
    // saved.
    bad.addSheet("nome[inválido]");
    EXPECT_THROW(bad.save(path), std::runtime_error);
    EXPECT_EQ(readAll(path), QByteArray("conteúdo anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mantido.xlsx"});
}

TEST(XlsxWorkbook, WorkbookWithoutSheetsStillOpens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vazio.xlsx");
    // With no sheet added, the save supplies one, since a workbook must hold at least one sheet.
    XlsxWorkbook().save(path);
    const auto sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Plan1");
}

TEST(CsvFile, BomCrLfAndSemicolonsRemoved)
{
    CsvFile csv;
    csv.addLine({"Código", "Descrição"});
    csv.addLine({"1", "Carne; bovina"});
    csv.addLine({"", "Açúcar"});
    // Every field ends with a semicolon, the last one included, so the empty first field of line
    // three leaves a lone semicolon at its start. A semicolon inside a value is dropped, which
    // turns "Carne; bovina" into "Carne bovina".
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QString("Código;Descrição;\r\n1;Carne bovina;\r\n;Açúcar;\r\n").toUtf8();
    EXPECT_EQ(csv.content(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("a.csv");
    csv.save(path);
    EXPECT_EQ(readAll(path), expected);
    EXPECT_THROW(csv.save(dir.filePath("nao/existe.csv")), std::runtime_error);
}
