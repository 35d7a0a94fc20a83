/*
 * Reads and writes the order's rows in the OSGT integration queue. A screen prepares the query
 * with preparaFilaOsgt, appends a row and has preencheLinhaFila fill it. The writing itself goes
 * through one of the two enfileira functions, which lock the order's row, test the queue and call
 * the writer only when the test holds. The lock and the test share one unit of work, and that is
 * what keeps simultaneous saves from queueing twice.
 */
#include "exportorders/editor/FilaOsgt.h"

#include "core/Kolva.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/Clock.h"

namespace kolva::exportorders {

void preparaFilaOsgt(db::Query &fila, db::UpdateSql &update)
{
    fila.sql().clear();
    fila.sql() << QStringLiteral("SELECT Q.ID_INTEGRACAO_OSGT, Q.CODIGO_EMPRESA, Q.DATA_TRANSACAO, Q.USUARIO, Q.TABELA, "
                                 "Q.CHAVE,")
               << QStringLiteral("  Q.TIPO_TRANSACAO AS TIPO, Q.STATUS_INTEGRACAO AS STATUS,")
               << QStringLiteral("  CASE Q.TIPO_TRANSACAO WHEN 'I' THEN 'INCLUSÃO' WHEN 'U' THEN 'ATUALIZAÇÃO' "
                                 "WHEN 'D' THEN 'REMOÇÃO' END AS TIPO_TRANSACAO,")
               << QStringLiteral("  CASE Q.STATUS_INTEGRACAO WHEN 'P' THEN 'PENDENTE' WHEN 'I' THEN 'REALIZADA' "
                                 "WHEN 'E' THEN 'ERRO' END AS STATUS_INTEGRACAO")
               << QStringLiteral("FROM KOLVA_VEN.INTEGRACAO_OSGT Q")
               << QStringLiteral("WHERE Q.CHAVE = :chave AND Q.CODIGO_EMPRESA = :codigo_empresa "
                                 "AND Q.TABELA = 'ORDEM_VENDA'")
               << QStringLiteral("ORDER BY Q.DATA_TRANSACAO DESC, Q.ID_INTEGRACAO_OSGT DESC LIMIT 1");
    // The values come from TIPO and STATUS, which hold the stored codes. TIPO_TRANSACAO and
    // STATUS_INTEGRACAO are display texts in this query, so binding those would store "INCLUSÃO"
    // where the column expects "I".
    update.insertSql().setText(QStringLiteral(
        "INSERT INTO KOLVA_VEN.INTEGRACAO_OSGT (ID_INTEGRACAO_OSGT, CODIGO_EMPRESA, DATA_TRANSACAO, USUARIO, TABELA, "
        "CHAVE, TIPO_TRANSACAO, STATUS_INTEGRACAO) VALUES (:ID_INTEGRACAO_OSGT, :CODIGO_EMPRESA, :DATA_TRANSACAO, "
        ":USUARIO, :TABELA, :CHAVE, :TIPO, :STATUS)"));
    update.deleteSql().setText(
        QStringLiteral("DELETE FROM KOLVA_VEN.INTEGRACAO_OSGT WHERE ID_INTEGRACAO_OSGT = :OLD_ID_INTEGRACAO_OSGT"));
    fila.setUpdateObject(&update);
    // An appended row stays in memory until the updates are applied, so the writer can do that
    // inside the locked unit.
    fila.setCachedUpdates(true);
}

void preencheLinhaFila(db::Query &fila, db::Session &s, const QVariant &idOrdemVenda, const QVariant &empresa)
{
    QDateTime agora = rtl::Clock::now();
    // Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:30.456
    // becomes 10:15:30.
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    auto f = [&](const char *nome) -> db::Field & { return fila.fieldByName(QLatin1String(nome)); };
    f("ID_INTEGRACAO_OSGT").setAsFloat(core::ProximoSequencial(s, QStringLiteral("KOLVA_VEN.SQ_INTEGRACAO_OSGT")));
    f("CODIGO_EMPRESA").setValue(empresa);
    f("DATA_TRANSACAO").setAsDateTime(agora);
    f("USUARIO").setAsString(core::BuscaUsuarioBanco(s));
    f("TABELA").setAsString(QStringLiteral("ORDEM_VENDA"));
    f("CHAVE").setValue(idOrdemVenda);
    f("TIPO").setAsString(QStringLiteral("I"));
    f("STATUS").setAsString(QStringLiteral("P"));
}

bool semAtualizacaoPendente(db::Session &s, const QVariant &idOrdemVenda)
{
    db::Params p;
    p.add(QStringLiteral("CHAVE")).setValue(idOrdemVenda);
    // No row found comes back as null, which means nothing is pending. A pending inclusion ("I")
    // does not count here, nor does an update already carried out or failed.
    return s.scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.INTEGRACAO_OSGT WHERE TABELA = 'ORDEM_VENDA' "
                                   "AND CHAVE = :CHAVE AND TIPO_TRANSACAO = 'U' AND STATUS_INTEGRACAO = 'P' LIMIT 1"),
                    p)
        .isNull();
}

namespace {

// Locks the order's row, then runs `enfileira` when `pode` holds, as one unit.
bool comOrdemTravada(db::Session &s, const QVariant &idOrdemVenda, const std::function<bool()> &pode,
                     const std::function<void()> &enfileira)
{
    bool enfileirou = false;
    s.atomically([&] {
        // An update that changes nothing takes the row lock on every engine.
        db::Params p;
        p.add(QStringLiteral("ID")).setValue(idOrdemVenda);
        s.execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_ORDEM_VENDA = ID_ORDEM_VENDA "
                                 "WHERE ID_ORDEM_VENDA = :ID"),
                  p);
        // The test must come after the lock. Tested before it, two workstations could both find
        // the queue empty and both write.
        enfileirou = pode();
        if (enfileirou)
            enfileira();
    });
    return enfileirou;
}

} // namespace

void enfileiraSemAtualizacaoPendente(db::Session &s, const QVariant &idOrdemVenda,
                                     const std::function<void()> &enfileira)
{
    comOrdemTravada(s, idOrdemVenda, [&] { return semAtualizacaoPendente(s, idOrdemVenda); }, enfileira);
}

// Here a queue row of any type and status counts, so an order whose inclusion failed ("E") is not
// queued again by this function.
bool enfileiraForaDaFila(db::Session &s, const QVariant &idOrdemVenda, const std::function<void()> &enfileira)
{
    return comOrdemTravada(
        s, idOrdemVenda,
        [&] {
            db::Params p;
            p.add(QStringLiteral("CHAVE")).setValue(idOrdemVenda);
            return s.scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.INTEGRACAO_OSGT WHERE TABELA = 'ORDEM_VENDA' "
                                           "AND CHAVE = :CHAVE LIMIT 1"),
                            p)
                .isNull();
        },
        enfileira);
}

// These texts repeat the CASE expressions of preparaFilaOsgt; a new code has to be added in both
// places. An unknown code gives an empty text.
QString textoStatusOsgt(const QString &status)
{
    if (status == QLatin1String("P"))
        return QStringLiteral("PENDENTE");
    if (status == QLatin1String("I"))
        return QStringLiteral("REALIZADA");
    if (status == QLatin1String("E"))
        return QStringLiteral("ERRO");
    return QString();
}

QString textoOperacaoOsgt(const QString &tipo)
{
    if (tipo == QLatin1String("I"))
        return QStringLiteral("INCLUSÃO");
    if (tipo == QLatin1String("U"))
        return QStringLiteral("ATUALIZAÇÃO");
    if (tipo == QLatin1String("D"))
        return QStringLiteral("REMOÇÃO");
    return QString();
}

} // namespace kolva::exportorders
