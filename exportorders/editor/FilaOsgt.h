#pragma once
// The queue of order changes for the outside integration OSGT: the module
// writes pending rows ("P") of inclusion ("I") or update ("U"); the
// integration marks them carried out ("I") or failed ("E").
#include <QString>
#include <QVariant>

#include <functional>

namespace kolva::db { class Query; class Session; class UpdateSql; }

namespace kolva::exportorders {

// The order's latest queue row (parameters chave and codigo_empresa), with
// the stored codes as TIPO and STATUS and their texts as TIPO_TRANSACAO and
// STATUS_INTEGRACAO; the update object inserts and deletes rows.
void preparaFilaOsgt(db::Query &fila, db::UpdateSql &update);

// Fills a row just appended to the queue for an order: a new key, the
// company, the time to the second, the user, the table, the order, "I"
// and "P".
void preencheLinhaFila(db::Query &fila, db::Session &s, const QVariant &idOrdemVenda, const QVariant &empresa);

// No update row of the order is pending.
bool semAtualizacaoPendente(db::Session &s, const QVariant &idOrdemVenda);

// Runs `enfileira` (which writes the queue row) when no update row of the
// order is pending, as one unit with the order's row locked first:
// workstations saving the same order at once wait for one another here, and
// each decides on what the one before wrote, so one update is queued.
void enfileiraSemAtualizacaoPendente(db::Session &s, const QVariant &idOrdemVenda,
                                     const std::function<void()> &enfileira);

// Runs `enfileira` (which writes the queue row) when the order has no queue
// row at all, in the same way: two workstations sending one order to the
// integration at once queue one inclusion. Answers whether it ran.
bool enfileiraForaDaFila(db::Session &s, const QVariant &idOrdemVenda, const std::function<void()> &enfileira);

// Texts of the codes, as the editor shows them.
QString textoStatusOsgt(const QString &status);   // PENDENTE, REALIZADA, ERRO
QString textoOperacaoOsgt(const QString &tipo);   // INCLUSÃO, ATUALIZAÇÃO, REMOÇÃO

} // namespace kolva::exportorders
