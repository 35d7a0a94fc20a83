#pragma once
// The order editor's tab "Financeiro": the exchange contracts bound to the
// order's invoices with the total bound and what is left, the financial
// summary (forecast against received), the payable interest titles of the
// contracts and the order's discounts. Read the first time the tab is shown
// after the order is opened.
#include "exportorders/editor/ContextoOrdemVenda.h"

#include <QObject>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace kolva::db { class DataSource; class MemTable; class Query; class Session; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class DescontosOrdem;

class AbaFinanceiro : public QObject {
    Q_OBJECT
public:
    // valorInvoices: the order's invoices' value, as the invoice grid sums it.
    AbaFinanceiro(QWidget *pagina, ContextoOrdemVenda &contexto, QWidget *dono, std::function<double()> valorInvoices);
    ~AbaFinanceiro() override;

    db::Query *Q_ContratoCambio;
    db::MemTable *Q_ResumoFinanceiro;
    db::Query *Q_TitulosPagarJurosContrato;
    db::DataSource *DS_ContratoCambio, *DS_ResumoFinanceiro, *DS_TitulosPagarJurosContrato;
    ui::DbGrid *grdContratoCambio, *grdTitulosPagar;
    QLabel *lblTotalVinculado, *lblSaldo;
    QLabel *lblEstimadoPrevisto, *lblAdtoPrevisto, *lblSaldoPrevisto, *lblAdtoRecebido, *lblSaldoRecebido;
    DescontosOrdem *descontos;

    // Reads the contracts, the summary, the titles and the discounts of the order.
    void abre();
    // The summary alone (the editor's show, with the financial control of payment orders).
    void abreResumo();

private:
    db::Session &sessao() const;
    QVariant idOrdem() const;

    ContextoOrdemVenda &m_contexto;
    std::function<double()> m_valorInvoices;
    std::unique_ptr<db::Query> m_contratos, m_titulos;
    std::unique_ptr<db::MemTable> m_resumo;
};

} // namespace kolva::exportorders
