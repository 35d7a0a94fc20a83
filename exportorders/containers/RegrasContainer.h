#pragma once
// The rules of an order's container row (the order editor's Q_Container):
// new-container defaults, the posting rules in their order with their exact
// texts, what follows a post (freight apportionment, lines from the
// remittance note, invoice totals), the exchange check, and the row state:
// which cells, lookups and buttons a container allows.
#include <QString>
#include <QVariant>
#include <functional>

namespace kolva::db { class DataSet; class Session; }

namespace kolva::exportorders {

// What the container rules read of the order editor.
struct ContextoContainer {
    std::function<db::Session &()> sessao;
    std::function<QVariant()> idOrdem;          // the order's ID_ORDEM_VENDA
    std::function<QVariant()> empresaOrdem;     // the order's CODIGO_EMPRESA
    std::function<QVariant()> idInvoiceAtual;   // the current invoice row's ID_INVOICE
    std::function<int(const char *)> parametro; // an export parameter of the order's company (0 without one)
    std::function<QString(const char *)> parametroTexto = [](const char *) { return QString(); }; // masks, transfer type
    std::function<QString()> modoTransporte = [] { return QString(); }; // the current invoice's
    std::function<QVariant()> idiomaOrdem = [] { return QVariant(); };  // the order's language
    // After a post: invoice totals; the order's line list reopened; a
    // container's lines created from its remittance note.
    std::function<void()> recalculaTotalInvoice = [] {};
    std::function<void()> reabreLinhasDaOrdem = [] {};
    std::function<void(db::DataSet &container)> linhasDaNotaRemessa = [](db::DataSet &) {};
};

// Q_ContainerAfterInsert.
void novoContainer(db::DataSet &c, const ContextoContainer &ctx);
// Q_ContainerBeforePost: rules 1 to 6; a failing rule shows its box and
// throws SilentAbort.
void antesDeGravarContainer(db::DataSet &c, db::Session &s);
// The exchange check of a container: negotiated exchange needs date and value.
void validaCambio(db::DataSet &c);
// Q_ContainerAfterPost (the row is already written): freight apportionment
// when both company flags are on; for a warehouse container without lines but
// with a remittance note, its lines from the note, else the order's lines
// reopened; the invoice totals.
void depoisDeGravarContainer(db::DataSet &c, const ContextoContainer &ctx);
// The freight block, when ATIVA_CALCULO_FRETE_MARITIMO and UTILIZA_VALOR_BASE_FOB are 1.
void rateiaFreteSeAtivo(const ContextoContainer &ctx, const QVariant &idContainer, const QVariant &idContainerProduto);
// Stored lines of a container (Q_VerificaProduto).
int linhasDoContainer(db::Session &s, const QVariant &idContainer);

// ---- row state of a container (after scroll) and of its stuffing type
struct EntradaEstadoContainer {
    QString tipoEstufagem;       // L, T, A
    bool comNotaVenda = false;   // NUMERO_NOTA filled
    int linhas = 0;              // stored lines
    bool comNotaRemessa = false; // SEQUENCIAL_NOTA_REMESSA filled
    bool permiteAlterarValor = false;
    bool osgtBloqueia = false;   // OSGT on and neither invoice nor container editing allowed
    bool linhaFocada = false;    // the line level is the focused view
};
struct EstadoContainer {
    bool dataEstufagemEditavel = false;
    bool armazemHabilitado = false, transportadoraHabilitada = false, placaEditavel = false;
    bool notaRemessaHabilitada = false;
    bool estufadoEditavel = false;     // line columns "Estufado (Und)" and "Estufado (Peso Liq.)"
    bool produtoEditavel = false;      // line "Produto", "Quantidade Pedido", "Unitário FOB", "Valor"
    bool valoresCorSomenteLeitura = false;
    bool adiciona = false, exclui = false;
};
EstadoContainer estadoDoContainer(const EntradaEstadoContainer &e);

} // namespace kolva::exportorders
