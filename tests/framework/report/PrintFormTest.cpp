/*
 * Checks the print screen's button handling and its exports to workbook, PDF and CSV, by reading
 * back the files written and the messages shown. The fixture puts a scripted interaction in place
 * of the user, so answers, file names and dialog callbacks are queued before the call that asks
 * for them, and messages are recorded in order. Tela replaces the two button handlers and the call
 * that opens a file on the desktop, so nothing outside the test starts. The exports share one
 * small table whose values are chosen for their edge cases, and write into a temporary directory.
 */
#include "framework/report/TF_Print_Form5.h"
#include "framework/report/TF_RelatorioExportar.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/framework/report/Support.h"
#include "tests/platform/office/XlsxReadBack.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kolva;
using namespace kolva::framework;
namespace ts = kolva::testsupport;
using kolva::testing::readXlsx;
using Kind = ui::MessageKind;

namespace {

// The closing message of exportar_excel and exportar_pdf. The exportar_excel2 export ends with a
// question instead.
const QString Sucesso = QStringLiteral("Relatório exportado com sucesso");

// A file that cannot be opened gives an empty array, which fails a comparison with non-empty
// expected content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is flushed and closed when f goes out of scope, so its content is on disk once this
// returns. A failed ASSERT leaves the helper but not the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A print screen that records what the desktop was asked to open.
class Tela : public TF_Print_Form5 {
public:
    int visualiza = 0;
    int imprime = 0;
    bool throwOnPrint = false;
    // The answer abreNoSistema gives; false plays a desktop with no program for the file.
    bool desktopOpens = true;
    QStringList opened;
    std::function<void()> duringPreview;

    // Preview runs modally, so this handler, and the click that led to it, lasts until the preview
    // is closed. The guard test relies on that.
    void B_VisualizaClick() override
    {
        ++visualiza;
        Preview(this, *ppRelatorio);
    }
    // Counted before the throw, so a click whose handler fails still shows in the count.
    void B_ImprimeClick() override
    {
        ++imprime;
        if (throwOnPrint)
            throw std::runtime_error("impressora desligada");
    }

protected:
    // Records the path instead of starting a program, so a test can tell whether opening was asked
    // for and with which file.
    bool abreNoSistema(const QString &arquivo) override
    {
        opened << arquivo;
        return desktopOpens;
    }
};

// The scripted interaction is declared before the screen, so it is already in place when the
// screen is built and still there when it is destroyed.
struct PrintFormFixture : ::testing::Test {
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
    QTemporaryDir dir;
    // Row 1 has digits and a date stored as text, row 2 a semicolon inside a value and a null
    // text, and row 3 a null number and a null date. The titles differ from the field names, which
    // shows which of the two an export uses.
    std::unique_ptr<db::MemTable> table = ts::makeTable(
        {{"CODIGO", db::FieldType::Int32, "Código"},
         {"NOME", db::FieldType::String, "Nome"},
         {"VALOR", db::FieldType::Float, "Valor"},
         {"EMISSAO", db::FieldType::Date, "Emissão"},
         {"DOC", db::FieldType::String, "Documento"},
         {"OBS", db::FieldType::String, "Obs"}},
        {{1, "Alcatra", 1234.5, QDate(2024, 3, 5), "00123", "15/03/2024"},
         {2, "Picanha; especial", 10.25, QDate(2023, 12, 31), "ABC", QVariant()},
         {3, "São Paulo Frigorífico Ltda", QVariant(), QVariant(), "7", "texto"}});
    Tela tela;

    // Builds a path inside the temporary directory without creating anything there.
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

} // namespace

TEST_F(PrintFormFixture, ToolBarAndWindow)
{
    EXPECT_EQ(tela.windowTitle(), "Relatorio");
    struct B {
        QToolButton *button;
        const char *caption, *hint;
        bool visible;
    };
    for (const B &b : {B{tela.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", true},
                       B{tela.B_Imprime, "&Imprime", "Imprimir o relatório", true},
                       B{tela.B_Exportar, "E&xportar", "Exportar", false},
                       B{tela.B_Envia, "&Envia", "Enviar E-mail", false},
                       B{tela.B_Sair, "&Sair", "Fechar a janela", true}}) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        // The screen is not shown in this test, so isVisible would be false for every button.
        // isVisibleTo tells whether the button would appear if the screen did.
        EXPECT_EQ(b.button->isVisibleTo(&tela), b.visible) << b.caption;
    }
}

TEST_F(PrintFormFixture, SecondClickWhilePreviewRunsIsIgnored)
{
    tela.ppRelatorio->addBand(report::BandKind::Detail, "d", 20).add<report::Label>("l", "Relatório de teste").setGeometry(0, 0, 300, 20);
    // The callback runs inside the first click. Both inner clicks arrive while the guard is set
    // and must be dropped, the one on the other button included.
    script.onModal([&](QDialog &preview) {
        EXPECT_TRUE(tela.botaoClicado());
        tela.B_Visualiza->click();
        tela.B_Imprime->click();
        preview.close();
    });
    // Returns after the callback has closed the preview, so the counters are final: one preview,
    // not two, and no print.
    tela.B_Visualiza->click();
    EXPECT_EQ(tela.visualiza, 1);
    EXPECT_EQ(tela.imprime, 0);
    EXPECT_FALSE(tela.botaoClicado());
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].formClass, "kolva::framework::TF_Preview");

    // Once the preview ended, both buttons work again.
    tela.B_Imprime->click();
    EXPECT_EQ(tela.imprime, 1);
    // A callback serves one dialog, so the second preview needs its own.
    script.onModal([](QDialog &preview) { preview.close(); });
    tela.B_Visualiza->click();
    EXPECT_EQ(tela.visualiza, 2);
}

TEST_F(PrintFormFixture, FailingHandlerReleasesTheGuard)
{
    QStringList errors;
    // An exception from a click handler ends up here instead of reaching the test. The handler
    // captures errors by reference, so it is removed before that list goes out of scope.
    ui::app().setExceptionHandler([&](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    tela.throwOnPrint = true;
    tela.B_Imprime->click();
    // The second click is the real check: it reaches the handler only if the first one, which
    // ended in an exception, released the guard.
    tela.B_Imprime->click();
    ui::app().removeExceptionHandler();
    EXPECT_EQ(tela.imprime, 2);
    EXPECT_EQ(errors, QStringList({"impressora desligada", "impressora desligada"}));
    EXPECT_FALSE(tela.botaoClicado());
}

TEST_F(PrintFormFixture, ExcelExportTypesCellsByTheirTextAndWidensColumns)
{
    const QString file = path("excel.xlsx");
    // A column count of 0 exports all six columns.
    tela.exportar_excel(*table, file, 0);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].kind, Kind::Information);
    EXPECT_EQ(script.messages()[0].text, Sucesso);

    const auto sheets = readXlsx(file);
    ASSERT_EQ(sheets.size(), 1u);
    const auto &s = sheets[0];
    // One title row plus three records, so record 1 is at row index 1.
    ASSERT_EQ(s.rowCount(), 4);
    const QStringList header = {"Código", "Nome", "Valor", "Emissão", "Documento", "Obs"};
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(s.cell(0, c).value.toString(), header[c]);
    // One expected cell, with row and column counted from 0. The type is "n" for a number, "s" for
    // text, "d" for a date and empty for a cell without a value.
    struct Expect {
        int row, column;
        const char *type;
        QVariant value;
    };
    // This export looks at a value's text and not at its field type, so "00123" becomes 123 and
    // loses its leading zeros. "ABC" and "texto" read as neither number nor date and stay text.
    const Expect cells[] = {
        {1, 0, "n", 1},
        {1, 1, "s", "Alcatra"},
        {1, 2, "n", 1234.5},
        {1, 3, "d", "2024-03-05T00:00:00"},
        {1, 4, "n", 123},               // digits in a text column arrive as a number
        {1, 5, "d", "2024-03-15T00:00:00"}, // and a date written as text as a date
        {2, 1, "s", "Picanha; especial"},
        {2, 4, "s", "ABC"},
        {2, 5, "", QVariant()},
        {3, 2, "", QVariant()},
        {3, 5, "s", "texto"},
    };
    for (const Expect &e : cells) {
        const auto cell = s.cell(e.row, e.column);
        EXPECT_EQ(cell.type, e.type) << e.row << "," << e.column;
        // For a null only the missing type is compared, as there is no value to check.
        if (e.value.isValid()) {
            EXPECT_EQ(cell.value.toVariant(), e.value) << e.row << "," << e.column;
        }
    }
    // Widths: a value longer than the column gets its length plus 10; a
    // title longer than the default width its length plus 3.
    EXPECT_NEAR(s.width("B"), 17 + 10, 0.75); // "Picanha; especial"
    EXPECT_NEAR(s.width("D"), 10 + 10, 0.75); // "05/03/2024"
    EXPECT_NEAR(s.width("E"), 9 + 3, 0.75);   // "Documento"
    // A negative width means the sheet stores none for the column; "Código" and the one-digit
    // codes fit the default.
    EXPECT_LT(s.width("A"), 0);               // never set
}

TEST_F(PrintFormFixture, ExcelExportColumnCountIsLimitedAndClamped)
{
    struct Case {
        int asked, written;
    };
    // Fewer columns than the table has are taken from the left, and a count beyond its six stops
    // at six.
    for (const Case &c : {Case{2, 2}, Case{6, 6}, Case{99, 6}}) {
        const QString file = dir.filePath(QStringLiteral("colunas%1.xlsx").arg(c.asked));
        tela.exportar_excel(*table, file, c.asked);
        const auto s = readXlsx(file).at(0);
        EXPECT_EQ(s.rows.at(0).toArray().size(), c.written) << c.asked;
    }
}

TEST_F(PrintFormFixture, NoToTheOverwriteQuestionLeavesTheFileUntouched)
{
    tela.ppRelatorio->addBand(report::BandKind::Detail, "d", 20).add<report::Label>("l", "Relatório PDF").setGeometry(0, 0, 300, 20);
    using Export = std::function<void(const QString &)>;
    // Both exports must behave alike, so they run through the same steps. The lambdas hide their
    // different arguments behind a single path.
    const std::pair<const char *, Export> exports[] = {
        {"a.xlsx", [&](const QString &f) { tela.exportar_excel(*table, f, 0); }},
        {"a.pdf", [&](const QString &f) { tela.exportar_pdf(*tela.ppRelatorio, f); }},
    };
    for (const auto &[name, run] : exports) {
        // Clears the messages of the previous export, so the count of one below belongs to this
        // one.
        script.clear();
        const QString file = path(name);
        writeFile(file, "conteúdo anterior");
        // The answer is queued first because the question is asked, and answered, inside run.
        script.answer(ui::Result::No);
        run(file);
        EXPECT_EQ(readAll(file), QByteArray("conteúdo anterior")) << name;
        ASSERT_EQ(script.messages().size(), 1u) << name;
        EXPECT_EQ(script.messages()[0].kind, Kind::Warning);
        EXPECT_EQ(script.messages()[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(script.messages()[0].text,
                  "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");

        // The file still exists, so the same question comes again, and this time the export goes
        // on and ends with the success message.
        script.answer(ui::Result::Yes);
        run(file);
        EXPECT_NE(readAll(file), QByteArray("conteúdo anterior")) << name;
        EXPECT_EQ(script.messages().back().text, Sucesso);
    }
    // Reading the text back shows that a real PDF took the place of the earlier content.
    EXPECT_TRUE(ts::pdfText(path("a.pdf")).contains("Relatório PDF"));
}

TEST_F(PrintFormFixture, SpreadsheetExportTypesCellsByFieldTypeAndOffersToOpen)
{
    const QString file = path("planilha.xlsx");
    // Answers the question about opening the finished workbook, so the desktop is not called.
    script.answer(ui::Result::No);
    tela.exportar_excel2(*table, file);
    ASSERT_EQ(script.messages().size(), 1u);
    const auto question = script.messages()[0];
    EXPECT_EQ(question.caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(question.text, "Exportação concluída! \r\nDeseja visualizar a planilha?");
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(tela.opened.isEmpty());

    const auto sheets = readXlsx(file);
    ASSERT_EQ(sheets.size(), 1u);
    const auto &s = sheets[0];
    EXPECT_EQ(s.name, "Relatório");
    ASSERT_EQ(s.rowCount(), 4);
    EXPECT_EQ(s.cell(0, 3).value.toString(), "Emissão");
    // Here the field type decides the cell type: Int32 and Float give numbers, Date gives a date,
    // and "00123" keeps its zeros, where exportar_excel turns it into 123.
    EXPECT_EQ(s.cell(1, 0).type, "n");
    EXPECT_EQ(s.cell(1, 0).value.toInt(), 1);
    EXPECT_EQ(s.cell(1, 2).type, "n");
    EXPECT_DOUBLE_EQ(s.cell(1, 2).value.toDouble(), 1234.5);
    EXPECT_EQ(s.cell(1, 3).type, "d");
    EXPECT_EQ(s.cell(1, 3).value.toString(), "2024-03-05T00:00:00");
    EXPECT_EQ(s.cell(1, 4).type, "s"); // by field type a text stays a text
    EXPECT_EQ(s.cell(1, 4).value.toString(), "00123");
    EXPECT_EQ(s.cell(3, 1).value.toString(), "São Paulo Frigorífico Ltda");
    EXPECT_EQ(s.cell(3, 2).type, ""); // null, not zero

    // Yes opens the file on the desktop; when nothing can open it, a warning.
    script.answer(ui::Result::Yes);
    // The file is already there from the first call, yet the single queued Yes must reach the
    // question about opening it: this export does not ask before overwriting.
    tela.exportar_excel2(*table, file);
    EXPECT_EQ(tela.opened, QStringList{file});
    tela.desktopOpens = false;
    script.answer(ui::Result::Yes);
    tela.exportar_excel2(*table, file);
    EXPECT_EQ(script.messages().back().kind, Kind::Warning);
    EXPECT_EQ(script.messages().back().caption, ".:: Advertência ::.");
    EXPECT_TRUE(script.messages().back().text.startsWith("Não foi possível iniciar o Microsoft Excel ou o OpenOffice."));
}

TEST_F(PrintFormFixture, SpreadsheetExportFailureShowsTheMessage)
{
    // The parent directory does not exist, so saving fails. This export reports that with a
    // message and returns normally, whereas exportar_excel lets the exception through.
    tela.exportar_excel2(*table, path("nao/existe/planilha.xlsx"));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].kind, Kind::Information);
    EXPECT_EQ(script.messages()[0].text,
              "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
}

TEST_F(PrintFormFixture, SpreadsheetExportKeepsOnlyTheListedColumns)
{
    // The list holds column titles, not field names, with a comma before and after each. The
    // commas make the match exact: ",Nom," does not occur in the list as ",Nome,", so a shortened
    // title selects nothing.
    struct Case {
        const char *fields;
        QStringList header;
    };
    const Case cases[] = {
        {",Nome,Emissão,", {"Nome", "Emissão"}},
        {",Emissão,Nome,", {"Nome", "Emissão"}}, // the dataset's order
        {",Nom,Valor,", {"Valor"}},              // whole names only
        {"", {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A separate file per case, so that no result can be mistaken for an earlier one.
        const QString file = dir.filePath(QStringLiteral("filtro%1.xlsx").arg(n++));
        script.answer(ui::Result::No);
        tela.exportar_excel_filtro_fields(*table, c.fields, file);
        const auto s = readXlsx(file).at(0);
        QStringList header;
        // The value is the second element of a stored cell. Nulls are skipped, so the case with no
        // listed columns gives an empty header instead of a blank entry.
        for (const auto &cell : s.rows.at(0).toArray())
            if (!cell.toArray().at(1).isNull())
                header << cell.toArray().at(1).toString();
        EXPECT_EQ(header, c.header) << c.fields;
        // The columns kept close up: Emissão moves from index 3 in the table to index 1 in the
        // sheet, and still has its date type.
        if (c.header == QStringList{"Nome", "Emissão"}) {
            EXPECT_EQ(s.cell(1, 0).value.toString(), "Alcatra");
            EXPECT_EQ(s.cell(1, 1).type, "d");
        }
    }
}

TEST_F(PrintFormFixture, CsvWritesEveryRowKnownFieldsAndKeepsThePosition)
{
    // Starting on row 2 would lose Alcatra if the export began at the current row, and would leave
    // another position behind if it did not return.
    table->setRecNo(2); // the export starts at the first row all the same
    const QString file = path("dados.csv");
    // "campo" selects the field and "descricao" gives its heading. The match ignores case, so
    // "valor" finds VALOR, and an entry naming an unknown field is left out, heading included.
    tela.exportar_csv_filtro_fields(*table, file,
                                    R"([{"campo":"NOME","descricao":"Nome do Produto"},
                                        {"campo":"INEXISTENTE","descricao":"Some"},
                                        {"campo":"valor","descricao":"Valor"},
                                        {"campo":"EMISSAO","descricao":"Emissão"}])");
    // The file starts with the UTF-8 byte order mark, and each line, the heading too, ends in a
    // semicolon. A semicolon inside a value is removed, so "Picanha; especial" becomes "Picanha
    // especial" and cannot split the column. Numbers use a decimal comma, dates are day first, and
    // a null leaves its place empty, which gives ";;;" after the name in the last row.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF")
        + QStringLiteral("Nome do Produto;Valor;Emissão;\r\n"
                         "Alcatra;1234,5;05/03/2024;\r\n"
                         "Picanha especial;10,25;31/12/2023;\r\n"
                         "São Paulo Frigorífico Ltda;;;\r\n")
              .toUtf8();
    EXPECT_EQ(readAll(file), expected);
    EXPECT_EQ(table->recNo(), 2);
}

TEST_F(PrintFormFixture, WorkbookAndPdfFailuresPropagateWithTheCursorRestored)
{
    tela.ppRelatorio->addBand(report::BandKind::Detail, "d", 20).add<report::Label>("l", "x").setGeometry(0, 0, 50, 20);
    using Export = std::function<void(const QString &)>;
    // These two exports let a failure reach the caller, unlike the export that shows an error
    // message.
    const std::pair<const char *, Export> exports[] = {
        {"excel", [&](const QString &f) { tela.exportar_excel(*table, f, 0); }},
        {"pdf", [&](const QString &f) { tela.exportar_pdf(*tela.ppRelatorio, f); }},
    };
    for (const auto &[name, run] : exports) {
        script.clear();
        // Neither directory in this path exists, so the file cannot be created.
        const QString file = path("nao/existe/saida");
        EXPECT_THROW(run(file), std::runtime_error) << name;
        // A null override cursor means the busy cursor was taken off again on the way out, even
        // though the export ended in an exception.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << name;
        EXPECT_TRUE(script.messages().empty()) << name; // no success message
        EXPECT_FALSE(QFile::exists(file)) << name;
    }
}

TEST_F(PrintFormFixture, CsvFailuresRaiseTheWrappedMessage)
{
    // Four descriptions that cannot be used: one without a heading, one without a field, JSON that
    // breaks off, and an object where an array is expected.
    for (const char *json : {R"([{"campo":"NOME"}])", R"([{"descricao":"Nome"}])", "[{", R"({"campo":"NOME"})"}) {
        const QString file = path("falha.csv");
        try {
            tela.exportar_csv_filtro_fields(*table, file, json);
            ADD_FAILURE() << "no exception for " << json;
        } catch (const std::runtime_error &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith("Erro ao Gerar Arquivo!\r")) << json;
            // Being longer than the prefix, the message also carries the cause of the failure.
            EXPECT_GT(message.size(), QString("Erro ao Gerar Arquivo!\r").size()) << json;
        }
        // The description is rejected without leaving a file behind, not even an empty one.
        EXPECT_FALSE(QFile::exists(file)) << json;
    }
}

TEST_F(PrintFormFixture, ExportDialogAsksForThePathAndExports)
{
    tela.ppRelatorio->addBand(report::BandKind::Detail, "d", 20).add<report::Label>("l", "Relatório exportado").setGeometry(0, 0, 300, 20);
    // The path has no extension, so the dialog has to supply it.
    const QString base = path("saida");
    // The dialog runs inside exportar_relatorio, so both exports are made from this callback and
    // their files are checked after the call returns.
    script.onModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<TF_RelatorioExportar &>(d);
        EXPECT_EQ(dlg.windowTitle(), "Exportar");
        EXPECT_EQ(dlg.B_Localiza->text(), "&Salvar");
        EXPECT_FALSE(dlg.b_detalhe->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.b_imprime->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.cxComboFormaExportar->currentText(), "Excel");
        // The 3 passed to exportar_relatorio arrives here as the column count.
        EXPECT_EQ(dlg.NumeroTotalColunas, 3);

        // No path yet: the message, nothing written.
        dlg.B_Localiza->click();
        EXPECT_EQ(script.messages().back().text,
                  "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");

        // The file button fills the path, with the default extension.
        script.answerFile(base);
        dlg.b_arquivo->click();
        EXPECT_EQ(dlg.caminho->text(), base + ".xlsx");
        // This answer belongs to the question about opening the workbook, so the Excel choice
        // leads to the export that offers to open its file.
        script.answer(ui::Result::No); // do not open the workbook
        dlg.B_Localiza->click();

        // PDF: the path gets ".pdf" added, whatever it ends with.
        dlg.cxComboFormaExportar->setCurrentText("PDF");
        // A path that already ends in ".pdf" is chosen on purpose: the result is
        // "relatorio.pdf.pdf", and the name as typed is not created.
        dlg.caminho->setText(path("relatorio.pdf"));
        dlg.B_Localiza->click();
        // The dialog stays open after an export, which allows two in one run, so it has to be
        // closed for the call to return.
        dlg.close();
    });
    tela.exportar_relatorio(table.get(), tela.ppRelatorio, 3);

    // Row 1, column 1 is the name in the first record.
    EXPECT_EQ(readXlsx(base + ".xlsx").at(0).cell(1, 1).value.toString(), "Alcatra");
    EXPECT_FALSE(QFile::exists(path("relatorio.pdf")));
    ASSERT_TRUE(QFile::exists(path("relatorio.pdf.pdf")));
    EXPECT_TRUE(ts::pdfText(path("relatorio.pdf.pdf")).contains("Relatório exportado"));
    EXPECT_EQ(script.messages().back().text, Sucesso);
    // Each queued answer was used, so no expected question was left unasked.
    EXPECT_EQ(script.pendingAnswers(), 0);
}
