#pragma once
// "Detalhe Invoice Despesas Previsão": one forecast expense of an invoice
// (company, date, accounting account, value), bound to the expense tab's
// DS_DespesasPrevisao; created for one action. Only accounts that are
// active, of the expense's company or of a company it is a branch of, and
// without child accounts are offered or accepted.
#include "framework/DetailGrid.h"

class QLabel;
class QToolButton;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbDateEdit; class DbEdit; class DbNumericEdit; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // nomeEmpresa: the list's current company, shown in the header.
    TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao(db::DataSource *dsDespesas, const QString &nomeEmpresa,
                                                          QWidget *parent = nullptr);

    QLabel *lblEmpresaCabecalho;
    ui::DbEdit *edtEmpresa;
    ui::DbDateEdit *edtDataPrevisao;
    ui::DbEdit *edtContaContabil;
    QToolButton *btnContaContabil;
    ui::DbEdit *edtDescricaoConta;
    ui::DbNumericEdit *edtValor;

    // Only shown: the date, account and value cannot change and nothing is saved.
    void somenteConsulta();
    void btnContaContabilClick();
    void contaContabilExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Query &despesa() const;
    db::DataSource *m_ds;
};

} // namespace kolva::exportorders
