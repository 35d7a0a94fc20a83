#pragma once
// The discounts of an export order (group " Descontos " of the order
// editor's tab "Financeiro"): each on a receivable title of one of the
// order's invoices, in the order's currency with the rate to the national
// currency. Typed in the grid or through the dialog "Detalhes Desconto";
// the invoice and the title are found by their numbers when the discount is
// posted, and each discount is written at its post.
#include "exportorders/editor/ContextoOrdemVenda.h"

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheDesconto;

class DescontosOrdem : public QObject {
    Q_OBJECT
public:
    // Builds the grid and its buttons on `grupo`; the dialog is owned by `dono`.
    DescontosOrdem(QWidget *grupo, ContextoOrdemVenda &contexto, QWidget *dono);
    ~DescontosOrdem() override;

    db::Query *Q_Desconto;
    db::DataSource *DS_Desconto;
    ui::DbGrid *DTV_Desconto;
    QToolButton *b_AdicionaDesconto, *b_ModificaDesconto, *b_ExcluiDesconto;
    QMenu *PopupDesconto;
    QAction *Adiciona2, *Modifica2, *Exclui2;
    TF_OrdemVendaExportacaoDetalheDesconto *F_OrdemVendaExportacaoDetalheDesconto;

    // The order's discounts again.
    void abre();
    void b_AdicionaDescontoClick();
    void b_ModificaDescontoClick();
    void b_ExcluiDescontoClick();
    // The searches of the invoice and the title (the grid's buttons and the dialog's).
    void buscaInvoice();
    void buscaTitulo();

private:
    db::Session &sessao() const;
    QVariant ordem(const char *campo) const;
    void novoDesconto();
    void antesDeGravar();

    ContextoOrdemVenda &m_contexto;
    std::unique_ptr<db::Query> m_desconto;
    std::unique_ptr<db::UpdateSql> m_upd;
};

} // namespace kolva::exportorders
