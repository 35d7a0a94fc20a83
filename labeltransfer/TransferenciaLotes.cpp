/*
 * Moves labels of the shared dataset to another order inside one transaction. transfere filters
 * the dataset by product where one is given, walks it, and for each candidate label asks
 * empresaLiberada whether the destination admits its company before move runs the update. A label
 * thus ends up moved, rejected, or noted as no longer belonging to the origin. The helpers read
 * the dataset's current row, so they depend on the loop's position, and the filter is left set for
 * the caller to clear.
 */
#include "labeltransfer/TransferenciaLotes.h"

#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <set>
#include <stdexcept>

namespace kolva::labeltransfer {

TransferenciaLotes::TransferenciaLotes(db::Session &sessao, db::Query &etiquetas)
    : m_sessao(sessao), m_etiquetas(etiquetas)
{
    auto query = [this](const QStringList &linhas) { return m_queries.nova(linhas); };
    // The label moves only while it still is one the origin's label list
    // shows: its own order is the origin, or it has none and the origin is
    // given by its production-schedule item or by the schedule itself; not
    // tied to an order-lot item, not shipped, not cancelled. The list was
    // read before, and another workstation may have moved the label since
    // (the update waits for that one's transaction and then finds it gone).
    Q_ExecutaTransferencia = query({
        QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA /*PRG #8169*/"),
        QStringLiteral("SET ID_ORDEM_VENDA = :ID_ORDEM_VENDA_DESTINO"),
        QStringLiteral("WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
        QStringLiteral("  AND ID_ITEM_PEDIDO_LOTE IS NULL AND EXPEDIDO = 0 AND CANCELADO = 0"),
        QStringLiteral("  AND (ID_ORDEM_VENDA = :ID_ORDEM_VENDA_ORIGEM"),
        QStringLiteral("       OR (ID_ORDEM_VENDA IS NULL AND ID_ITEM_TABELA_PCP IN ("),
        QStringLiteral("             SELECT I.ID_ITEM_TABELA_PCP FROM KOLVA_PCP.ITEM_TABELA_PCP I"),
        QStringLiteral("             JOIN KOLVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP"),
        QStringLiteral("             WHERE (I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA_ORIGEM AND T.ID_ORDEM_VENDA IS NULL)"),
        QStringLiteral("                OR (T.ID_ORDEM_VENDA = :ID_ORDEM_VENDA_ORIGEM AND I.ID_ORDEM_VENDA IS NULL))))"),
    });
    // Only the existence of a row matters: the destination admits a company when a production line
    // entry pairs the two.
    Q_VerificaTransfEmpresa = query({QStringLiteral("SELECT 1 /*PRG #8169*/ FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO"),
                                     QStringLiteral("WHERE id_ordem_venda = :id_ordem_venda AND codigo_empresa = :codigo_empresa")});
    Q_VerficaProdtoOVDestino = query({QStringLiteral("SELECT P.CODIGO_PRODUTO FROM KOLVA_VEN.ORDEM_VENDA_ITEM I"),
                                      QStringLiteral("JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
                                      QStringLiteral("WHERE I.ID_ORDEM_VENDA = :id_ordem_venda")});
}

TransferenciaLotes::~TransferenciaLotes() = default;

// Checks the company of the label the dataset stands on, with one query run per label. The query
// is closed first so that open uses the new parameters.
bool TransferenciaLotes::empresaLiberada(double destino)
{
    try {
        Q_VerificaTransfEmpresa->close();
        Q_VerificaTransfEmpresa->paramByName(QStringLiteral("id_ordem_venda")).setValue(destino);
        Q_VerificaTransfEmpresa->paramByName(QStringLiteral("codigo_empresa"))
            .setValue(m_etiquetas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        Q_VerificaTransfEmpresa->open();
        return !Q_VerificaTransfEmpresa->isEmpty();
    } catch (const std::exception &) {
        return false; // a check that cannot run rejects the label
    }
}

// False when the label was no longer the origin's (see the statement).
bool TransferenciaLotes::move(double destino)
{
    Q_ExecutaTransferencia->paramByName(QStringLiteral("ID_ORDEM_VENDA_DESTINO")).setAsFloat(destino);
    Q_ExecutaTransferencia->paramByName(QStringLiteral("ID_LOTE_ENTRADA"))
        .setAsFloat(m_etiquetas.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asFloat());
    // The origin is taken from the parameter the label list was opened with, so the update tests
    // membership of the same order that produced the list.
    Q_ExecutaTransferencia->paramByName(QStringLiteral("ID_ORDEM_VENDA_ORIGEM"))
        .setValue(m_etiquetas.paramByName(QStringLiteral("ID_ORDEM_VENDA")).value());
    // Zero affected rows is a normal outcome here and not an error: the label stopped meeting the
    // conditions after the list was read.
    return Q_ExecutaTransferencia->execSQL() > 0;
}

void TransferenciaLotes::anotaNaoMovida(ResultadoTransferencia &r) const
{
    r.naoMovidas << m_etiquetas.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString().trimmed();
}

void TransferenciaLotes::filtraProduto(const QString &produto)
{
    // Text that is not a number matches no label, so the loops find nothing. As numbers, "0123"
    // and 123 are the same product.
    bool ok = false;
    const double codigo = produto.toDouble(&ok);
    // The product is compared as a number with the label's, never written
    // into a filter text.
    m_etiquetas.setFilter([codigo, ok](db::DataSet &d) {
        return ok && d.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asFloat() == codigo;
    });
    m_etiquetas.setFiltered(true);
}

ResultadoTransferencia TransferenciaLotes::transfere(const PedidoTransferencia &pedido)
{
    db::Query &etq = m_etiquetas;
    const double destino = pedido.destino;
    ResultadoTransferencia r;
    // A transaction that is already open is joined, and the commit or rollback at the end closes
    // that one too.
    if (!m_sessao.inTransaction())
        m_sessao.startTransaction();
    try {
        switch (pedido.criterio) {
        case CriterioTransferencia::QuantidadeEtiquetas:
            filtraProduto(pedido.produto);
            // Only moved labels count towards the quantity. For 3 wanted, with the second label
            // rejected, the loop goes on to the fourth and ends with 3 moved and 1 rejected; if
            // the labels run out first, fewer are moved.
            for (etq.first(); r.transferidas < pedido.quantidade && !etq.eof(); etq.next()) {
                if (!empresaLiberada(destino))
                    ++r.rejeitadas;
                else if (move(destino))
                    ++r.transferidas;
                else
                    anotaNaoMovida(r);
            }
            break;
        case CriterioTransferencia::PesoLiquido:
            filtraProduto(pedido.produto);
            // The loop stops once the moved weight reaches the request, so the last label may
            // exceed it: for 50 with labels of 20, it goes 20, 40, 60 and stops. Rejected weight
            // is summed apart and does not bring the end nearer.
            for (etq.first(); r.pesoTransferido < pedido.peso && !etq.eof(); etq.next()) {
                const double peso = etq.fieldByName(QStringLiteral("PESO_LIQUIDO")).asFloat();
                if (!empresaLiberada(destino))
                    r.pesoRejeitado += peso;
                else if (move(destino))
                    r.pesoTransferido += peso;
                else
                    anotaNaoMovida(r);
            }
            break;
        case CriterioTransferencia::Selecionadas: {
            // Without a product any earlier filter has to be removed, or ticked labels outside it
            // would be passed over.
            if (!pedido.produto.isEmpty()) {
                filtraProduto(pedido.produto);
            } else {
                etq.setFilter(nullptr);
                etq.setFiltered(false);
            }
            Q_VerficaProdtoOVDestino->close();
            Q_VerficaProdtoOVDestino->paramByName(QStringLiteral("id_ordem_venda")).setValue(destino);
            Q_VerficaProdtoOVDestino->open();
            // The destination's products are loaded once before the walk, so testing a label costs
            // a set lookup and not another query.
            std::set<double> produtosDestino;
            for (Q_VerficaProdtoOVDestino->first(); !Q_VerficaProdtoOVDestino->eof(); Q_VerficaProdtoOVDestino->next())
                produtosDestino.insert(Q_VerficaProdtoOVDestino->fieldByName(QStringLiteral("CODIGO_PRODUTO")).asFloat());
            for (etq.first(); !etq.eof(); etq.next()) {
                if (etq.fieldByName(QStringLiteral("SELECIONADO")).asInteger() != 1)
                    continue;
                // A ticked label of a product missing from the destination stops the whole
                // transfer, and the rollback takes back labels moved earlier in the loop. A
                // company that is not admitted only adds to the rejected count.
                if (!produtosDestino.count(etq.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asFloat()))
                    throw std::runtime_error("Operação não Permitida! O Produto da Etiqueta selecionada não pertence "
                                             "à Ordem de Venda Destino!");
                if (!empresaLiberada(destino))
                    ++r.rejeitadas;
                else if (move(destino))
                    ++r.transferidas;
                else
                    anotaNaoMovida(r);
            }
            break;
        }
        }
        // Committed before anyone is told the labels were moved.
        if (m_sessao.inTransaction())
            m_sessao.commit();
    } catch (...) {
        // The state is tested first because the failure may have ended the transaction already.
        // The bare throw then passes the original exception on to the caller.
        if (m_sessao.inTransaction())
            m_sessao.rollback();
        throw;
    }
    return r;
}

} // namespace kolva::labeltransfer
