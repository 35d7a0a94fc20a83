// One workstation of the many-sessions benchmark and tests: a program of its own that,
// on a database folder shared with the others, does one kind of work over
// and over for some seconds, as a person would through the screens:
//   print     the Pevrio certificate of load 2, its lots stamped (the print verb's run)
//   invoice   a new invoice of order 128 through the order editor's tab "Invoices"
//   order     order ORDER's description changed and saved in the order editor
//   purchase  purchase order ORDER of this year sent by e-mail from the purchase list
// Usage: kolva-session-worker ROLE FOLDER SECONDS [ORDER [PAUSE_MS [ROUNDS]]]
// PAUSE_MS: the person's pause between two rounds (the screen's events run).
// ROUNDS: stop after that many rounds as well (0: only the time counts).
// Prints one line "ops=N failures=F longest_ms=M" on standard output, and
// every message the person would have seen as an error on standard error.
#include "enterprise/Enterprise.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "hostapp/HostPrintRun.h"
#include "platform/db/Database.h"
#include "platform/db/PendingReads.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/print/PdfOutput.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/ScriptedInteraction.h"
#include "printing/compact/CertificadoSanitarioPevrio.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaEnviar.h"

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextStream>
#include <QToolButton>
#include <functional>

using namespace kolva;

namespace {

struct Tally {
    int ops = 0;
    int failures = 0;
    qint64 longestMs = 0;
};

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// The messages of the round the person would have taken for a failure.
int failuresShown(const ui::ScriptedInteraction &script)
{
    int n = 0;
    for (const auto &m : script.messages()) {
        if (m.kind == ui::MessageKind::Error || m.kind == ui::MessageKind::Warning) {
            err() << "falha mostrada: " << m.text << '\n';
            ++n;
        }
    }
    return n;
}

void printRound(const std::shared_ptr<db::Session> &session)
{
    hostapp::HostPrintRequest request;
    request.load = 2;
    hostapp::runHostPrint(session, reinterpret_cast<void *>(&printing::ImprimeCertificadoSanitarioPevrio), request,
                          [](const print::PrintDocument &document) {
                              QBuffer pdf;
                              pdf.open(QIODevice::WriteOnly);
                              print::writePdf(document, &pdf);
                          },
                          true);
}

void type(QLineEdit *edit, const QString &text, QWidget *next)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
    next->setFocus();
}

// What the event loop of a person's screen does between two actions: the
// queries' rows still to read are read in idle time (their read lock would
// hold the other workstations' saves up).
void idle()
{
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (db::PendingReads::any() && clock.elapsed() < 2000);
}

// Opens order `id` in the editor from the list and runs `steps` in it; the
// editor is left without saving anything more.
void inOrder(ui::ScriptedInteraction &script, exportorders::TF_OrdemVendaExportacao &list, int id,
             const std::function<void(exportorders::TF_OrdemVendaExportacaoDetalhe &)> &steps)
{
    list.B_Localiza->click();
    if (!list.MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id))
        throw std::runtime_error("ordem não encontrada na lista");
    exportorders::TF_OrdemVendaExportacaoDetalhe &editor = *list.editor();
    script.onModal([&](QDialog &) {
        idle();
        steps(editor);
        script.answer(ui::Result::No);
        editor.B_Sair->click();
    });
    list.B_Altera->click();
}

void invoiceRound(ui::ScriptedInteraction &script, exportorders::TF_OrdemVendaExportacao &list, int round)
{
    inOrder(script, list, 128, [&](exportorders::TF_OrdemVendaExportacaoDetalhe &editor) {
        editor.PageControl1->setCurrentWidget(editor.TabInvoices);
        auto &invoice = *editor.F_OrdemVendaExportacaoDetalheInvoice;
        script.onModal([&](QDialog &d) {
            idle();
            type(invoice.DBEdit1, QStringLiteral("BK-%1").arg(round), invoice.DBEdit2);
            invoice.B_Grava->click();
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                d.close();
            }
        });
        editor.abaInvoices->b_adiciona->click();
    });
}

void orderRound(ui::ScriptedInteraction &script, exportorders::TF_OrdemVendaExportacao &list, int order, int round)
{
    inOrder(script, list, order, [&](exportorders::TF_OrdemVendaExportacaoDetalhe &editor) {
        type(editor.edtDescricao, QStringLiteral("Ordem salva %1").arg(round), editor.edtCodigoPais);
        editor.B_Grava->click();
    });
}

void purchaseRound(ui::ScriptedInteraction &script, const QString &folder, db::Session &session, int order)
{
    const int year = QDate::currentDate().year();
    db::Params p;
    p.add(QStringLiteral("A")).setAsInteger(year);
    p.add(QStringLiteral("N")).setAsInteger(order);
    session.execute(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET ENVIADA = 0 WHERE ANO_ORDEM_COMPRA = :A "
                                   "AND NUMERO_ORDEM_COMPRA = :N"), p);
    purchasing::TF_OrdemCompraDireta list(nullptr, folder, QStringLiteral("KOLVA"), QStringLiteral("senha"),
                                          QStringLiteral("1"));
    list.FormShow();
    list.escolheEmpresa(1);
    list.btnLocaliza->click();
    idle();
    db::Query &q = *list.MainTable;
    bool found = false;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asInteger() == year
            && q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger() == order) {
            q.edit();
            q.fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1);
            found = true;
            break;
        }
    }
    if (!found)
        throw std::runtime_error("ordem de compra não encontrada na lista");
    script.answer(ui::Result::Yes);
    script.onModal([&](QDialog &d) {
        idle();
        dynamic_cast<purchasing::TF_OrdemCompraDiretaEnviar &>(d).b_Enviar->click();
    });
    list.btnEnviarOrdemCompra->click();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 101;
    const QString role = args.at(1), folder = args.at(2);
    const qint64 seconds = args.at(3).toLongLong();
    const int order = args.size() > 4 ? args.at(4).toInt() : 0;
    const int pauseMs = args.size() > 5 ? args.at(5).toInt() : 0;
    const int rounds = args.size() > 6 ? args.at(6).toInt() : 0;

    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    // What escapes a screen's handler is shown to the person as an error.
    ui::app().setExceptionHandler([](const std::exception &e) {
        ui::interaction().message(ui::MessageKind::Error, QStringLiteral("kolva"), QString::fromUtf8(e.what()),
                                  ui::Buttons::Ok);
    });
    enterprise::registerRoutines();
    Tally tally;
    try {
        auto session = enterprise::openSession(folder, QStringLiteral("KOLVA"));
        session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
        db::Database database{QStringLiteral("Data_Base")};
        database.attach(session);
        framework::F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5();
        framework::F_PesquisaGlobalXE = new framework::TF_PesquisaGlobalXE();
        std::unique_ptr<exportorders::TF_OrdemVendaExportacao> list;
        if (role == QLatin1String("invoice") || role == QLatin1String("order")) {
            list = std::make_unique<exportorders::TF_OrdemVendaExportacao>();
            list->show();
            list->RdBtnAmbas->click();
        }
        QElapsedTimer clock;
        clock.start();
        for (int round = 1; clock.elapsed() < seconds * 1000 && (rounds <= 0 || round <= rounds); ++round) {
            idle();
            if (round > 1 && pauseMs > 0) {
                QElapsedTimer pause;
                pause.start();
                while (pause.elapsed() < pauseMs)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            script.clear();
            QElapsedTimer one;
            one.start();
            try {
                if (role == QLatin1String("print"))
                    printRound(session);
                else if (role == QLatin1String("invoice"))
                    invoiceRound(script, *list, round);
                else if (role == QLatin1String("order"))
                    orderRound(script, *list, order, round);
                else if (role == QLatin1String("purchase"))
                    purchaseRound(script, folder, *session, order);
                else
                    return 102;
            } catch (const std::exception &e) {
                err() << "falha: " << e.what() << '\n';
                ++tally.failures;
            }
            tally.failures += failuresShown(script);
            tally.longestMs = std::max(tally.longestMs, one.elapsed());
            ++tally.ops;
        }
        list.reset();
        database.detach();
    } catch (const std::exception &e) {
        err() << "falha ao iniciar: " << e.what() << '\n';
        return 100;
    }
    QTextStream(stdout) << "ops=" << tally.ops << " failures=" << tally.failures << " longest_ms=" << tally.longestMs
                        << '\n';
    return 0;
}
