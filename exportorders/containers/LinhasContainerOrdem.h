#pragma once
// The line level of the order editor's containers: the lines of the order's
// released containers (Q_ContainerProduto), typed in the grid under their
// container. Company and product with their searches (F3), embark sequence,
// ordered quantity and the prices picked from the order item ("Valor",
// "Unitário FOB"). A line is written when it is posted, at once and under
// the same rules as in the container editor (only the columns changed; the
// freight apportionment and the invoice totals follow); Delete on a line
// removes it after asking. The stuffed figures stay read-only here: this
// level shows them less the other companies' transfers, so writing them back
// would overwrite the stored stuffing; the container editor changes them.
#include "exportorders/containers/RegrasContainer.h"
#include "exportorders/containers/RegrasLinhaContainer.h"

#include <QObject>
#include <memory>
#include <vector>

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class LevelGrid; struct GridColumn; }

namespace kolva::exportorders {

class LinhasContainerOrdem : public QObject {
    Q_OBJECT
public:
    LinhasContainerOrdem(ContextoContainer contexto, QObject *parent);
    ~LinhasContainerOrdem() override;

    db::Query *Q_ContainerProduto = nullptr;
    db::Query *Q_LocalizaItem = nullptr;    // the order items' prices of a product: "Valor"
    db::Query *Q_LocalizaProduto = nullptr; // the same with FOB and freight: "Unitário FOB"
    db::DataSource *DS_ContainerProduto = nullptr;

    // The line level's columns.
    std::vector<ui::GridColumn> colunas();
    // Opens the lines of the order's released containers (older lines get their keys first).
    void abre();
    // The current container's row state on the line level of `grade`.
    void aplicaEstado(ui::LevelGrid &grade, const EstadoContainer &estado);
    // "Seq." is shown only for the company's transfer type "F" (at each opening of the lines).
    void mostraSequencia(ui::LevelGrid &grade);
    // Delete on the focused line: asks, then removes it at once.
    void exclui();
    // Fills the current line from the order item of its product.
    void BuscaDadosProduto();

private:
    void pesquisaEmpresa();
    void pesquisaProduto();
    void validaEmpresa(const QVariant &codigo);
    void reabreLocaliza(db::Query &q);
    void emEdicao();

    ContextoContainer m_ctx;
    ContextoLinha m_linha;
    std::unique_ptr<db::Query> m_linhas, m_localizaItem, m_localizaProduto;
};

} // namespace kolva::exportorders
