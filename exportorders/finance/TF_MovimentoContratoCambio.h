#pragma once
// "Movimento de Contratos de Câmbio": the exchange-contract movements of a
// company and period. The invoice editor creates it for one action on one
// invoice (a new movement, a change or a deletion), restricts it to that
// invoice (and movement), runs the action through the editor and releases
// it; it is never shown then. Settled movements cannot be deleted.
#include "framework/lists/EntryGrid.h"

#include <QDate>
#include <QVariant>
#include <memory>

class QDateEdit;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbGrid; class DbLookupComboBox; }

namespace kolva::exportorders {

class TF_MovimentoContratoCambioDetalhe;

class TF_MovimentoContratoCambio : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_MovimentoContratoCambio(QWidget *parent = nullptr);
    ~TF_MovimentoContratoCambio() override;

    // ---- state set by the opener
    bool CadastroInvoice = false;
    double vId_Invoice = 0;
    int vAdiantamentoInvoice = 0;
    bool vPermitirLiquidar = false;

    db::Query *Q_Empresa;
    db::DataSource *DS_Empresa;
    ui::DbLookupComboBox *DBLookupComboBox1;
    QDateEdit *cxDateEdit1;
    QDateEdit *cxDateEdit2;
    ui::DbGrid *grdMovimentos;
    TF_MovimentoContratoCambioDetalhe *F_MovimentoContratoCambioDetalhe;

    // The movement query restricted to one invoice (a bound condition after
    // the outer SELECT) and, optionally, to one of its movements.
    void restringeInvoice(const QVariant &idInvoice);
    void restringeMovimento(const QVariant &idMovimento);
    // Opens the companies and points the company box at `empresa`.
    void abreEmpresas(const QVariant &empresa);
    // The company the box points at (the current company of the screen).
    QVariant empresaAtual() const;
    // The movements of `empresa` (0: any) dated within the period.
    void abreMovimentos(const QVariant &empresa, const QDate &inicio, const QDate &fim);
    void InverterCamposInvoiceContratoCambio();

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void FormShow() override;

private:
    db::Session &sessao() const;
    void novoMovimento();

    std::unique_ptr<db::Query> m_empresas;
    bool m_restritoInvoice = false, m_restritoMovimento = false;
};

} // namespace kolva::exportorders
