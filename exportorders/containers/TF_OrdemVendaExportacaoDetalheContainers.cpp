// The order editor's containers: the container and line levels under the
// invoices of the tab "Invoices", built on the order editor's datasets.
#include "exportorders/containers/AbaContainers.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "platform/db/Query.h"

namespace kolva::exportorders {

// Hands AbaContainers a set of callbacks instead of values, so the session, the order, its company
// and the current invoice are read when asked for and follow the cursor. The lambdas capture this
// editor and must not outlive it. The datasets and abaInvoices are dereferenced here, so they have
// to exist before this runs.
void TF_OrdemVendaExportacaoDetalhe::criaContainers()
{
    ContextoAbaContainers c;
    c.container.sessao = [this]() -> db::Session & { return sessao(); };
    c.container.idOrdem = [this] { return campo("ID_ORDEM_VENDA").value(); };
    c.container.empresaOrdem = [this] { return campo("CODIGO_EMPRESA").value(); };
    // A closed or empty invoice list gives a null QVariant instead of a field read without a row.
    c.container.idInvoiceAtual = [this] {
        return Q_Invoice->active() && !Q_Invoice->isEmpty() ? Q_Invoice->fieldByName(QStringLiteral("ID_INVOICE")).value()
                                                             : QVariant();
    };
    c.container.parametro = [this](const char *nome) { return parametroExportacao(nome); };
    c.container.parametroTexto = [this](const char *nome) {
        if (!Q_ParametroExportacao->active() || Q_ParametroExportacao->isEmpty())
            return QString();
        return Q_ParametroExportacao->fieldByName(QLatin1String(nome)).asString();
    };
    c.container.modoTransporte = [this] {
        return Q_Invoice->active() && !Q_Invoice->isEmpty()
                   ? Q_Invoice->fieldByName(QStringLiteral("MODO_TRANSPORTE")).asString()
                   : QString();
    };
    c.container.idiomaOrdem = [this] { return campo("ID_IDIOMA").value(); };
    c.ordemEmEdicao = [this] { return MainTable && MainTable->state() == db::DataSetState::Edit; };
    c.ordemInserindo = [this] { return MainTable && MainTable->state() == db::DataSetState::Insert; };
    // If Grava throws, Altera is not reached.
    c.gravaOrdem = [this] {
        Grava();
        Altera();
    };
    c.habilitaMoeda = [this] { abaVenda->HabilitaMoeda(); };
    // The id is taken before abreInvoices runs, so that locate can return to the same invoice
    // whatever row the reopening leaves current.
    c.reabreInvoices = [this] {
        const QVariant atual = Q_Invoice->fieldByName(QStringLiteral("ID_INVOICE")).value();
        abreInvoices();
        Q_Invoice->locate(QStringLiteral("ID_INVOICE"), atual);
    };
    abaContainers = new AbaContainers(TabInvoices, *abaInvoices, *Q_Container, *Q_Invoice, c, this);
}

// Both cursors are set before the edit starts, because alteraContainerAtual takes no id and works
// on the current rows. An order without containers ends here silently.
void TF_OrdemVendaExportacaoDetalhe::AlteraContainerDaOrdem(const QVariant &idContainer)
{
    preparaOrdemSemEditor();
    if (Q_Container->isEmpty())
        return;
    Q_Container->locate(QStringLiteral("ID_CONTAINER"), idContainer); // a failure leaves the first one
    // The container's invoice is the current one (its transport mode, its numbering).
    Q_Invoice->locate(QStringLiteral("ID_INVOICE"), Q_Container->fieldByName(QStringLiteral("ID_INVOICE")).value());
    abaContainers->alteraContainerAtual(false);
}

} // namespace kolva::exportorders
