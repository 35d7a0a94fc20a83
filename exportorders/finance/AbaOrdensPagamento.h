#pragma once
// The order editor's tab "Ordens Pagamento": the payment orders the finance
// module linked to the order, the current one's bank movements and its
// items per invoice with their contract links, and (with the financial
// control of payment orders) the received summary per currency and the
// movements summed per bank history. Read again at every visit.
#include "exportorders/editor/ContextoOrdemVenda.h"

#include <QObject>
#include <memory>

class QLabel;
class QWidget;

namespace kolva::db { class DataSource; class MemTable; class Query; }
namespace kolva::ui { class DbGrid; class LevelGrid; }

namespace kolva::exportorders {

class AbaOrdensPagamento : public QObject {
    Q_OBJECT
public:
    // resumo: the order's financial summary (Q_ResumoFinanceiro of the tab "Financeiro").
    AbaOrdensPagamento(QWidget *pagina, ContextoOrdemVenda &contexto, db::MemTable &resumo);
    ~AbaOrdensPagamento() override;

    db::Query *Q_OrdensPagamento, *qryOPInvoice, *qryInvoiceContrato, *qryMovimentacaoFinanceira, *qryResumoFinanceiroHistorico;
    QWidget *pnlResumoFinanceiroOP;
    QLabel *lblAdiantamentos, *lblSaldoBalance, *lblMovDebito, *lblMovCredito, *lblTotalLiquido;
    QLabel *lblValorAdiantamentos, *lblValorSaldoBalance, *lblValorMovDebito, *lblValorMovCredito, *lblValorTotalLiquido;
    ui::DbGrid *grdOrdensPagamento, *grdMovimentacaoFinanceira, *grdResumoHistorico;
    ui::LevelGrid *grdOPInvoice;

    // The tab became active: the payment orders again, the captions and the details.
    void abre();
    // The editor's show: the history summary (and the panel's visibility).
    void mostra(bool controleFinanceiro);
    void ReabreDetalhesOrdemPagamento();

private:
    QVariant idOrdem() const;
    void preencheResumo();

    ContextoOrdemVenda &m_contexto;
    db::MemTable &m_resumo;
    bool m_controleFinanceiro = false;
    std::vector<std::unique_ptr<db::Query>> m_queries;
};

} // namespace kolva::exportorders
