#pragma once
// The invoices of an export order, apart from any widget: the order editor's
// invoice dataset (Q_Invoice) with its totals and descriptions, a new
// invoice's defaults, the automatic invoice number, the rules run when an
// invoice is inserted, posted and edited, the totals of an invoice recomputed
// from its containers and the invoice editor's totals panel. (The exchange
// rule of a container, validaCambio, is the containers' own: RegrasContainer.h.)
//
//   preparaInvoices(*Q_Invoice);                  // statement, written at once
//   RegrasInvoice regras(*Q_Invoice, contexto);   // installs the dataset's steps
#include <QString>
#include <QVariant>
#include <functional>

namespace kolva::db { class DataSet; class Field; class Query; class Session; }

namespace kolva::exportorders {

// Q_Invoice: every column of KOLVA_VEN.INVOICE plus VALOR_FRETE,
// VALOR_MOEDA_VENDA (KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE: the container
// lines' value), VALOR_MOEDA_NACIONAL and the descriptions; parameters
// id_ordem_venda, id_invoice (null lists all the order's invoices) and
// utiliza_valor_base_fob. Cached updates written at once on
// KOLVA_VEN.INVOICE by ID_INVOICE (the computed columns are never written).
void preparaInvoices(db::Query &invoice);

// Takes the next invoice number from the head office's counter: one
// statement increments and returns the counter, so no two sessions can get
// the same value; a number already used by any invoice is skipped (the
// counter stays past it). It commits nothing: inside the save's transaction
// a failed save gives the number back. The number is the counter's digits,
// followed by "/" and the suffix when the head office has one. Refuses
// (message and SilentAbort) when the head office has no export parameters.
QString proximoNumeroInvoice(db::Session &s, int empresaMatriz);

// What an invoice's containers add up to (the recalculation after a
// container or one of its lines changed): the lines' quantity × value, the
// containers' outgoing notes and the freight (the lines' quantity × freight
// with the FOB base, else the containers' freight).
struct TotaisContainers {
    double valorTotal = 0;
    double valorTotalNf = 0;
    double valorFrete = 0;
};
TotaisContainers totaisDasContainers(db::Session &s, const QVariant &idInvoice, bool baseFob);

// The invoice editor's totals panel (Q_Total): advance A, invoice value V,
// commission percentage P, applications B; a null input counts as 0.
struct TotaisInvoice {
    double adiantamento = 0;
    double liquido = 0;  // V - A
    double comissao = 0; // (V - A) * P / 100
    double total = 0;    // (V - A) - comissao
    double saldo = 0;    // total - B
};
// Q_Total's statement: one row, parameters valor_adiantamento,
// valor_invoice, percentual_comissao and valor_aplicacao.
void preparaTotalInvoice(db::Query &total);
TotaisInvoice leTotais(const db::Query &total);

// What the invoice rules ask of the order editor and of the invoice editor.
struct ContextoInvoices {
    std::function<db::Session &()> sessao;
    db::Query *ordem = nullptr;                       // the order row (the list's MainTable)
    std::function<int(const char *)> parametro;      // the order company's export parameter (0 without)
    std::function<int()> empresaMatriz;              // head office of the order's company
    std::function<QVariant(const char *)> empresa;   // the list's chosen company's column
    std::function<void()> gravaOrdem;                // saves the order and puts it back into edit
    std::function<void()> mostraImportador;          // "Venda" shown, the importer edit focused
    std::function<bool()> ordemTemInvoice;           // the order has an invoice (dataset or database)
    // The invoice editor: its number edit read-only (automatic numbering),
    // its billing company locked (an invoiced container).
    std::function<void(bool)> numeroSomenteLeitura = [](bool) {};
    std::function<void(bool)> empresaFaturamentoBloqueada = [](bool) {};
    // The grid's value of a total of the current invoice (newer than the
    // dataset after a recalculation); null when the grid shows none.
    std::function<QVariant(const QString &campo)> valorNaGrade = [](const QString &) { return QVariant(); };
};

// The steps of the invoice dataset: before insert (order saved, importer
// required), new invoice defaults, before post (national value, mode,
// commission question, agent and dispatcher checks, automatic number),
// before/after edit (the grid's totals kept, the billing company lock).
class RegrasInvoice {
public:
    RegrasInvoice(db::Query &invoice, ContextoInvoices contexto);
    ~RegrasInvoice();
    RegrasInvoice(const RegrasInvoice &) = delete;
    RegrasInvoice &operator=(const RegrasInvoice &) = delete;

    void antesDeInserir();
    void novaInvoice();
    void antesDeGravar();
    void antesDeEditar();
    void depoisDeEditar();

    // The totals the grid showed when the row entered edit.
    QVariant ValorMoedaVenda, ValorMoedaNacional, ValorFrete;

private:
    db::Field &ordem(const char *campo) const;
    db::Field &campo(const char *nome) const;
    void copiaUltimaInvoice();
    void verificaComissao();

    db::Query &m_invoice;
    ContextoInvoices m_ctx;
};

} // namespace kolva::exportorders
