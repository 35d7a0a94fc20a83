// One workstation of the multi-process tests.
//   enterprise_concurrency_worker LOCATION ROUNDS START_MS
// In each round, at the same moment as the others, it tries to release
// container 902 of invoice 901; the one that released it undoes the release
// half a round later. Prints one line per round: "R ok", "R recusado" or
// "R erro: message".
//   enterprise_concurrency_worker LOCATION numera COUNT START_MS
// From START_MS on, numbers COUNT invoices of head office 1, each in a
// transaction of its own as the invoice's save does. Prints each number.
//   enterprise_concurrency_worker LOCATION transfere COUNT START_MS
// Reads the labels of order 107 as the order editor does, then from START_MS
// on moves COUNT labels of product 1001 to order 111 by number of labels, as
// the transfer dialog does. Prints the number it was told were moved.
//   enterprise_concurrency_worker LOCATION aprova START_MS
// At START_MS approves purchase order 1 (the block the closing of the order
// runs within its approver's limit). Prints "ok" or "recusado: message".
//   enterprise_concurrency_worker LOCATION distribui ITEM TABLE START_MS
// At START_MS writes the cost distribution of purchase item ITEM from
// distribution table TABLE, as the item dialog's "Gerar" does (the routine,
// then a commit). Prints "ok" or "erro: message".
//   enterprise_concurrency_worker LOCATION vincula VALUE START_MS
// Opens the exchange-contract tab of invoice 108, presses the advance's
// "Incluir", types contract 1 and VALUE and at START_MS presses "Gravar", as
// a person does. Prints each message the screens showed.
//   enterprise_concurrency_worker LOCATION grava ORDER START_MS
// Opens the order list of company 3 and the editor on ORDER, types a new
// description and at START_MS presses "Gravar", as a person does. Prints
// each message the screens showed.
//   enterprise_concurrency_worker LOCATION integra ORDER START_MS
// The same, pressing "Integrar OSGT" instead of "Gravar", then "Sair".
#include "enterprise/Enterprise.h"

#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "exportorders/finance/AbaContratoCambioInvoice.h"
#include "exportorders/finance/ContextoInvoice.h"
#include "exportorders/finance/TF_MovimentoContratoCambioDetalhe.h"
#include "exportorders/list/OrdemVendaSql.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "exportorders/invoices/InvoicesOrdem.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/items/EtiquetasOrdem.h"
#include "labeltransfer/TransferenciaLotes.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "purchasing/AprovacaoCompra.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTest>
#include <QThread>
#include <cstdio>

using namespace kolva;

namespace {

void waitUntil(qint64 ms)
{
    const qint64 left = ms - QDateTime::currentMSecsSinceEpoch();
    if (left > 0)
        QThread::msleep(static_cast<unsigned long>(left));
}

int transfere(const QString &location, int count, qint64 start)
{
    auto session = enterprise::openSession(location, QStringLiteral("KOLVA"));
    db::Database database{QStringLiteral("Data_Base")};
    database.attach(session);
    db::Query etiquetas;
    db::UpdateSql semGravacao;
    etiquetas.setDatabaseName(QStringLiteral("Data_Base"));
    exportorders::preparaEtiquetasOrdem(etiquetas, semGravacao);
    etiquetas.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(107);
    etiquetas.open();
    labeltransfer::TransferenciaLotes transferencia(*session, etiquetas);
    waitUntil(start);
    const auto r = transferencia.transfere(
        {labeltransfer::CriterioTransferencia::QuantidadeEtiquetas, 111, QStringLiteral("1001"), double(count), 0});
    std::printf("%d\n", r.transferidas);
    return 0;
}

int aprova(const QString &location, qint64 start)
{
    auto session = enterprise::openSession(location, QStringLiteral("KOLVA"));
    waitUntil(start);
    try {
        purchasing::aprovaOrdemCompra(*session, 1, QStringLiteral("KOLVA"));
        std::printf("ok\n");
    } catch (const std::exception &e) {
        std::printf("recusado: %s\n", e.what());
    }
    return 0;
}

int distribui(const QString &location, qint64 item, qint64 tabela, qint64 start)
{
    auto session = enterprise::openSession(location, QStringLiteral("KOLVA"));
    waitUntil(start);
    try {
        session->call(QStringLiteral("KOLVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA"), {tabela, item});
        if (session->inTransaction())
            session->commit();
        std::printf("ok\n");
    } catch (const std::exception &e) {
        std::printf("erro: %s\n", e.what());
    }
    return 0;
}

int vincula(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString valor = QString::fromLocal8Bit(argv[3]);
    const qint64 start = QByteArray(argv[4]).toLongLong();
    auto session = enterprise::openSession(QString::fromLocal8Bit(argv[1]), QStringLiteral("KOLVA"));
    db::Database database{QStringLiteral("Data_Base")};
    database.attach(session);
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
    framework::F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5();
    // Invoice 108 and its order (company 1), as the invoice editor hands them to its tabs.
    db::Query ordem, invoice;
    exportorders::preparaConsultaOrdens(ordem);
    ordem.setDatabaseName(QStringLiteral("Data_Base"));
    ordem.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(1);
    ordem.paramByName(QStringLiteral("CHAVE")).setAsInteger(108);
    ordem.paramByName(QStringLiteral("CATEGORIA")).setValue(
        session->scalar(QStringLiteral("SELECT CATEGORIA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 108")));
    ordem.paramByName(QStringLiteral("DATA_INI")).setAsDate(QDate(2000, 1, 1));
    ordem.paramByName(QStringLiteral("DATA_FIM")).setAsDateTime(QDateTime(QDate(2100, 1, 1), QTime(23, 59, 59)));
    ordem.paramByName(QStringLiteral("Situacao")).setAsString(QStringLiteral("AB"));
    ordem.open();
    invoice.setDatabaseName(QStringLiteral("Data_Base"));
    invoice.sql() << QStringLiteral("SELECT I.* FROM KOLVA_VEN.INVOICE I WHERE I.ID_INVOICE = 108");
    invoice.setUpdateTableName(QStringLiteral("KOLVA_VEN.INVOICE"));
    invoice.setCachedUpdates(true);
    invoice.open();
    exportorders::ContextoOrdemVenda contextoOrdem;
    contextoOrdem.MainTable = &ordem;
    QWidget pagina;
    exportorders::ContextoInvoice contexto;
    contexto.invoice = &invoice;
    contexto.ordem = &contextoOrdem;
    contexto.dono = &pagina;
    contexto.gravaInvoice = [] {};
    contexto.atualizaTotais = [] {};
    contexto.saldoInvoice = [] { return 1000000.0; };
    QWidget tela(&pagina);
    exportorders::AbaContratoCambioInvoice aba(&tela, contexto);
    aba.prepara();
    script.onModal([&](QDialog &d) {
        d.show();
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        auto &e = static_cast<exportorders::TF_MovimentoContratoCambioDetalhe &>(d);
        e.DBEdit1->setFocus();
        QTest::keyClicks(e.DBEdit1, QStringLiteral("1"));
        e.cxDBDateEdit1->setFocus();
        e.movimento().fieldByName(QStringLiteral("VALOR")).setAsFloat(valor.toDouble());
        waitUntil(start);
        e.B_Grava->click();
        if (d.isVisible()) {
            script.answer(ui::Result::No);
            e.B_Sair->click();
        }
    });
    aba.incluiClick(1);
    for (const auto &m : script.messages())
        std::printf("%s\n", m.text.toUtf8().constData());
    delete framework::F_PesquisaGlobal5;
    framework::F_PesquisaGlobal5 = nullptr;
    return 0;
}

int grava(int argc, char *argv[], bool integra)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 ordem = QByteArray(argv[3]).toLongLong();
    const qint64 start = QByteArray(argv[4]).toLongLong();
    auto session = enterprise::openSession(QString::fromLocal8Bit(argv[1]), QStringLiteral("KOLVA"));
    db::Database database{QStringLiteral("Data_Base")};
    database.attach(session);
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
    exportorders::TF_OrdemVendaExportacao lista;
    lista.show();
    lista.escolheEmpresa(3);
    lista.RdBtnAmbas->click();
    if (!lista.MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), ordem))
        return 3;
    auto *editor = lista.editor();
    script.onModal([&](QDialog &d) {
        d.show();
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        editor->edtDescricao->setFocus();
        editor->edtDescricao->selectAll();
        QTest::keyClicks(editor->edtDescricao, QStringLiteral("Gravada por %1").arg(QApplication::applicationPid()));
        waitUntil(start);
        if (integra) {
            // The button serves an order never sent: an editor opened after
            // another workstation sent it has it disabled.
            if (!editor->B_Integrar_OSGT->isEnabled())
                std::printf("Integrar OSGT desabilitado ao abrir\n");
            editor->B_Integrar_OSGT->click();
            editor->B_Sair->click();
        } else {
            editor->B_Grava->click();
        }
        if (d.isVisible())
            editor->B_Sair->click();
    });
    lista.B_Altera->click();
    for (const auto &m : script.messages())
        std::printf("%s\n", m.text.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && QByteArray(argv[2]) == "aprova")
        return aprova(QString::fromLocal8Bit(argv[1]), QByteArray(argv[3]).toLongLong());
    if (argc == 5 && (QByteArray(argv[2]) == "grava" || QByteArray(argv[2]) == "integra"))
        return grava(argc, argv, QByteArray(argv[2]) == "integra");
    if (argc == 6 && QByteArray(argv[2]) == "distribui")
        return distribui(QString::fromLocal8Bit(argv[1]), QByteArray(argv[3]).toLongLong(), QByteArray(argv[4]).toLongLong(),
                         QByteArray(argv[5]).toLongLong());
    if (argc == 5 && QByteArray(argv[2]) == "vincula")
        return vincula(argc, argv);
    if (argc == 5 && QByteArray(argv[2]) == "transfere")
        return transfere(QString::fromLocal8Bit(argv[1]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toLongLong());
    if (argc == 5 && QByteArray(argv[2]) == "numera") {
        auto session = enterprise::openSession(QString::fromLocal8Bit(argv[1]), QStringLiteral("KOLVA"));
        const int count = QByteArray(argv[3]).toInt();
        waitUntil(QByteArray(argv[4]).toLongLong());
        for (int i = 0; i < count; ++i) {
            session->startTransaction();
            const QString numero = exportorders::proximoNumeroInvoice(*session, 1);
            session->commit();
            std::printf("%s\n", numero.toUtf8().constData());
        }
        return 0;
    }
    // location rounds start containers: in round r, at start + r * 400 ms,
    // the release of the r-th container of the list (of invoice 901).
    if (argc != 5)
        return 2;
    const QString location = QString::fromLocal8Bit(argv[1]);
    const int rounds = QByteArray(argv[2]).toInt();
    const qint64 start = QByteArray(argv[3]).toLongLong();
    const QList<QByteArray> containers = QByteArray(argv[4]).split(',');
    if (containers.size() < rounds)
        return 2;
    auto session = enterprise::openSession(location, QStringLiteral("KOLVA"));
    for (int r = 0; r < rounds; ++r) {
        waitUntil(start + r * 400);
        try {
            session->call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO"),
                          {901, containers.at(r).toLongLong(), 1});
            std::printf("%d ok\n", r);
        } catch (const db::DbError &e) {
            if (e.message().contains(QStringLiteral("já está liberado")))
                std::printf("%d recusado\n", r);
            else
                std::printf("%d erro: %s\n", r, e.what());
        }
        std::fflush(stdout);
    }
    return 0;
}
