// Every file writer of the platform on a real full disk (a 64 KB tmpfs filled
// to the last byte, tests/support/on-full-disk.sh): the writer fails with the
// Portuguese reason, the previous file keeps its bytes and no temporary file
// is left beside it.
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/office/CsvFile.h"
#include "platform/office/DocxTemplate.h"
#include "platform/office/XlsxWorkbook.h"
#include "platform/print/PdfOutput.h"
#include "platform/report/Render.h"
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/UserSettings.h"
#include "tests/support/FullDisk.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {

using kolva::testing::FullDiskFolder;
using kolva::testing::fileBytes;
using kolva::testing::putFile;

// Put at the target before the disk is filled and compared byte for byte afterwards, so a writer
// that truncates or partly overwrites the old file is caught.
const QByteArray kPrevious("conteúdo anterior, que tem de ficar\n");
// Only a fragment of the message: the checks use contains, which leaves each writer free to add
// the path or other words around it.
const QString kFull = QStringLiteral("não há espaço livre no disco");

// The message of whatever the writer raised; empty when it raised nothing.
QString failureOf(const std::function<void()> &write)
{
    // OutputFileError gives its text as a QString, while the text of other exceptions is read as
    // UTF-8 so that the accents of kFull can match. A writer that wrongly succeeds yields an empty
    // string, which then fails the check for kFull.
    try {
        write();
    } catch (const kolva::rtl::OutputFileError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// One page of 40 text lines. The last one starts at 40 + 39 * 24 = 976 and ends at 996, inside the
// page height of 1123, so the whole text belongs to the page that is written.
kolva::report::Document reportDocument()
{
    kolva::report::Document doc;
    doc.title = QStringLiteral("Relatório");
    kolva::report::Page page;
    page.size = QSizeF(794, 1123);
    for (int i = 0; i < 40; ++i) {
        kolva::report::TextRun run;
        run.rect = QRectF(40, 40 + i * 24, 700, 20);
        run.text = QStringLiteral("Linha %1 do relatório, com texto bastante para ocupar espaço").arg(i);
        page.items.emplace_back(run);
    }
    doc.pages.push_back(page);
    return doc;
}

// Page, line and column count from 1 here. The 60 lines stay below the 66 the page holds, so one
// page is enough.
kolva::print::PrintDocument printDocument()
{
    kolva::print::PrintDocument doc;
    doc.pageCount = 1;
    doc.pageLines = 66;
    doc.pageColumns = 136;
    for (int line = 1; line <= 60; ++line) {
        kolva::print::PrintCell cell;
        cell.page = 1;
        cell.line = line;
        cell.column = 1;
        cell.text = QStringLiteral("CONTRAFILÉ BOVINO CONGELADO %1").arg(line);
        doc.cells << cell;
    }
    return doc;
}

// One row of the parameterised test: name labels failures and becomes part of the test name, file
// is the target's name on the full disk, and write must throw when it cannot store its output.
struct Writer {
    const char *name;
    const char *file;
    std::function<void(const QString &path)> write;
};

// A local static is built on the first call, whichever of the suite's instantiation and the tests
// comes first. All of them share one list, so an index means the same writer everywhere.
const std::vector<Writer> &writers()
{
    static const std::vector<Writer> all = {
        // A remittance of two slips (smaller than any buffer) and a large one.
        {"small bytes", "remessa.rem",
         [](const QString &path) { kolva::rtl::writeOutputFile(path, QByteArray(800, 'r')); }},
        {"large bytes", "remessa-grande.rem",
         [](const QString &path) { kolva::rtl::writeOutputFile(path, QByteArray(200000, 'r')); }},
        {"producer in small pieces", "captura.txt",
         [](const QString &path) {
             // Delivers 2000 * 10 = 20000 bytes and ignores the result of each write, so the
             // failure has to be noticed by writeOutputFile and not by the producer.
             kolva::rtl::writeOutputFile(path, [](QIODevice &d) {
                 for (int i = 0; i < 2000; ++i)
                     d.write("0123456789", 10);
             });
         }},
        {"report PDF", "relatorio.pdf",
         [](const QString &path) { kolva::report::writePdf(reportDocument(), path); }},
        {"report PNG", "pagina.png",
         [](const QString &path) { kolva::report::writePng(reportDocument(), 0, path); }},
        {"print PDF", "certificado.pdf",
         [](const QString &path) { kolva::print::writePdf(printDocument(), path); }},
        {"xlsx", "planilha.xlsx",
         [](const QString &path) {
             // The workbook is filled in memory first; the target path comes in only with save,
             // where the failure is expected.
             kolva::office::XlsxWorkbook book;
             auto &sheet = book.addSheet(QStringLiteral("Dados"));
             for (int row = 0; row < 200; ++row)
                 sheet.writeText(row, 0, QStringLiteral("linha %1").arg(row));
             book.save(path);
         }},
        {"csv", "dados.csv",
         [](const QString &path) {
             kolva::office::CsvFile csv;
             for (int row = 0; row < 500; ++row)
                 csv.addLine({QStringLiteral("linha %1").arg(row), QStringLiteral("valor")});
             csv.save(path);
         }},
        {"blob", "foto.bin",
         [](const QString &path) {
             // The row is posted before its field is saved, so the 30000 bytes come from a stored
             // record and the only file involved is the target.
             kolva::db::MemTable t;
             t.addField(QStringLiteral("FOTO"), kolva::db::FieldType::Blob);
             t.open();
             t.append();
             t.fieldByName(QStringLiteral("FOTO")).setValue(QByteArray(30000, 'f'));
             t.post();
             t.fieldByName(QStringLiteral("FOTO")).saveToFile(path);
         }},
    };
    return all;
}

// The parameter is an index into writers(), not a Writer, so a new entry in that list gets its
// test without any other change.
class FullDiskWriters : public ::testing::TestWithParam<size_t> {};

TEST_P(FullDiskWriters, FailWithTheReasonAndKeepThePreviousFile)
{
    const Writer &w = writers().at(GetParam());
    FullDiskFolder disk;
    ASSERT_TRUE(disk.valid()) << "run under tests/support/on-full-disk.sh";
    const QString path = disk.filePath(QString::fromLatin1(w.file));
    // The old file has to be written before fill(), since afterwards there is no room left for it.
    putFile(path, kPrevious);
    ASSERT_TRUE(disk.fill());

    const QString message = failureOf([&] { w.write(path); });
    EXPECT_TRUE(message.contains(kFull)) << w.name << ": " << message.toStdString();
    // The user must learn which file failed, so the message has to carry the full target path as
    // well as the reason.
    EXPECT_TRUE(message.contains(path)) << w.name << ": " << message.toStdString();
    EXPECT_EQ(fileBytes(path), kPrevious) << w.name;
    // The whole listing is compared, so a leftover temporary file shows up whatever its name is.
    EXPECT_EQ(disk.names(), QStringList{QString::fromLatin1(w.file)}) << w.name;
}

INSTANTIATE_TEST_SUITE_P(Every, FullDiskWriters, ::testing::Range(size_t(0), writers().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "small bytes" becomes "small_bytes". Names must also be
                             // unique after the replacement. The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name = writers().at(info.param).name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A filled Word model: the model lies outside the full disk, the output on it.
TEST(FullDiskWriter, FilledWordModel)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString model = work.filePath(QStringLiteral("modelo.docx"));
    QProcess make;
    // The model is made by a Python script on the ordinary disk before the other one is filled, so
    // the later failure can only concern the output.
    make.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(KOLVA_OFFICE_TEST_DIR "/docx_model.py"), QStringLiteral("make"), model});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    FullDiskFolder disk;
    ASSERT_TRUE(disk.valid());
    const QString path = disk.filePath(QStringLiteral("preenchido.docx"));
    putFile(path, kPrevious);
    ASSERT_TRUE(disk.fill());
    const QString message = failureOf([&] {
        kolva::office::fillDocxTemplate(model, path,
                                        {{kolva::office::docxTagOf(QStringLiteral("NUMERO_INVOICE")),
                                          QStringLiteral("INV-0042/2024")}});
    });
    EXPECT_TRUE(message.contains(kFull)) << message.toStdString();
    EXPECT_EQ(fileBytes(path), kPrevious);
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("preenchido.docx")});
}

// A file of the private folder, when the temporary folder is the full disk.
TEST(FullDiskWriter, PrivateFolderFile)
{
    FullDiskFolder disk;
    ASSERT_TRUE(disk.valid());
    // Set before the first writeFile of this test, so that the private folder is created on the
    // small disk. The variable belongs to the whole process, which is why it is removed at the
    // end.
    qputenv("TMPDIR", QFile::encodeName(disk.path()));
    const QString path = kolva::rtl::PrivateFolder::writeFile(QStringLiteral("anexo.pdf"), kPrevious);
    ASSERT_TRUE(disk.fill());
    // The same file name is used again with larger content, so this call would replace the first
    // file, and it is the first content that must survive.
    const QString message = failureOf(
        [&] { kolva::rtl::PrivateFolder::writeFile(QStringLiteral("anexo.pdf"), QByteArray(30000, 'a')); });
    EXPECT_TRUE(message.contains(kFull)) << message.toStdString();
    EXPECT_EQ(fileBytes(path), kPrevious);
    // QDir::Hidden is included because a temporary file whose name starts with a dot would
    // otherwise escape the listing.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("anexo.pdf")});
    qunsetenv("TMPDIR");
}

// The outputs of one run whole or nothing together: the first lies on an
// ordinary disk and fits, the second does not fit on the full one; neither
// previous file is replaced, and no temporary file stays on either disk.
TEST(FullDiskWriter, OutputsOfOneRunTogether)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString first = work.filePath(QStringLiteral("remessa.rem"));
    putFile(first, kPrevious);
    FullDiskFolder disk;
    ASSERT_TRUE(disk.valid());
    const QString second = disk.filePath(QStringLiteral("boletos.pdf"));
    const QString third = disk.filePath(QStringLiteral("pequeno.txt"));
    putFile(second, kPrevious);
    putFile(third, kPrevious);
    // Leaves a little room instead of none: the 100 bytes of the third file fit, the 200000 of the
    // second do not. The group therefore fails after some of its outputs have already been
    // written.
    ASSERT_TRUE(disk.fill(8192));

    const QString message = failureOf([&] {
        // The group is not passed to the writers; it takes effect by being alive while they run.
        // The exception from the last write skips commit and destroys the group on leaving the
        // lambda, so the checks below see the state after it has been given up.
        kolva::rtl::OutputGroup group;
        kolva::rtl::writeOutputFile(first, QByteArray(800, 'r'));
        kolva::rtl::writeOutputFile(third, QByteArray(100, 't'));  // fits in the room left
        kolva::rtl::writeOutputFile(second, QByteArray(200000, 'p'));
        group.commit();
    });
    EXPECT_TRUE(message.contains(kFull)) << message.toStdString();
    // Two outputs were written without trouble before the failure, so the message must name the
    // one that did not fit.
    EXPECT_TRUE(message.contains(second)) << message.toStdString();
    EXPECT_EQ(fileBytes(first), kPrevious);
    EXPECT_EQ(fileBytes(second), kPrevious);
    EXPECT_EQ(fileBytes(third), kPrevious);
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("remessa.rem")});
    EXPECT_EQ(disk.names(), (QStringList{QStringLiteral("boletos.pdf"), QStringLiteral("pequeno.txt")}));
}

// The user's settings file: a value that cannot be stored leaves every value
// stored before readable, and says why.
TEST(FullDiskWriter, UserSettings)
{
    using kolva::rtl::UserSettings;
    FullDiskFolder disk;
    ASSERT_TRUE(disk.valid());
    UserSettings::setFolder(disk.path());
    // Stored while there is still room, which creates the settings file whose bytes are compared
    // later.
    ASSERT_TRUE(UserSettings::setValue(QStringLiteral("Seguranca"), QStringLiteral("ChaveSenhaEmail"),
                                       QStringLiteral("a-chave-guardada")));
    const QByteArray before = fileBytes(UserSettings::filePath());
    ASSERT_TRUE(disk.fill());

    QString why;
    // setValue reports failure by returning false and filling why, so failureOf is not used here.
    // The 3000 characters make the file outgrow what it already occupies.
    EXPECT_FALSE(UserSettings::setValue(QStringLiteral("Software\\Quenvora\\Preferencias"),
                                        QStringLiteral("localizadorPrincipal"), QString(3000, u'x'), &why));
    EXPECT_TRUE(why.contains(kFull)) << why.toStdString();
    EXPECT_EQ(fileBytes(UserSettings::filePath()), before);
    // Reads through the class as well as comparing the file, since the failed call must not
    // disturb what later readers are given.
    EXPECT_EQ(UserSettings::text(QStringLiteral("Seguranca"), QStringLiteral("ChaveSenhaEmail")),
              QStringLiteral("a-chave-guardada"));
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("kolva.ini")});
    // The folder is static state that outlives this test, so it is cleared before the temporary
    // disk goes away.
    UserSettings::setFolder(QString());
}

} // namespace
