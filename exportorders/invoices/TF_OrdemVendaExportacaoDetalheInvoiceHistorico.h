#pragma once
// "Histórico": one history entry of an invoice (date, status, description),
// bound to the history tab's DS_OrdemVendaHistorico; created for one action.
#include "framework/DetailGrid.h"

class QToolButton;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbDateEdit; class DbEdit; class DbMemo; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheInvoiceHistorico : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_OrdemVendaExportacaoDetalheInvoiceHistorico(db::DataSource *dsHistorico, QWidget *parent = nullptr);

    ui::DbDateEdit *edtData;
    ui::DbEdit *dbSituacao;
    QToolButton *btnSituacao;
    ui::DbEdit *edtDescricaoSituacao;
    ui::DbMemo *mmDescricao;

    // Every field, the status search, the save and new buttons and the menu
    // items disabled: the entry is only shown.
    void somenteConsulta();
    void btnSituacaoClick();
    void situacaoExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Query &historico() const;
    db::DataSource *m_ds;
};

} // namespace kolva::exportorders
