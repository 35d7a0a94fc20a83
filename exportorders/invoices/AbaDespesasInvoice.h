#pragma once
// The invoice editor's tab "Despesas": the invoice's forecast expenses per
// accounting account (each added, changed or deleted through the dialog
// "Detalhe Invoice Despesas Previsão" and written at its post), the actual
// expenses apportioned to it from incoming notes, and the summary of
// forecast against actual per account (a negative difference in red).
#include "exportorders/finance/ContextoInvoice.h"

#include <QObject>
#include <memory>

class QTabWidget;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class LevelGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao;

class AbaDespesasInvoice : public QObject {
    Q_OBJECT
public:
    AbaDespesasInvoice(QWidget *pagina, ContextoInvoice &contexto);
    ~AbaDespesasInvoice() override;

    db::Query *Q_DespesasPrevisao, *Q_NotasDespesa, *Q_Despesas;
    db::DataSource *DS_DespesasPrevisao, *DS_NotasDespesa, *DS_Despesas;
    QTabWidget *pgDespesas;
    QWidget *tsDespesasPrevistas, *tsDespesasRealizadas, *tsResumoDespesas;
    ui::LevelGrid *grdDespesasPrevistas, *grdDespesasRealizadas, *grdResumoDespesas;
    QToolButton *btnInserirDespesasPrevisao, *btnAlteraDespesasPrevisao, *btnExcluirDespesasPrevisao;
    // The dialog of the running action (tests); null between actions.
    TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao *dialogo = nullptr;

    // Reads the three lists again and shows "Despesas Previstas" (the host
    // calls it when the tab "Despesas" becomes active).
    void abre();
    // The buttons' shared handler.
    void acao(QToolButton *botao);

private:
    db::Session &sessao() const;
    void reabre(db::Query &q);
    QString nomeEmpresa() const;

    ContextoInvoice &m_contexto;
    std::unique_ptr<db::Query> m_previsao, m_notas, m_resumo;
    std::unique_ptr<db::UpdateSql> m_upd;
};

} // namespace kolva::exportorders
