#pragma once
// The invoice editor's tab "Histórico": the invoice's document approval and
// signature dates and its history entries, each added, changed or deleted
// through the dialog "Histórico"; after every action the invoice's status is
// read back from the database (the database derives it from the history).
#include "exportorders/finance/ContextoInvoice.h"

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbDateEdit; class LevelGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheInvoiceHistorico;

class AbaHistoricoInvoice : public QObject {
    Q_OBJECT
public:
    AbaHistoricoInvoice(QWidget *pagina, ContextoInvoice &contexto);
    ~AbaHistoricoInvoice() override;

    db::Query *Q_OrdemVendaHistorico;
    db::DataSource *DS_OrdemVendaHistorico;
    db::DataSource *DS_Invoice; // the invoice row, for the two dates
    ui::DbDateEdit *edtDataAprovacao, *edtDataAssinatura;
    ui::LevelGrid *grdHistorico;
    QToolButton *b_Add_Documento, *b_mod_Documento, *b_exl_Documento;
    QMenu *PopHistorico;
    QAction *Novo1, *Alterar1, *Excluir1, *Sair1;
    // The invoice editor's "Sair" (the popup's "&Sair" presses it).
    std::function<void()> sair;
    // The dialog of the running action (tests); null between actions.
    TF_OrdemVendaExportacaoDetalheInvoiceHistorico *dialogo = nullptr;

    // Reads the invoice's history again (the host calls it whenever the tab
    // "Histórico" or "Contrato de Câmbio" becomes active).
    void abre();
    // The buttons' shared handler.
    void acao(QToolButton *botao);

private:
    db::Session &sessao() const;

    ContextoInvoice &m_contexto;
    std::unique_ptr<db::Query> m_historico;
    std::unique_ptr<db::UpdateSql> m_upd;
};

} // namespace kolva::exportorders
