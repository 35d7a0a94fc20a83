#pragma once
// "Detalhes Movimento de Contratos de Câmbio": one exchange-contract
// movement of the list's MainTable (its controls bind to the list's
// DS_MainTable). It shows the contract's and the invoice's balances, fills
// the value with the smaller balance, fetches the settlement quotation,
// resolves the outgoing note and undoes a settlement; the checks of the
// save run in the list's before-post (validaGravacao).
#include "framework/DetailGrid.h"

#include <QDateTime>
#include <QVariant>
#include <memory>

class QLabel;
class QVBoxLayout;
class QToolButton;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbCheckBox; class DbDateEdit; class DbEdit; class DbNumericEdit; }

namespace kolva::exportorders {

class TF_MovimentoContratoCambio;

class TF_MovimentoContratoCambioDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_MovimentoContratoCambioDetalhe(TF_MovimentoContratoCambio &lista);
    ~TF_MovimentoContratoCambioDetalhe() override;

    db::Query *Q_Invoice;
    db::Query *Q_Total;
    db::DataSource *DS_Total;
    db::Query *Q_Parametro;
    db::Query *Q_Cotacao;

    QWidget *pnlTop2;
    ui::DbEdit *edtEmpresaInvoice;
    QWidget *linhaContrato, *linhaInvoice, *linhaSaldoContrato, *linhaSaldoInvoice;
    ui::DbEdit *DBEdit1; // contract id
    QToolButton *SpeedButton1;
    ui::DbEdit *edtNumeroContrato;
    ui::DbEdit *DBEdit2; // invoice id
    QToolButton *SpeedButton2;
    ui::DbEdit *edtNumeroInvoice;
    ui::DbDateEdit *cxDBDateEdit1; // movement date
    ui::DbEdit *edtNotaFiscal;
    QToolButton *btnNotaFiscal;
    ui::DbEdit *edtDescNotaSaida;
    ui::DbDateEdit *cxDBDateEdit2; // settlement date
    ui::DbNumericEdit *edtCotacao;
    ui::DbNumericEdit *DBEdit3; // value
    ui::DbCheckBox *DBCheckBox1;
    QWidget *linhaCotacaoSaldo;
    ui::DbNumericEdit *Edt_CotacaoContratoCambio;
    ui::DbNumericEdit *edtSaldoMoedaInvoice;
    ui::DbNumericEdit *edtValorMoedaContrato;
    QLabel *lblSaldoContrato, *lblSaldoFinanceiro;
    // The currency labels: contract balance, converted invoice balance,
    // converted value (the contract's); financial balance and value (the invoice's).
    QLabel *lblMoedaSaldoContrato, *lblMoedaSaldoInvoiceConvertido, *lblMoedaValorConvertido;
    QLabel *lblMoedaSaldoFinanceiro, *lblMoedaValor;
    QToolButton *B_DesfazLiquidacao;

    QDateTime oldDataLiquidacao, newDataLiquidacao; // invalid: no date
    double codigo_indice = 0;
    double V_CodigoIndiceInvoice = 0;

    void HabilitaCampoCotacaoSaldoInvoice(const QString &moedaCambio, const QString &moedaOrdemVenda);
    void CalculaValorMoedaContrato();
    void AtualizaSaldoMoedaInvoice();
    void DesfazLiquidacao();
    // Invoice first: swaps the contract and invoice rows and the two balance
    // rows; the invoice edit read-only and its lookup disabled.
    void invertePosicoes();
    // The movement being edited (the list's MainTable).
    db::Query &movimento() const;
    // The save's checks, run by the list's before-post.
    void validaGravacao();

    // Exit handlers (also run by the lookups after a choice).
    void contratoExit();
    void invoiceExit();
    void notaFiscalExit();
    void dataMovimentoExit();
    void dataLiquidacaoEnter();
    void dataLiquidacaoExit();
    void valorExit();
    void cotacaoSaldoExit();
    // Lookups.
    void SpeedButton1Click();
    void btnNotaFiscalClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Session &sessao() const;
    db::Field &campo(const char *nome) const;
    bool inserindo() const;
    void reabreTotal();
    QVariant total(const char *coluna) const; // null when Q_Total has no row
    void rotulosMoeda();
    void pnlTop2Visivel();
    // The outgoing note of the invoice with that number: true and the row in
    // m_nota when found.
    bool buscaNota(const QVariant &idInvoice, const QVariant &nota);
    void escreveNota(bool achou);
    void somenteLeitura(QWidget *w, bool sim);

    TF_MovimentoContratoCambio &m_lista;
    QVBoxLayout *m_linhas = nullptr;
    bool m_invertido = false;
    std::unique_ptr<db::Query> m_invoice, m_total, m_parametro, m_cotacao, m_nota;
};

} // namespace kolva::exportorders
