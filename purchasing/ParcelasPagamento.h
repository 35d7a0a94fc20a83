#pragma once
// Instalments of a purchase order from its payment condition, and the check
// of a supplier's payment data.
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace kolva::db { class Connection; }

namespace kolva::purchasing {

// One line of a payment condition joined with its payment form.
struct LinhaCondicao {
    QVariant codigoFormaPagamento;
    QVariant data;
    double percentual = 0;
    bool adiantamento = false; // GERAR_ADIANTAMENTO = 1
    int dias = 0;              // the payment form's days, 0 when null
};

struct ParcelaGerada {
    QDate vencimentoBase; // before the due-date extension of the company
    double valor = 0;
};

// Amount of each line: total x percent / 100 rounded like the database's
// ROUND; the last line takes what the others left. Due date before the
// extension: an advance from the issue date, the others from the delivery
// forecast (today when there is none), plus the form's days.
std::vector<ParcelaGerada> divideParcelas(const std::vector<LinhaCondicao> &linhas, double valorTotal,
                                          const QDate &emissao, const QDate &previsaoEntrega, const QDate &hoje);

struct OrdemParcelada {
    QVariant ano, numero, idCondicao, empresa;
    QDate previsaoEntrega;
    double valorTotal = 0;
};

// Replaces the order's rows of KOLVA_MAT.PAGAMENTO_ORDEM by one per line of
// the condition, each due date passed through the company's extension
// (KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO). All or nothing: a
// failure leaves the rows the database held.
void geraParcelasPagamento(db::Connection &conexao, const OrdemParcelada &ordem);

// A row of the supplier's payment data (KOLVA_FIN.V_DADOS_FORMA_PAGAMENTO).
struct DadosPagamento {
    QString formaLancamento, tipoConta, tipoChave, chavePix;
    QString codigoBanco, agencia, digitoAgencia, conta, digitoConta;
};

// True when the row lacks what its kind needs: kind "B" needs nothing; PIX
// (account kind 3) with a key kind other than "05" needs the key; any other
// needs bank, branch, account and account digit (the branch digit may be empty).
bool DadosPagamentoIncompletos(const DadosPagamento &dados);

} // namespace kolva::purchasing
