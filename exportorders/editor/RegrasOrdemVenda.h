#pragma once
// The rules every post of an export order row runs, whichever screen posts
// it: the checks (in their order, each with its message), the keys derived
// from the typed codes, the production distribution, and after the post the
// refresh of the items from a newly linked proforma.
//
//   RegrasOrdemVenda regras(editor);             // editor: what the rules ask of the screen
//   MainTable->beforePost = [&](db::DataSet &d) { regras.antesDeGravar(d, session, empresa); };
//   MainTable->afterPost  = [&](db::DataSet &)  { regras.depoisDeGravar(*MainTable, session); };
#include <QString>
#include <QVariant>

namespace kolva::db { class DataSet; class Query; class Session; }

namespace kolva::exportorders {

// The controls and tabs of the order editor the rules focus or show.
enum class ControleOrdem {
    Descricao,
    CodigoIncoterms,
    FormaPagamento,
    Pais,
    Importador,
    Notificado,
    Consignatario,
    Despachante,
    Agente,
    MercadoDestino,
    Comprador,
    AnoEmbarqueFinal,    // "Shipments Date Finish", its year
    SemanaEmbarqueFinal, // and its week
    EmpresasProducao     // the release grid of the tab "Produção"
};
enum class AbaOrdem { Venda, Producao };

// What the rules need from the order editor.
class EditorDaOrdem {
public:
    virtual ~EditorDaOrdem() = default;
    // The tab "Produção" is visible (the order is a direct export with contract).
    virtual bool abaProducaoVisivel() const = 0;
    // The company and category ask for a proforma on every order.
    virtual bool obrigaInformarProforma() const = 0;
    // The order is in no production plan, so its proforma may change.
    virtual bool permiteAlterarProforma() = 0;
    // The order's invoice list has rows.
    virtual bool possuiInvoices() = 0;
    // Focuses a control, showing the tab it sits on.
    virtual void focaControle(ControleOrdem controle) = 0;
    // Shows a tab and runs the tab-change handler.
    virtual void mostraAba(AbaOrdem aba) = 0;
};

class RegrasOrdemVenda {
public:
    explicit RegrasOrdemVenda(EditorDaOrdem &editor) : m_editor(editor) {}

    // Checks the row about to be posted and derives its keys; a failing rule
    // shows its message and raises SilentAbort. `empresaEscolhida` is the
    // company chosen in the list.
    void antesDeGravar(db::DataSet &ordem, db::Session &s, const QVariant &empresaEscolhida);

    // After the post: when the proforma number changed to a new one, asks
    // whether the items are to follow the new proforma. Yes writes the order
    // row and replaces the items in one transaction of its own; No puts the
    // row back into edit with the former number.
    void depoisDeGravar(db::Query &ordem, db::Session &s);

    // The proforma number the order had before the edit being posted.
    QString numeroProformaOld() const { return m_numeroProformaOld; }

private:
    EditorDaOrdem &m_editor;
    QString m_numeroProformaOld;
};

// The production distribution of an order with exactly one producing
// company: per product of its items, that company's distribution row takes
// the summed item quantity (removed when the sum is 0, added when missing).
// Runs on the session's open transaction (atomically), committing nothing.
void distribuiProducao(db::Session &s, qint64 idOrdemVenda);

// The order's total item quantity less its distributed quantity.
double diferencaDistribuicao(db::Session &s, qint64 idOrdemVenda);

// Replaces the order's items by the lines of its new proforma: the items of
// every product on the old or new proforma go, then one item per line group
// of the new proforma whose product is not on the order. Writes in the
// session's open transaction, committing nothing.
void insereProdutosProforma(db::Session &s, const QString &numeroNovo, const QString &numeroAntigo,
                            qint64 idOrdemVenda, qint64 codigoEmpresa);

} // namespace kolva::exportorders
