#pragma once
// The rules of a container's product line (the container editor's line
// dataset and its dialog): new-line defaults, the embark sequence of a
// company, the posting rules in order with their exact texts, the totals,
// the refusal to delete a line with criteria, the prices an order item
// allows, and the key fill of older lines.
#include <QString>
#include <QVariant>
#include <functional>

namespace kolva::db { class DataSet; class Session; }

namespace kolva::exportorders {

// What the line rules read of the container editor and the order editor.
struct ContextoLinha {
    std::function<db::Session &()> sessao;
    std::function<QVariant()> idContainer;     // the current container
    std::function<QVariant()> idOrdem;         // the order
    std::function<QVariant()> empresaOrdem;    // the order's company
    std::function<QVariant()> idInvoice;       // the container's invoice
    std::function<int(const char *)> parametro;             // export parameter (0 without one)
    std::function<QString(const char *)> parametroTexto;    // TIPO_TRANSFERENCIA
    // After a post or delete: freight apportionment, invoice totals.
    std::function<void(const QVariant &idContainerProduto)> rateiaFrete = [](const QVariant &) {};
    std::function<void()> recalculaTotalInvoice = [] {};
};

// Q_ContainerProdutoAfterInsert.
void novaLinha(db::DataSet &l, const ContextoLinha &ctx);
// The embark sequence for a line of `empresa`: the sequence its lines in the
// container already have, else the container's largest plus 1 (1 when empty).
int sugereSequenciaEmpresa(db::Session &s, const QVariant &idContainer, const QVariant &empresa);
// Suggests the sequence when the line is inserted, or edited with another company.
void setaSequenciaEmbarque(db::DataSet &l, const ContextoLinha &ctx);
// The four totals of the line being edited (no rounding).
void calculaTotalProduto(db::DataSet &l, bool baseFob);
// Q_ContainerProdutoBeforePost: rules 1 to 10.
void antesDeGravarLinha(db::DataSet &l, const ContextoLinha &ctx);
// Q_ContainerProdutoAfterPost (the line is already written).
void depoisDeGravarLinha(db::DataSet &l, const ContextoLinha &ctx);
// Q_ContainerProdutoBeforeDelete: a line with criteria is not deleted.
void antesDeExcluirLinha(db::DataSet &l);
// True when an item of order `idOV` of product `codProduto` has `valor` in
// `campo` ("valor_unitario" or "valor_unitario_fob").
bool verificaValorCampoOVItem(db::Session &s, const QVariant &idOV, const QString &codProduto, const QString &campo,
                              const QVariant &valor);
// Gives each stored line of the container that has no key a key of its own
// (one per row, whatever its dispatch place), and those keys to the
// container's criteria of the same company and product that have none.
// Runs atomically (a savepoint inside an open transaction: it commits
// nothing of the caller's); raises when a line could not be rewritten.
// Returns the lines given a key.
int atribuiIdContainerProduto(db::Session &s, const QVariant &idContainer);

} // namespace kolva::exportorders
