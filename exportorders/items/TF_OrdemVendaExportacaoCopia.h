#pragma once
// "Copiar Itens": copies ticked items of another order of the same company
// into the order open in the order editor. The ticked item ids are handed to
// the enterprise package through KOLVA.CLAUSULA_IN under key 1, a list the
// order print and the technical sheet read as well: it is cleared before and
// after each copy, so no copy's ids are left behind for them.
#include "exportorders/editor/ContextoOrdemVenda.h"
#include "framework/BaseForms.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoCopia : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacaoCopia(ContextoOrdemVenda &contexto, QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoCopia() override;

    db::Query *qryOrdemVendas;   // the origin's items; SELECIONADO is the tick, never written
    db::DataSource *dsOrdemVendas;
    QLineEdit *edtOrdemVenda;    // "Ordem Venda Origem"
    QToolButton *btnOrdem_Venda;
    QLabel *txtOrdemVenda;
    ui::DbGrid *DbtvProducao;
    QToolButton *B_Novo;         // "&Copiar"
    QToolButton *b_SelecionarTodosEtqOV;
    QToolButton *b_DesmarcarTodosEtqOv;
    QToolButton *b_InverterSelecaoEtqOV;

    // Saves an order still being created and puts it back in edit (the
    // order editor's save), so its items can be copied into it.
    std::function<void()> gravaOrdemNova;

    void btnOrdem_VendaClick();
    void edtOrdemVendaExit();
    void B_NovoClick();
    void B_SairClick() override;
    // Tick all (1), untick all (0) or invert (-1).
    void marca(int selecao);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Session &sessao() const;
    QVariant destino() const;
    void abreItens(qint64 origem);
    void limpa();

    ContextoOrdemVenda &m_contexto;
    std::unique_ptr<db::Query> m_itens;
};

} // namespace kolva::exportorders
