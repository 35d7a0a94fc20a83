#pragma once
// "Detalhes Contra Marca": one counter-mark of an export order with its
// share of each order item. The order's items are listed with the quantity
// the other counter-marks leave free; saving checks each share against the
// production already programmed for it and the item's quantity, and the
// total against the market of destination's maximum weight or volume.
#include "exportorders/editor/ContextoOrdemVenda.h"
#include "framework/DetailGrid.h"

#include <memory>

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbEdit; class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheContraMarca : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // dsContraMarca: the order editor's counter-mark rows (the dialog edits
    // their current row).
    TF_OrdemVendaExportacaoDetalheContraMarca(ContextoOrdemVenda &contexto, db::DataSource *dsContraMarca,
                                              QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDetalheContraMarca() override;

    db::Query *Q_ContraMarcaItem;
    db::UpdateSql *upd_ContraMarcaItem;
    db::DataSource *dsContraMarcaItem;
    db::Query *Q_ItensOrdem; // the order's items, as saved
    ui::DbEdit *edtContraMarca;
    ui::DbGrid *grdItens;

    // The save's checks (before the counter-mark row posts); a refusal shows
    // its message and abandons the save.
    void validaItens();
    // Writes the item rows (in the save's transaction).
    void gravaItens();
    // The name may change on a new counter-mark, or while no item is ticked.
    void regraNome();

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    db::Session &sessao() const;
    db::Field &contraMarca(const char *campo) const;
    void carregaItens();
    // The unit type of the item current in the order's item list
    // (`semItem` when the list is closed or empty).
    QString unidadeDoItemAtual(const QString &semItem) const;
    double reservado(const QVariant &sequencialProduto, const QVariant &excluirItem) const;

    ContextoOrdemVenda &m_contexto;
    std::unique_ptr<db::Query> m_itens;
    std::unique_ptr<db::Query> m_itensOrdem;
    std::unique_ptr<db::UpdateSql> m_updItens;
    bool m_carregando = false;
};

} // namespace kolva::exportorders
