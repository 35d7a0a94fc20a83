#pragma once
// "Detalhes Desconto": one discount of the order (invoice and title by
// number, value in the order's currency, rate date and rate, the national
// value and the reason), bound to the discounts' DS_Desconto.
#include "exportorders/editor/ContextoOrdemVenda.h"
#include "framework/DetailGrid.h"

class QLabel;
class QToolButton;

namespace kolva::ui { class DbDateEdit; class DbEdit; class DbMemo; class DbNumericEdit; }

namespace kolva::exportorders {

class DescontosOrdem;

class TF_OrdemVendaExportacaoDetalheDesconto : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_OrdemVendaExportacaoDetalheDesconto(DescontosOrdem &descontos, ContextoOrdemVenda &contexto, QWidget *parent = nullptr);

    ui::DbEdit *edtInvoice;
    QToolButton *b_invoice;
    ui::DbEdit *edtTitulo;
    QToolButton *b_titulo;
    ui::DbNumericEdit *edtValor;
    QLabel *lblMoeda;
    ui::DbDateEdit *edtDataTaxa;
    ui::DbNumericEdit *edtTaxa;
    ui::DbNumericEdit *edtValorNacional;
    QLabel *lblMoedaNacional;
    ui::DbMemo *mmMotivo;

    // VALOR_MOEDA_NACIONAL := VALOR x VALOR_TAXA_CAMBIO while editing.
    void ValorMoedaNacional();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DescontosOrdem &m_descontos;
    ContextoOrdemVenda &m_contexto;
};

} // namespace kolva::exportorders
