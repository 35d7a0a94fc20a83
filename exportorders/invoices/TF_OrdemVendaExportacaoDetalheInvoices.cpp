// The order editor's tab "Invoices": the invoice dataset with its rules, the
// level grid with the invoice as its top level and the invoice editor
// opened by the tab's buttons.
#include "exportorders/containers/AbaContainers.h"
#include "core/Kolva.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/invoices/InvoicesOrdem.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"
#include "platform/db/Query.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LevelGrid.h"

#include <QApplication>
#include <QScopeGuard>
#include <QToolButton>

namespace kolva::exportorders {

// The order of creation matters. Q_Invoice is prepared before the tab receives it, the editor
// needs the tab's DS_Invoice, and the rules and the level actions capture the editor. The lambdas
// read the order, its parameters and the company when they are called, so they follow the order
// currently open instead of the one present at creation.
void TF_OrdemVendaExportacaoDetalhe::criaInvoices()
{
    preparaInvoices(*Q_Invoice);
    // Gives an empty text while the parameter query is closed or has no row, so callers need not
    // test it first.
    auto parametroTexto = [this](const char *nome) {
        if (!Q_ParametroExportacao->active() || Q_ParametroExportacao->isEmpty())
            return QString();
        return Q_ParametroExportacao->fieldByName(QLatin1String(nome)).asString();
    };
    abaInvoices = new AbaInvoices(
        TabInvoices, *Q_Invoice,
        {[this](const char *nome) { return parametroExportacao(nome); }, parametroTexto,
         [this] { return editandoOuInserindo(); },
         [this] {
             Grava();
             Altera();
         },
         [this](const char *nome) { return campo(nome).value(); }});

    // The last callback lets the visible text of the agent edit decide: if it is blank or holds
    // just spaces, no agent is reported, even when CODIGO_AGENTE still has a value in the row.
    F_OrdemVendaExportacaoDetalheInvoice = new TF_OrdemVendaExportacaoDetalheInvoice(
        abaInvoices->DS_Invoice,
        {[this]() -> db::Session & { return sessao(); }, m_contexto.MainTable,
         [this](const char *nome) { return parametroExportacao(nome); },
         [this](const char *coluna) { return m_contexto.empresa(coluna); },
         [this] { return abaVenda->edit(Pesquisa::Agente)->text().trimmed().isEmpty() ? QVariant()
                                                                                     : campo("CODIGO_AGENTE").value(); }},
        this);
    // With a parent, a plain widget would be placed inside it; the flag makes the editor a window
    // of its own, while the parent still owns it.
    F_OrdemVendaExportacaoDetalheInvoice->setWindowFlags(Qt::Dialog);
    auto *editor = F_OrdemVendaExportacaoDetalheInvoice;

    ContextoInvoices regras;
    regras.sessao = [this]() -> db::Session & { return sessao(); };
    regras.ordem = m_contexto.MainTable;
    regras.parametro = [this](const char *nome) { return parametroExportacao(nome); };
    regras.empresaMatriz = [this] { return empresaMatriz; };
    regras.empresa = [this](const char *coluna) { return m_contexto.empresa(coluna); };
    regras.gravaOrdem = [this] {
        Grava();
        Altera();
    };
    regras.mostraImportador = [this] {
        mostraAba(AbaOrdem::Venda);
        focaControle(ControleOrdem::Importador);
    };
    regras.ordemTemInvoice = [this] { return possuiInvoices(); };
    regras.numeroSomenteLeitura = [editor](bool somenteLeitura) { editor->DBEdit3->setReadOnly(somenteLeitura); };
    // Locks the billing company's edit together with its search button. Both colours come from the
    // application's palette, not from the edit's current one, so unlocking brings back the normal
    // base colour after any number of locks.
    regras.empresaFaturamentoBloqueada = [editor](bool bloqueada) {
        editor->DBEdit10->setEnabled(!bloqueada);
        editor->SpeedButton4->setEnabled(!bloqueada);
        QPalette p = editor->DBEdit10->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(bloqueada ? QPalette::Window : QPalette::Base));
        editor->DBEdit10->setPalette(p);
    };
    regras.valorNaGrade = [this](const QString &c) { return abaInvoices->valorNaGrade(c); };
    m_regrasInvoice = std::make_unique<RegrasInvoice>(*Q_Invoice, regras);

    // The invoice level: the invoice editor on a new or the focused invoice;
    // a deletion is written at once (the default action).
    AcoesNivel &invoice = abaInvoices->acoes(0);
    // The columns are set again after the editor returns, because the transport mode may have been
    // chosen or changed in it.
    invoice.adiciona = [this, editor] {
        editor->NovoRegistro(*Q_Invoice);
        abaInvoices->ConfiguraColunasModoTransporte();
    };
    invoice.modifica = [this, editor] {
        // Under the integration the pending order is saved here (without it,
        // the tab saved it before).
        if (parametroExportacao("UTILIZA_INTEGRACAO_OSGT") != 0 && editandoOuInserindo()) {
            Grava();
            Altera();
        }
        editor->AlteraRegistro(*Q_Invoice);
        abaInvoices->ConfiguraColunasModoTransporte();
    };
}

// The parameters are set while the query is closed and take effect at the open. The tab and the
// containers are refreshed last, since they depend on the invoices just read.
void TF_OrdemVendaExportacaoDetalhe::abreInvoices()
{
    Q_Invoice->close();
    Q_Invoice->paramByName(QStringLiteral("id_ordem_venda")).setValue(campo("ID_ORDEM_VENDA").value());
    Q_Invoice->paramByName(QStringLiteral("utiliza_valor_base_fob"))
        .setAsInteger(parametroExportacao("UTILIZA_VALOR_BASE_FOB"));
    Q_Invoice->open();
    abaInvoices->invoicesAbertas();
    abaContainers->abre();
}

// Brings the editor's state up to the order row without showing the editor. The parameters must be
// fetched before abreInvoices, which passes UTILIZA_VALOR_BASE_FOB to the invoice query.
void TF_OrdemVendaExportacaoDetalhe::preparaOrdemSemEditor()
{
    MainTable = m_contexto.MainTable;
    empresaMatriz = core::BuscaEmpresaMatriz(sessao(), campo("CODIGO_EMPRESA").asFloat());
    reiniciaControlesTela();
    buscaParametrosExp();
    abreInvoices();
}

// Opens one invoice of the list's current order. If the id is not among the order's invoices the
// method ends without a message, though the order has been prepared by then.
void TF_OrdemVendaExportacaoDetalhe::AlteraInvoiceDaOrdem(const QVariant &idInvoice)
{
    preparaOrdemSemEditor();
    if (!Q_Invoice->locate(QStringLiteral("ID_INVOICE"), idInvoice))
        return;
    auto *editor = F_OrdemVendaExportacaoDetalheInvoice;
    editor->semNovo = true;
    // The same editor object serves the tab's buttons, so "Novo" must be given back. The guard
    // does it on a normal return and also when AlteraRegistro throws.
    auto habilita = qScopeGuard([editor] {
        editor->semNovo = false;
        editor->B_Novo->setEnabled(true);
        editor->Novo1->setEnabled(true);
    });
    editor->AlteraRegistro(*Q_Invoice);
}

// Reads the currency symbols from the order row, so that row must be current before the call.
void TF_OrdemVendaExportacaoDetalhe::mostraInvoices()
{
    abaInvoices->habilitaPorOsgt();
    abaInvoices->defineMoedas(campo("CIFRA_MOEDA").asString(), campo("CIFRA_MOEDA_NACIONAL").asString());
}

} // namespace kolva::exportorders
