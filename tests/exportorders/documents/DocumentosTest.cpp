// Document models of an export order: "Enviar Documentos" printing each
// ticked document for each ticked invoice with its log row, the detail
// queries reading their master's row, the e-mail mode writing the file and
// no log row, the Word model filled and read back with python3-docx, and
// stored SQL that is not a plain query refused before it runs.
#include "EditorFixture.h"

#include "exportorders/documents/AbaDocumentos.h"
#include "exportorders/documents/ModeloDocumento.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentos.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentosEmail.h"
#include "framework/report/TF_Preview.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "ExecutaSql.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/report/Report.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

using namespace kolva;
using exportorders::TF_OrdemVendaExportacaoDocumentos;
using Call = ui::ScriptedInteraction::CallType;

namespace {

constexpr int kOrdem = 128;       // demo order of company 1 with invoices 128, 901 and 950 and three models
// The invoice numbered INV-128-B. Its containers differ from those of invoice 128, which lets a
// test see whose rows a document was filled with.
constexpr int kSegundaInvoice = 901;

// Runs pdftotext with "-" as the output file, so the text comes back on standard output and no
// second file is left. If the tool cannot start, the result is an empty text and the caller's
// contains checks fail.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The paragraphs of a .docx as python3-docx reads them.
QStringList paragrafosDocx(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import docx, json, sys; print(json.dumps([p.text for p in docx.Document(sys.argv[1]).paragraphs]))"),
             path});
    p.waitForFinished(60000);
    // EXPECT does not leave the function: after a Python error the output holds no JSON, the list
    // comes back empty and the caller's own checks fail too, with the Python message printed here.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList out;
    for (const QJsonValue &v : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        out << v.toString();
    return out;
}

// Fixture for the sending form. A test puts its steps in naTela, ticks rows through marca, queues
// a handler for each further dialog and then clicks the button. What the reports showed is kept in
// relatorios, so it can be checked after the form has closed.
class DocumentosTest : public FrameworkDbTest {
protected:
    // The values are bound in list order as :P1, :P2 and so on, so quotes inside a value need no
    // doubling.
    void exec(const QString &sql, const QVariantList &valores = {}) { executaSql(*session, sql, valores); }
    // Shows the sending form of `ordem`, runs `passos` while it is open and closes it.
    void naTela(int ordem, const std::function<void(TF_OrdemVendaExportacaoDocumentos &)> &passos)
    {
        TF_OrdemVendaExportacaoDocumentos f(ordem, 1);
        // The handler is queued before showModal, which runs it once the form is up. The steps may
        // queue more handlers themselves for the dialogs that open on top of the form. Capturing
        // by reference holds because showModal ends before f and passos go out of scope.
        script.onModal([&](QDialog &d) {
            showActive(d);
            passos(f);
        });
        ui::interaction().showModal(f);
    }
    // Ticks the document rows whose description is listed, unticks the others.
    static void marcaDocumentos(TF_OrdemVendaExportacaoDocumentos &f, const QStringList &descricoes)
    {
        marca(*f.Q_Documentos, QStringLiteral("DESCRICAO"), descricoes);
    }
    // Writes ENVIAR on every row, so the result does not depend on which rows were ticked before.
    // Walking the invoices also moves the master row of the documents list, so callers tick the
    // invoices first and the documents after.
    static void marca(db::Query &q, const QString &campo, const QStringList &valores)
    {
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            // The whole text must match: with {"INV-128"} the row INV-128 gets 1, while INV-128-B
            // and INV-128-2 get 0.
            q.fieldByName(QStringLiteral("ENVIAR")).setAsInteger(valores.contains(q.fieldByName(campo).asString()) ? 1 : 0);
            q.post();
        }
        // Back to the first row, so a walk over the invoices ends with the first invoice's
        // documents listed again.
        q.first();
    }
    // Each report shown in the viewer: its title and all its texts.
    void guardaRelatorios(int quantos)
    {
        // One handler is queued for each viewer expected, so quantos must be the number of reports
        // the click will show: invoices ticked times report documents ticked.
        for (int i = 0; i < quantos; ++i)
            script.onModal([this](QDialog &d) {
                // The cast to a reference throws if another kind of dialog opened, so a wrong
                // dialog cannot pass for a report.
                auto &viewer = dynamic_cast<framework::TF_Preview &>(d);
                // Inside a handler ASSERT leaves only the handler. Nothing is stored then, and the
                // test notices it by the size of relatorios.
                ASSERT_NE(viewer.report(), nullptr);
                // The texts of all pages are copied while the viewer is open, since the report is
                // reached through it.
                const report::Document &doc = viewer.report()->prepare();
                QStringList textos;
                for (const report::Page &p : doc.pages)
                    textos << p.texts();
                relatorios.push_back({viewer.report()->title(), textos});
            });
    }
    struct Relatorio {
        QString titulo;
        QStringList textos;
    };
    // In the order the viewers opened. The tests index it, so they assert its size first.
    // GoogleTest builds a new fixture for each test, so it starts empty.
    std::vector<Relatorio> relatorios;
};

// Follows one whole run: the starting ticks, the click that shows four reports, the lists as they
// stand afterwards, the log rows in the database and at last the contents of the reports.
TEST_F(DocumentosTest, TwoInvoicesTimesTwoDocumentsPrintFourTimesWithFourLogRows)
{
    // The log has to start empty, because the counts after the run are absolute: 4 rows in all, 2
    // for each invoice printed.
    ASSERT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE"), 0);
    naTela(kOrdem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
        // Invoices never printed come ticked; the documents of the first invoice are listed.
        ASSERT_EQ(f.Q_Invoices->recordCount(), 3);
        for (f.Q_Invoices->first(); !f.Q_Invoices->eof(); f.Q_Invoices->next())
            EXPECT_EQ(f.Q_Invoices->fieldByName("ENVIAR").asInteger(), 1);
        // The loop ended past the last invoice. The documents list follows the current invoice, so
        // the cursor goes back before it is counted.
        f.Q_Invoices->first();
        ASSERT_EQ(f.Q_Documentos->recordCount(), 3);
        EXPECT_TRUE(f.B_Enviar->isEnabled());
        EXPECT_EQ(f.ComboBox1->currentText(), "Impressora");
        // INV-128-2 is left out on purpose: it shows that an invoice not ticked is not printed and
        // keeps its tick for the next run.
        marca(*f.Q_Invoices, "NUMERO_INVOICE", {"INV-128", "INV-128-B"});
        marcaDocumentos(f, {"Commercial Invoice", "Packing List"});
        guardaRelatorios(4);
        // The four viewers open and close inside this click, so the lines below already see the
        // lists after the run.
        f.B_Enviar->click();
        // Zero means that no dialog opened beyond the ones queued, for instance a fifth viewer or
        // an error message.
        EXPECT_EQ(script.unscriptedCount(), 0);

        // After the run both lists show the log: only the invoice left out stays ticked.
        for (f.Q_Invoices->first(); !f.Q_Invoices->eof(); f.Q_Invoices->next())
            EXPECT_EQ(f.Q_Invoices->fieldByName("ENVIAR").asInteger(),
                      f.Q_Invoices->fieldByName("NUMERO_INVOICE").asString() == "INV-128-2" ? 1 : 0);
        f.Q_Invoices->first();
        // All three documents of INV-128 are expected as sent, although "Certificado de Origem"
        // was not ticked. The state shown is that of the invoice: one logged print marks every
        // document listed under it.
        for (f.Q_Documentos->first(); !f.Q_Documentos->eof(); f.Q_Documentos->next()) {
            EXPECT_EQ(f.Q_Documentos->fieldByName("ENVIAR").asInteger(), 0);
            EXPECT_EQ(f.Q_Documentos->fieldByName("DESCRICAO_FORMA_ENVIO").asString(), "Impresso");
            EXPECT_EQ(f.Q_Documentos->fieldByName("USUARIO").asString(), "KOLVA");
        }
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE WHERE ID_INVOICE = 128 AND FORMA_ENVIO = 'I' "
                    "AND USUARIO = 'KOLVA' AND DATA_IMPRESSAO IS NOT NULL"),
              2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE WHERE ID_INVOICE = 901 AND FORMA_ENVIO = 'I'"), 2);

    // Each invoice's documents in turn; the detail queries read their master's row.
    ASSERT_EQ(relatorios.size(), 4u);
    // The outer order is by invoice: entries 0 and 1 belong to INV-128, entries 2 and 3 to
    // INV-128-B.
    EXPECT_EQ(relatorios[0].titulo, "Commercial Invoice");
    EXPECT_EQ(relatorios[1].titulo, "Packing List");
    EXPECT_EQ(relatorios[2].titulo, "Commercial Invoice");
    EXPECT_EQ(relatorios[3].titulo, "Packing List");
    // contains on a list compares whole texts, so "INV-128-B" in a report would not satisfy the
    // check for "INV-128".
    EXPECT_TRUE(relatorios[0].textos.contains("INV-128"));
    EXPECT_TRUE(relatorios[2].textos.contains("INV-128-B"));
    // The order's items through the invoice's ID_ORDEM_VENDA.
    const QString produto = session->scalar("SELECT P.DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA_ITEM T JOIN KOLVA_VEN.PRODUTO P "
                                            "ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO WHERE T.ID_ORDEM_VENDA = 128 "
                                            "ORDER BY T.ID_ORDEM_VENDA_ITEM LIMIT 1")
                                .toString();
    // An empty name could match an empty text in the report and prove nothing, so the test stops
    // here without a product.
    ASSERT_FALSE(produto.isEmpty());
    EXPECT_TRUE(relatorios[0].textos.contains(produto));
    EXPECT_TRUE(relatorios[2].textos.contains(produto));
    // The containers through the invoice's own ID_INVOICE: each invoice only its own.
    EXPECT_TRUE(relatorios[1].textos.contains("MSKU7000128"));
    // The negative checks matter as much as the positive ones: a detail query that ignored its
    // master's row would list the containers of both invoices in each report.
    EXPECT_FALSE(relatorios[1].textos.contains("MSKU7000901"));
    EXPECT_TRUE(relatorios[3].textos.contains("MSKU7000901"));
    EXPECT_TRUE(relatorios[3].textos.contains("MSKU7000903"));
    EXPECT_FALSE(relatorios[3].textos.contains("MSKU7000128"));
}

// The same form with "E-mail" as destination: each document is written to a file and handed to the
// mail dialog. Both dialogs are cancelled here, so the missing log rows are shown for a message
// that was not sent.
TEST_F(DocumentosTest, EmailModeWritesTheFileForTheDialogAndNoLogRow)
{
    QStringList arquivos;
    naTela(kOrdem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
        f.ComboBox1->setCurrentText("E-mail");
        marca(*f.Q_Invoices, "NUMERO_INVOICE", {"INV-128-B"});
        // The order of the names is of no account: marca only tests membership, and the files come
        // in the order of the list in the form, checked at the end.
        marcaDocumentos(f, {"Packing List", "Certificado de Origem"});
        // One handler for each document. The same code serves both, since the order in which the
        // PDF and the Word file arrive is checked only after the form closes.
        for (int i = 0; i < 2; ++i)
            script.onModal([&](QDialog &d) {
                auto &email = dynamic_cast<exportorders::TF_OrdemVendaExportacaoDocumentosEmail &>(d);
                // The two spaces are part of the form's title and the comparison is exact.
                EXPECT_EQ(email.windowTitle(), "Detalhes  do E-Mail");
                // The file is checked and read while the dialog is open, which is when the dialog
                // needs it to exist.
                ASSERT_TRUE(QFileInfo::exists(email.arquivo)) << email.arquivo.toStdString();
                arquivos << email.arquivo;
                // The report model gives a PDF and the Word model a .docx, and each needs its own
                // reader.
                if (email.arquivo.endsWith(".pdf")) {
                    const QString texto = pdfText(email.arquivo);
                    EXPECT_TRUE(texto.contains("PACKING LIST")) << texto.toStdString();
                    EXPECT_TRUE(texto.contains("INV-128-B"));
                    // A container of INV-128-B: the detail rows reach the PDF as they reach the
                    // viewer.
                    EXPECT_TRUE(texto.contains("MSKU7000902"));
                } else {
                    EXPECT_TRUE(paragrafosDocx(email.arquivo).join('\n').contains("INV-128-B"));
                }
                email.SpeedButton1->click(); // "&Cancela"
            });
        f.B_Enviar->click();
        EXPECT_EQ(script.callsOf(Call::OpenInSystem).size(), 0u); // nothing opened for e-mail
    });
    // The Word model (folder "Certificados") first, then the report as "relatorio.pdf".
    EXPECT_EQ(arquivos,
              QStringList({rtl::PrivateFolder::filePath("certificado-origem.docx"), rtl::PrivateFolder::filePath("relatorio.pdf")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE"), 0);
}

// A Word model has no viewer: for the printer the filled file is handed to the system. The
// scripted interaction records that call instead of opening a program, so the path can be read
// from the record.
TEST_F(DocumentosTest, WordModelForThePrinterOpensInTheSystemAndIsLogged)
{
    naTela(kOrdem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
        marca(*f.Q_Invoices, "NUMERO_INVOICE", {"INV-128"});
        marcaDocumentos(f, {"Certificado de Origem"});
        f.B_Enviar->click();
    });
    const auto abertos = script.callsOf(Call::OpenInSystem);
    // Stops the test before abertos[0] is read when nothing was opened.
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].text, rtl::PrivateFolder::filePath("certificado-origem.docx"));
    // The whole paragraph has to match. The date is read from the database and formatted here as
    // dd/MM/yyyy, so the test does not depend on the demo date.
    EXPECT_TRUE(paragrafosDocx(abertos[0].text).contains("Invoice nº INV-128 de " +
                                                         session->scalar("SELECT DATA_INVOICE FROM KOLVA_VEN.INVOICE "
                                                                         "WHERE ID_INVOICE = 128")
                                                             .toDate()
                                                             .toString("dd/MM/yyyy")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE WHERE ID_INVOICE = 128 AND FORMA_ENVIO = 'I'"), 1);
}

TEST_F(DocumentosTest, SendingIsDisabledWithoutInvoicesOrWithoutDocuments)
{
    // Order 132 has an invoice and no document; order 101..: order 1 has a document and no invoice.
    exec("INSERT INTO KOLVA_VEN.ORDEM_VENDA_DOCUMENTO (ID_ORDEM_VENDA_DOCUMENTO, ID_ORDEM_VENDA, ID_MODELO_DOCUMENTO) "
         "VALUES (50, 1, 1)");
    // Each order lacks one of the two sides, so a check that looked only at invoices or only at
    // documents would fail for one of them.
    for (int ordem : {132, 1}) {
        SCOPED_TRACE(ordem);
        naTela(ordem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
            EXPECT_FALSE(f.B_Enviar->isEnabled());
            EXPECT_FALSE(f.B_SelecionaTodos->isEnabled());
            // Changing the destination must not enable the button again, so the state is checked
            // once more after it.
            f.ComboBox1->setCurrentText("E-mail");
            EXPECT_FALSE(f.B_Enviar->isEnabled());
        });
    }
}

// Two of the three invoices get a log row before the form opens, which sets the starting ticks.
// The button is then tried with the documents as its target and with the invoices.
TEST_F(DocumentosTest, SelectAllTicksTheDocumentsUnlessTheInvoiceGridWasClicked)
{
    exec("INSERT INTO KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE (ID_LOG_IMPRESSAO_DOC_INVOICE, ID_INVOICE, USUARIO, FORMA_ENVIO) "
         "VALUES (1, 128, 'KOLVA', 'E'), (2, 901, 'KOLVA', 'I')");
    // The date is bound as a QDateTime in a second statement, so it is stored in the form the
    // session itself writes and reads.
    exec("UPDATE KOLVA_VEN.LOG_IMPRESSAO_DOC_INVOICE SET DATA_IMPRESSAO = :P1 WHERE ID_LOG_IMPRESSAO_DOC_INVOICE = 1",
         {QDateTime(QDate(2026, 3, 4), QTime(9, 30))});
    naTela(kOrdem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
        // Counts the ticks by adding up ENVIAR, which is 0 or 1, and returns to the first row so
        // the documents list is again that of the first invoice.
        auto marcados = [](db::Query &q) {
            int n = 0;
            for (q.first(); !q.eof(); q.next())
                n += int(q.fieldByName("ENVIAR").asInteger());
            q.first();
            return n;
        };
        EXPECT_EQ(marcados(*f.Q_Invoices), 1); // INV-128-2 has no log row
        // The first invoice, INV-128, has a log row, so none of its documents comes ticked.
        EXPECT_EQ(marcados(*f.Q_Documentos), 0);
        EXPECT_EQ(f.Q_Documentos->fieldByName("DESCRICAO_FORMA_ENVIO").asString(), "E-mail");
        EXPECT_EQ(f.Q_Documentos->fieldByName("ENVIO").asDateTime(), QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
        // The same moment as the line above, now as the text the list shows: day first and with
        // seconds.
        EXPECT_EQ(f.Q_Documentos->fieldByName("ENVIO").asString(), "04/03/2026 09:30:00");
        f.B_SelecionaTodos->click();
        // Grid was not touched yet, so the button works on the documents: they go from 0 to 3
        // while the invoices stay at 1.
        EXPECT_EQ(marcados(*f.Q_Documentos), 3);
        EXPECT_EQ(marcados(*f.Q_Invoices), 1);
        // Grid names the grid clicked last. Setting it here takes the place of a click in the
        // invoices, and the button then ticks those: from 1 to 3.
        f.Grid = "cxGrid1DBTableView1";
        f.B_SelecionaTodos->click();
        EXPECT_EQ(marcados(*f.Q_Invoices), 3);
    });
}

// Works on the grid's own model and not only on the query, because folders, their open state and
// the tick boxes exist only there.
TEST_F(DocumentosTest, TheDocumentsAreListedOpenUnderTheirFoldersAndTickedInTheGrid)
{
    naTela(kOrdem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
        ui::LevelGrid &grade = *f.cxGrid2;
        ui::LevelGridModel &m = *grade.model();
        test::GridDriver g(grade);
        // One group per folder, in the folders' order, each open with its documents.
        auto pastas = [&] {
            // Gives one line for each folder, such as "Pasta: Certificados = Certificado de
            // Origem", and checks on the way that the folder is open. It is called again after
            // each change, since a reload of the rows could close the folders or reorder them.
            QStringList out;
            for (int r = 0; r < m.rowCount(); ++r) {
                const QModelIndex pasta = m.index(r, 0);
                EXPECT_TRUE(g.isExpanded(pasta)) << pasta.data().toString().toStdString();
                QStringList documentos;
                for (int d = 0; d < m.rowCount(pasta); ++d)
                    documentos << m.index(d, 0, pasta).data().toString();
                out << pasta.data().toString() + QStringLiteral(" = ") + documentos.join(QStringLiteral(", "));
            }
            return out;
        };
        const QStringList esperado{QStringLiteral("Pasta: Certificados = Certificado de Origem"),
                                   QStringLiteral("Pasta: Documentos de Embarque = Commercial Invoice, Packing List")};
        EXPECT_EQ(pastas(), esperado);
        // A click on a document's box unticks it at once; the folders stay open.
        int packing = -1;
        // Looks the row up with valueAt, which takes a row number, so the query's cursor stays
        // where it is. packing is a record number counted from 0 and not a position inside a
        // folder.
        for (int r = 0; r < f.Q_Documentos->recordCount(); ++r)
            if (f.Q_Documentos->valueAt(r, f.Q_Documentos->fieldByName("DESCRICAO").index()).toString() == "Packing List")
                packing = r;
        // The -1 of a search without result must not be used as a row number below.
        ASSERT_GE(packing, 0);
        ASSERT_TRUE(g.isChecked(g.row(0, packing, QStringLiteral("ENVIAR"))));
        g.tick(g.row(0, packing, QStringLiteral("ENVIAR")));
        // Browse means that the click also posted the change: no edit is left open for the person
        // to confirm.
        EXPECT_EQ(f.Q_Documentos->state(), db::DataSetState::Browse);
        // Read from the query and then from the grid, so the data and the box drawn are known to
        // agree.
        EXPECT_EQ(f.Q_Documentos->valueAt(packing, f.Q_Documentos->fieldByName("ENVIAR").index()).toInt(), 0);
        EXPECT_FALSE(g.isChecked(g.row(0, packing, QStringLiteral("ENVIAR"))));
        EXPECT_EQ(pastas(), esperado);
        // "Selecionar Todos" after a click in the documents ticks them all again.
        g.click(g.row(0, packing, QStringLiteral("DESCRICAO")));
        f.B_SelecionaTodos->click();
        EXPECT_TRUE(g.isChecked(g.row(0, packing, QStringLiteral("ENVIAR"))));
        // Another invoice's documents come with their folders open too.
        f.Q_Invoices->next();
        // The documents query is bound to the invoice now current, so the list checked next was
        // read for the second invoice.
        EXPECT_EQ(f.Q_Documentos->paramByName("ID_INVOICE").value().toInt(),
                  f.Q_Invoices->fieldByName("ID_INVOICE").asInteger());
        EXPECT_EQ(pastas(), esperado);
    });
}

// A query parameter named like a component of the form (letter case aside)
// gets that component's text: here the destination the person picked.
TEST_F(DocumentosTest, AParameterNamedLikeAComponentOfTheFormGetsItsText)
{
    // Replaces the query that gives the Packing List its invoice row. The doubled quotes are one
    // quote inside the SQL text, so the column becomes NUMERO_INVOICE, then " para ", then the
    // parameter. With INV-128-B and the printer chosen that is "INV-128-B para Impressora". The
    // name is written :combobox1 while the member is ComboBox1, which tests the comparison without
    // regard to case.
    exec("UPDATE KOLVA.MODELO_DOCUMENTO_QUERY SET COMANDO_SQL = 'SELECT I.ID_INVOICE, "
         "I.NUMERO_INVOICE || '' para '' || :combobox1 AS NUMERO_INVOICE, I.NOME_NAVIO "
         "FROM KOLVA_VEN.INVOICE I WHERE I.ID_INVOICE = :id_invoice' WHERE ID_MODELO_DOCUMENTO_QUERY = 3");
    QString pdf;
    naTela(kOrdem, [&](TF_OrdemVendaExportacaoDocumentos &f) {
        marca(*f.Q_Invoices, "NUMERO_INVOICE", {"INV-128-B"});
        marcaDocumentos(f, {"Packing List"});
        guardaRelatorios(1);
        f.B_Enviar->click();
        ASSERT_EQ(relatorios.size(), 1u);
        EXPECT_TRUE(relatorios[0].textos.contains("INV-128-B para Impressora")) << relatorios[0].textos.join('|').toStdString();
        // The containers still read their master's row.
        EXPECT_TRUE(relatorios[0].textos.contains("MSKU7000902"));

        // The person moves the destination to "E-mail" with the arrow key.
        f.ComboBox1->setFocus();
        // One step down from "Impressora" reaches "E-mail". The key press goes through the control
        // as a person would, where other tests set the text directly.
        QTest::keyClick(f.ComboBox1, Qt::Key_Down);
        ASSERT_EQ(f.ComboBox1->currentText(), "E-mail");
        // The first print was logged, and a logged invoice loses its tick when the lists are read
        // again, so both lists are ticked anew for the second run.
        marca(*f.Q_Invoices, "NUMERO_INVOICE", {"INV-128-B"});
        marcaDocumentos(f, {"Packing List"});
        script.onModal([&](QDialog &d) {
            auto &email = dynamic_cast<exportorders::TF_OrdemVendaExportacaoDocumentosEmail &>(d);
            // The text is taken before the dialog is cancelled and kept in pdf for the check after
            // the form closes. If the dialog never opened, pdf stays empty and that check fails.
            pdf = pdfText(email.arquivo);
            email.SpeedButton1->click(); // "&Cancela"
        });
        f.B_Enviar->click();
    });
    EXPECT_TRUE(pdf.contains("INV-128-B para E-mail")) << pdf.toStdString();
}

// Calls geraDocumentoWord directly, without the form, with three stored file names or values in
// turn: a name with a folder, a value that contains its own tag and a name that climbs out of the
// folder.
TEST_F(DocumentosTest, WordModelFilledThroughItsTagsAndReadBackWithPythonDocx)
{
    const QString data = session->scalar("SELECT DATA_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 901")
                             .toDate()
                             .toString("dd/MM/yyyy");
    // The stored name may carry a Windows folder: only its base name is used.
    exec("UPDATE KOLVA.MODELO_DOCUMENTO SET NOME_ARQUIVO = 'C:\\Modelos\\Exportação\\certificado.docx' "
         "WHERE ID_MODELO_DOCUMENTO = 3");
    // Everything up to the last backslash is dropped, so the path is certificado.docx inside the
    // private folder.
    const QString arquivo = exportorders::geraDocumentoWord(3, kSegundaInvoice);
    EXPECT_EQ(arquivo, rtl::PrivateFolder::filePath("certificado.docx"));
    const QStringList p = paragrafosDocx(arquivo);
    // The paragraphs are read by index below, so their number is asserted first.
    ASSERT_EQ(p.size(), 7);
    EXPECT_EQ(p[1], "Invoice nº INV-128-B de " + data);
    EXPECT_EQ(p.join('\n').count("INV-128-B"), 3); // every occurrence of the tag
    // No opening mark of a tag is left, so each tag in the model was filled and not only the
    // invoice number.
    EXPECT_FALSE(p.join('\n').contains("<<"));
    // "Exportador: " has 12 characters, so a longer paragraph means that a name was put in after
    // it.
    EXPECT_TRUE(p[2].startsWith("Exportador: ") && p[2].size() > 12);

    // A value holding its own tag is put in once per occurrence: the replacement ends.
    exec("UPDATE KOLVA_VEN.INVOICE SET NUMERO_INVOICE = '<<NUMERO_INVOICE>> & Cia' WHERE ID_INVOICE = 901");
    // If the filler searched again from the start after each replacement, it would find the tag
    // inside the value it had just put in and never finish. The "&" matters as well: it is special
    // in the XML of a .docx and must come back as a plain "&".
    const QStringList q = paragrafosDocx(exportorders::geraDocumentoWord(3, kSegundaInvoice));
    EXPECT_EQ(q[1], "Invoice nº <<NUMERO_INVOICE>> & Cia de " + data);
    EXPECT_EQ(q.join('\n').count("<<NUMERO_INVOICE>> & Cia"), 3);

    // A stored name that would leave the folder is refused.
    exec("UPDATE KOLVA.MODELO_DOCUMENTO SET NOME_ARQUIVO = '../../etc/certificado.docx' WHERE ID_MODELO_DOCUMENTO = 3");
    // Unlike the Windows folder above, which is cut to its base name, a name with "../" ends in an
    // exception and gives no document.
    EXPECT_THROW(exportorders::geraDocumentoWord(3, kSegundaInvoice), std::runtime_error);
}

// Stores each statement as the query of a model and builds the report data from it, as a print
// would. It checks both the message and the untouched table, because an error raised only after
// the statement ran would also carry a message.
TEST_F(DocumentosTest, StoredSqlThatIsNotAPlainQueryIsRefusedBeforeItRuns)
{
    const int invoices = count("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE");
    // Each statement with a part of the message it must give. The one that starts with WITH opens
    // like an accepted query and changes data only further on, so it is expected to fail with the
    // other message.
    const struct {
        const char *sql;
        const char *mensagem;
    } casos[] = {
        {"DELETE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice", "não é uma consulta"},
        {"UPDATE KOLVA_VEN.INVOICE SET NUMERO_INVOICE = 'x' WHERE ID_INVOICE = :id_invoice", "não é uma consulta"},
        {"SELECT 1 AS X FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice; DELETE FROM KOLVA_VEN.INVOICE",
         "não é uma consulta"},
        {"/* comentário */ WITH T AS (SELECT 1) DELETE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = :id_invoice",
         "somente consultas"},
        {"DROP TABLE KOLVA_VEN.INVOICE", "não é uma consulta"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        // Removes the query of the previous case, so the model has only the one under test and key
        // 40 is free again.
        exec("DELETE FROM KOLVA.MODELO_DOCUMENTO_QUERY WHERE ID_MODELO_DOCUMENTO = 4");
        exec("INSERT INTO KOLVA.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL, "
             "PESQUISA) VALUES (40, 4, 'CARTA', :P1, 0)",
             {QString::fromUtf8(c.sql)});
        exportorders::DadosRelatorioModelo dados;
        // Both calls are inside the try: the refusal may come while the queries are created or
        // when their parameters are set.
        try {
            dados.cria(4, "Carta de Crédito");
            dados.atribuiParametros(128);
            // Reached only when neither call threw, which is a failure even if the table is
            // intact.
            ADD_FAILURE() << "ran";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.mensagem))) << e.what();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE"), invoices);
        // The UPDATE case would leave the number of rows as it was, so the value it tries to write
        // is looked for as well.
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE NUMERO_INVOICE = 'x'"), 0);
    }
    // Values reach stored SQL only as bound parameters: a default value that
    // looks like SQL is just a text.
    exec("DELETE FROM KOLVA.MODELO_DOCUMENTO_QUERY WHERE ID_MODELO_DOCUMENTO = 4");
    exec("INSERT INTO KOLVA.MODELO_DOCUMENTO_QUERY (ID_MODELO_DOCUMENTO_QUERY, ID_MODELO_DOCUMENTO, NOME, COMANDO_SQL, PESQUISA) "
         "VALUES (41, 4, 'CARTA', 'SELECT COUNT(*) AS N FROM KOLVA_VEN.INVOICE WHERE NUMERO_INVOICE = :NUMERO "
         "OR ID_INVOICE = :id_invoice', 0)");
    exec("INSERT INTO KOLVA.MODELO_DOCUMENTO_PARAMETRO (ID_MODELO_DOCUMENTO, NOME, TIPO, PARAMETRO_INTERNO, VALOR_DEFAULT) "
         "VALUES (4, 'NUMERO', 'Caracter', 0, :P1)",
         {QStringLiteral("x' OR '1'='1")});
    exportorders::DadosRelatorioModelo dados;
    dados.cria(4, "Carta de Crédito");
    dados.atribuiParametros(128);
    // Only invoice 128 matches, through :id_invoice, as no invoice has the default text as its
    // number. Had the text been pasted into the statement, '1'='1' would be true for every row and
    // N would be the number of all invoices.
    EXPECT_EQ(dados.consulta("CARTA")->fieldByName("N").asInteger(), 1);
}

// Tests the check alone, without a stored model, at the edges between a query and something that
// only looks like one.
TEST_F(DocumentosTest, ModelVerifierAcceptsPlainQueriesOnly)
{
    // Accepted: small letters, leading blanks, one semicolon at the end, WITH, and a semicolon or
    // the word DELETE when it stands in a text or a comment.
    for (const char *sql : {"SELECT 1", "  select x from t;", "WITH a AS (SELECT 1) SELECT * FROM a",
                            "SELECT ';' AS PONTO, 'DELETE' AS D FROM T -- ; DELETE\n", "/*PROG*/ SELECT 1 /* ; */"})
        EXPECT_NO_THROW(exportorders::verificaConsultaDoModelo("M", "Q", QString::fromUtf8(sql))) << sql;
    for (const char *sql : {"", "DELETE FROM T", "SELECT 1; SELECT 2", "INSERT INTO T SELECT 1", "PRAGMA query_only = 0",
                            "ATTACH DATABASE 'x' AS Y"})
        EXPECT_THROW(exportorders::verificaConsultaDoModelo("M", "Q", QString::fromUtf8(sql)), db::DbError) << sql;
}

// Adds nothing to the order editor's fixture; it gives these tests a suite name of their own.
class TabDocumentosTest : public EditorOrdemTest {};

// Walks through the tab in one go, each part relying on the one before: three models listed, all
// three deleted, then one added to the empty list.
TEST_F(TabDocumentosTest, TheOrdersModelsAreListedDeletedAtOnceAndSentFromTheTab)
{
    naOrdem(kOrdem, editor->TabDocumento, [&] {
        exportorders::AbaDocumentos &aba = *editor->abaDocumentos;
        ASSERT_EQ(aba.Q_OrdemVendaDocumento->recordCount(), 3);
        EXPECT_EQ(aba.Q_OrdemVendaDocumento->fieldByName("MODELO").asString(), "Commercial Invoice");
        EXPECT_EQ(aba.Q_OrdemVendaDocumento->fieldByName("TIPO").asString(), "Relatório");
        EXPECT_TRUE(aba.B_ImprimeDocumento->isEnabled());

        // "Visualizar o Anexo" opens the sending form on the order's invoices.
        script.onModal([&](QDialog &d) {
            auto &f = dynamic_cast<TF_OrdemVendaExportacaoDocumentos &>(d);
            showActive(d);
            EXPECT_EQ(f.Q_Invoices->recordCount(), 3);
            EXPECT_EQ(f.Q_Documentos->recordCount(), 3);
        });
        aba.B_ImprimeDocumento->click();

        // Deleting asks first and writes at once.
        script.answer(ui::Result::No);
        aba.B_ExcluiDocumento->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO WHERE ID_ORDEM_VENDA = 128"), 3);
        // Each round deletes the current row and needs its own answer, so the count goes from 3 to
        // 0.
        for (int i = 0; i < 3; ++i) {
            script.answer(ui::Result::Yes);
            aba.B_ExcluiDocumento->click();
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO WHERE ID_ORDEM_VENDA = 128"), 0);
        // Without documents there is nothing to send, so the button follows the list: off here and
        // on again after the new row is posted.
        EXPECT_FALSE(aba.B_ImprimeDocumento->isEnabled());

        // A new row gets its key and the order; a model typed in the code column is written at once.
        aba.B_AdicionaDocumento->click();
        // 99 is a code with no model. The person sees the message, and SilentAbort then stops the
        // post without a second one.
        aba.Q_OrdemVendaDocumento->fieldByName("ID_MODELO_DOCUMENTO").setAsInteger(99);
        EXPECT_THROW(aba.Q_OrdemVendaDocumento->post(), rtl::SilentAbort);
        EXPECT_EQ(textos().last(), "Modelo de documento não encontrado!");
        // The refused row stays in Insert, so the code can be corrected in place: the next lines
        // change it to 2 and post the same row.
        EXPECT_EQ(aba.Q_OrdemVendaDocumento->state(), db::DataSetState::Insert);
        aba.Q_OrdemVendaDocumento->fieldByName("ID_MODELO_DOCUMENTO").setAsInteger(2);
        aba.Q_OrdemVendaDocumento->post();
        EXPECT_EQ(aba.Q_OrdemVendaDocumento->fieldByName("MODELO").asString(), "Packing List");
        // Counted in the database and not in the list, which shows that the post wrote the row.
        // The test set only the model, so the order and the key in the condition were filled by
        // the tab.
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO WHERE ID_ORDEM_VENDA = 128 "
                        "AND ID_MODELO_DOCUMENTO = 2 AND ID_ORDEM_VENDA_DOCUMENTO >= 100"),
                  1);
        EXPECT_TRUE(aba.B_ImprimeDocumento->isEnabled());
    });
}

} // namespace
