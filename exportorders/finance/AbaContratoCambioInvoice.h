#pragma once
// The invoice editor's tab "Contrato de Câmbio": the exchange-contract
// advances and applications of the invoice, edited in two grids (each row
// written when posted, the contract found by bank and number within the
// company group) or through the movement list for one action (new, change,
// delete), after which the grid is read again.
#include "exportorders/finance/ContextoInvoice.h"

#include <QObject>
#include <memory>

class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class AbaContratoCambioInvoice : public QObject {
    Q_OBJECT
public:
    AbaContratoCambioInvoice(QWidget *pagina, ContextoInvoice &contexto);
    ~AbaContratoCambioInvoice() override;

    db::Query *Q_Adiantamento;
    db::Query *Q_Aplicacao;
    db::DataSource *DS_Adiantamento;
    db::DataSource *DS_Aplicacao;
    ui::DbGrid *grdAdiantamento;
    ui::DbGrid *grdAplicacao;
    QWidget *pnlAdiantamento, *pnlAplicacao;
    QToolButton *btnIncluirAdiantamentoContrato, *btnExcluirAdiantamentoContrato, *btnAlteraAdiantamentoContrato;
    QToolButton *btnIncluirAplicacoesContrato, *btnExcluirAplicacoesContrato, *btnAlterarAplicacoesContrato;

    // Reads both kinds again and sets the tab up from the export parameters
    // (the invoice editor's show).
    void prepara();
    // Opens the movement list on the invoice for one action: 0 new, 1 change,
    // 2 delete; kind 1 advances, 0 applications.
    void AbreMovimentoContratoCambio(int operacao, int adiantamento, db::Query &dados);
    void incluiClick(int adiantamento);
    void alteraClick(int adiantamento);
    void excluiClick(int adiantamento);
    // The grids' searches (button or F3 in the column).
    void buscaBanco(db::Query &dados);
    void buscaContrato(db::Query &dados);

private:
    db::Session &sessao() const;
    db::Query *cria(std::unique_ptr<db::Query> &q, std::unique_ptr<db::UpdateSql> &u, int adiantamento);
    void abre(db::Query &q);
    void novaLinha(db::Query &q, int adiantamento);
    void antesDeGravar(db::Query &q, int adiantamento);
    void aposAbrir(db::Query &q, int adiantamento);
    void taxaDoContrato(db::Query &q, bool peloBanco);
    int parametro(const char *nome) const;

    ContextoInvoice &m_contexto;
    std::unique_ptr<db::Query> m_adiantamento, m_aplicacao;
    std::unique_ptr<db::UpdateSql> m_updAdiantamento, m_updAplicacao;
};

} // namespace kolva::exportorders
