// Several workstations (processes) on one database at the same moment.
#include "EnterpriseFixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <thread>

namespace {

class ConcurrencyTest : public EnterpriseTest {
protected:
    // Starts `workers` workstations with the database and `args`, waits for
    // them all and returns the lines each printed. A worker that fails ends
    // the test.
    std::vector<QStringList> runWorkers(int workers, const QStringList &args)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < workers; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(KOLVA_CONCURRENCY_WORKER), QStringList{db->location()} + args);
            processes.push_back(std::move(p));
        }
        std::vector<QStringList> lines;
        for (auto &p : processes) {
            EXPECT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            lines.push_back(QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
        }
        return lines;
    }
    static QString inAMoment(int ms = 1500) { return QString::number(QDateTime::currentMSecsSinceEpoch() + ms); }
};

} // namespace

// Six processes try to release the same container in the same instant, in
// ten rounds, each round a container of its own (copies of container 902):
// each container is released by exactly one of them and the others are told
// it is released; each release made one shipment order. (A round never
// waits for the one before it: a process the machine holds up may come to a
// round late, and finds its container released all the same.)
TEST_P(ConcurrencyTest, AContainerIsReleasedOnceWhenWorkstationsTryTogether)
{
    const int workers = 6, rounds = 10;
    const int pedidosAntes = session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO")).toInt();
    // The copies are the containers that were not there before the copy.
    const QString todos = QStringLiteral("SELECT ID_CONTAINER FROM KOLVA_VEN.CONTAINER ORDER BY ID_CONTAINER");
    auto ids = [&] {
        QStringList lista;
        auto q = session->prepare(todos);
        while (q->step())
            lista << QString::number(q->columnInteger(0));
        return lista;
    };
    const QStringList antes = ids();
    session->call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.COPIAR"), {902, 901, rounds});
    QStringList containers;
    for (const QString &id : ids())
        if (!antes.contains(id))
            containers << id;
    ASSERT_EQ(containers.size(), rounds);

    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(KOLVA_CONCURRENCY_WORKER),
                 {db->location(), QString::number(rounds), QString::number(start), containers.join(u',')});
        processes.push_back(std::move(p));
    }
    QMap<int, QStringList> byRound;
    for (auto &p : processes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            byRound[line.section(u' ', 0, 0).toInt()] << line.section(u' ', 1);
    }
    ASSERT_EQ(byRound.size(), rounds);
    for (auto it = byRound.cbegin(); it != byRound.cend(); ++it) {
        SCOPED_TRACE(it.key());
        EXPECT_EQ(it.value().count(QStringLiteral("ok")), 1) << it.value().join(u'|').toStdString();
        EXPECT_EQ(it.value().count(QStringLiteral("recusado")), workers - 1) << it.value().join(u'|').toStdString();
    }
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO")).toInt(), pedidosAntes + rounds);
    // Each container points at an order of its own, and its lines at it.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(DISTINCT SEQUENCIAL_PEDIDO) FROM KOLVA_VEN.CONTAINER "
                                             "WHERE ID_CONTAINER IN (") + containers.join(u',') + QStringLiteral(")")).toInt(),
              rounds);
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO P JOIN KOLVA_VEN.CONTAINER C "
                                             "ON C.ID_CONTAINER = P.ID_CONTAINER WHERE C.ID_CONTAINER IN (")
                              + containers.join(u',')
                              + QStringLiteral(") AND (P.SEQUENCIAL_PEDIDO IS NULL OR P.SEQUENCIAL_PEDIDO <> C.SEQUENCIAL_PEDIDO)"))
                  .toInt(),
              0);
}

// Six processes number 40 invoices each at the same time, each number in a
// transaction of its own: 240 numbers, none twice, none skipped.
TEST_P(ConcurrencyTest, InvoiceNumbersAreNeverGivenTwice)
{
    const int workers = 6, each = 40;
    const qint64 primeiro = session->scalar(QStringLiteral(
        "SELECT COALESCE(ULTIMO_NUMERO_INVOICE, 0) + 1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = 1")).toLongLong();
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(KOLVA_CONCURRENCY_WORKER),
                 {db->location(), QStringLiteral("numera"), QString::number(each), QString::number(start)});
        processes.push_back(std::move(p));
    }
    QList<qint64> numeros;
    for (auto &p : processes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            numeros << line.section(u'/', 0, 0).toLongLong(); // "N/suffix"
    }
    std::sort(numeros.begin(), numeros.end());
    ASSERT_EQ(numeros.size(), workers * each);
    for (int i = 0; i < numeros.size(); ++i)
        ASSERT_EQ(numeros.at(i), primeiro + i) << "número " << i;
}

// Six workstations, each with the labels of order 107 read before the
// others moved any, move two labels of one product to order 111 at the same
// moment: each label moves once, and each workstation is told only of the
// labels it moved itself (the product has ten).
TEST_P(ConcurrencyTest, TwoTransfersOfTheSameLabelsMoveEachLabelOnce)
{
    const QString antes = QStringLiteral("SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = 111");
    const int naDestino = session->scalar(antes).toInt();
    const auto saidas = runWorkers(6, {QStringLiteral("transfere"), QStringLiteral("2"), inAMoment()});
    ASSERT_FALSE(HasFailure());
    int contadas = 0;
    for (const QStringList &linhas : saidas) {
        ASSERT_EQ(linhas.size(), 1);
        EXPECT_LE(linhas.first().toInt(), 2);
        contadas += linhas.first().toInt();
    }
    EXPECT_EQ(session->scalar(antes).toInt() - naDestino, contadas);
    EXPECT_EQ(contadas, 10);
}

// Six workstations save order 106 of company 3, whose inclusion the OSGT
// integration carried out, at the same moment: one update is queued for the
// integration, not one per workstation.
TEST_P(ConcurrencyTest, SavingAnOrderTogetherQueuesOneOsgtUpdate)
{
    const QString pendentes = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INTEGRACAO_OSGT WHERE CHAVE = 106 "
                                             "AND TIPO_TRANSACAO = 'U' AND STATUS_INTEGRACAO = 'P'");
    ASSERT_EQ(session->scalar(pendentes).toInt(), 0);
    const auto saidas = runWorkers(6, {QStringLiteral("grava"), QStringLiteral("106"), inAMoment()});
    ASSERT_FALSE(HasFailure());
    for (const QStringList &mensagens : saidas)
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(session->scalar(pendentes).toInt(), 1);
    EXPECT_TRUE(session->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 106"))
                    .toString()
                    .startsWith(QStringLiteral("Gravada por ")));
}

// Six workstations press "Integrar OSGT" on order 133 of company 3, never
// queued, at the same moment: one inclusion is queued, not one per
// workstation, and the others see it in the queue. (The moment leaves every
// workstation time to open the order before any sends it, even on a loaded
// machine.)
TEST_P(ConcurrencyTest, PressingIntegrateTogetherQueuesOneInclusion)
{
    const QString fila = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INTEGRACAO_OSGT WHERE CHAVE = 133 "
                                        "AND TABELA = 'ORDEM_VENDA'");
    ASSERT_EQ(session->scalar(fila).toInt(), 0);
    const auto saidas = runWorkers(6, {QStringLiteral("integra"), QStringLiteral("133"), inAMoment(8000)});
    ASSERT_FALSE(HasFailure());
    for (const QStringList &mensagens : saidas)
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
    EXPECT_EQ(session->scalar(fila).toInt(), 1);
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT TIPO_TRANSACAO || STATUS_INTEGRACAO FROM KOLVA_VEN.INTEGRACAO_OSGT "
                                             "WHERE CHAVE = 133 AND TABELA = 'ORDEM_VENDA'"))
                  .toString(),
              QStringLiteral("IP"));
}

// Six workstations write the cost distribution of purchase item 1 from
// table 1 (60% / 40%) at the same moment: the item ends with the table's two
// lines once, adding up to the item's value, not once per workstation.
TEST_P(ConcurrencyTest, ACostDistributionWrittenTogetherIsWrittenOnce)
{
    const auto saidas = runWorkers(6, {QStringLiteral("distribui"), QStringLiteral("1"), QStringLiteral("1"), inAMoment()});
    ASSERT_FALSE(HasFailure());
    QStringList todas;
    for (const QStringList &linhas : saidas)
        todas += linhas;
    EXPECT_EQ(todas.count(QStringLiteral("ok")), 6) << todas.join(u'|').toStdString();
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1")).toInt(),
              2);
    EXPECT_DOUBLE_EQ(session->scalar(QStringLiteral("SELECT SUM(VALOR) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = 1"))
                         .toDouble(),
                     session->scalar(QStringLiteral("SELECT VALOR_TOTAL FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1"))
                         .toDouble());
}

// Six workstations link 60.00 of exchange contract 1, with 100.00 left to
// link, to invoice 108 at the same moment: one is saved, the other five are
// told the contract has no balance for it, and the contract is never linked
// past its value.
TEST_P(ConcurrencyTest, AnExchangeContractIsNeverLinkedPastItsBalance)
{
    const QString vinculado = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                             "WHERE ID_CONTRATO_CAMBIO = 1");
    const double antes = session->scalar(vinculado).toDouble();
    const double saldo = session->scalar(QStringLiteral("SELECT KOLVA_FIN_PKG_MOVIMENTO_CONTRATO_CAMBIO_RETORNA_SALDO_CONTRATO(0, 1)"))
                             .toDouble();
    session->execute(QStringLiteral("UPDATE KOLVA_FIN.CONTRATO_CAMBIO SET VALOR = VALOR - %1 + 100 WHERE ID_CONTRATO_CAMBIO = 1")
                         .arg(saldo));
    const auto saidas = runWorkers(6, {QStringLiteral("vincula"), QStringLiteral("60"), inAMoment(8000)});
    ASSERT_FALSE(HasFailure());
    int gravados = 0, recusados = 0;
    for (const QStringList &mensagens : saidas) {
        if (mensagens.isEmpty())
            ++gravados;
        else if (mensagens.first() == QStringLiteral("O Contrato Câmbio não possui saldo a ser vinculado.")
                 || mensagens.first().contains(QStringLiteral("ultrapassa o Saldo disponível do Contrato")))
            ++recusados; // and the person is asked about the movement left unsaved
        else
            ADD_FAILURE() << mensagens.join(u'|').toStdString();
    }
    EXPECT_EQ(gravados, 1);
    EXPECT_EQ(recusados, 5);
    EXPECT_DOUBLE_EQ(session->scalar(vinculado).toDouble() - antes, 60);
}

// Six workstations approve pending purchase order 1 at the same moment:
// one approves it, the others are told it is approved already, and the
// approval stays the first one's.
TEST_P(ConcurrencyTest, APurchaseOrderIsApprovedOnce)
{
    const auto saidas = runWorkers(6, {QStringLiteral("aprova"), inAMoment()});
    ASSERT_FALSE(HasFailure());
    QStringList todas;
    for (const QStringList &linhas : saidas)
        todas += linhas;
    ASSERT_EQ(todas.size(), 6);
    EXPECT_EQ(todas.count(QStringLiteral("ok")), 1) << todas.join(u'|').toStdString();
    EXPECT_EQ(todas.filter(QStringLiteral("recusado: OPERAÇÃO NÃO PERMITIDA! A Ordem de Compra já foi aprovada")).size(),
              5)
        << todas.join(u'|').toStdString();
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT APROVADO FROM KOLVA_MAT.ORDEM_COMPRA WHERE SEQUENCIAL_ORDEM_COMPRA = 1"))
                  .toString(),
              QStringLiteral("S"));
}

// A release and another workstation's transaction wait for one another (the
// other holds the container's lines and then wants the container the release
// holds): the server breaks the deadlock by undoing the release, which runs
// again once the other is done, and releases the container; the person is
// not asked to try again.
TEST_P(ConcurrencyTest, AReleaseUndoneByADeadlockRunsAgain)
{
    const QString deadlocks = QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()");
    const qint64 antes = session->scalar(deadlocks).toLongLong();
    auto liberacao = open();
    auto outra = open();
    outra->executeScript(QStringLiteral("SET deadlock_timeout = '30s'")); // the release is the one undone
    outra->startTransaction();
    outra->execute(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER_PRODUTO SET QUANTIDADE = QUANTIDADE WHERE ID_CONTAINER = 902"));

    QString erro;
    bool liberou = false;
    std::thread t([&] {
        try {
            liberacao->call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO"), {901, 902, 1});
            liberou = true;
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    // Once the release waits for the lines, the other asks for the container.
    QElapsedTimer espera;
    espera.start();
    while (session->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock'"))
               .toInt()
               == 0
           && espera.elapsed() < 20000)
        QThread::msleep(20);
    outra->execute(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET NUMERO_CONTAINER = NUMERO_CONTAINER WHERE ID_CONTAINER = 902"));
    outra->commit();
    t.join();

    EXPECT_TRUE(liberou) << erro.toStdString();
    EXPECT_FALSE(session->scalar(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902"))
                     .isNull());
    // The server did answer a deadlock (its count reaches the statistics a
    // moment later).
    espera.restart();
    while (session->scalar(deadlocks).toLongLong() == antes && espera.elapsed() < 20000)
        QThread::msleep(200);
    EXPECT_GT(session->scalar(deadlocks).toLongLong(), antes);
}

// On the server: workstations of a plant office share one. (The embedded
// stand-in serves one workstation; its writers wait on the whole file.)
INSTANTIATE_TEST_SUITE_P(Server, ConcurrencyTest, ::testing::Values(kolva::test::Engine::PostgreSQL),
                         kolva::test::engineName);
