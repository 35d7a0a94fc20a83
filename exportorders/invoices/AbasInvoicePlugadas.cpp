// The invoice editor's tabs whose contents other parts of the screen build
// (exchange-contract advances, history, expenses) are installed here, once,
// when the editor is created.
#include "exportorders/finance/AbaContratoCambioInvoice.h"
#include "exportorders/invoices/AbaDespesasInvoice.h"
#include "exportorders/invoices/AbaHistoricoInvoice.h"
#include "exportorders/invoices/ConteudoAbaInvoice.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QLayout>
#include <QToolButton>

namespace kolva::exportorders {

namespace {

// The finance tabs of one invoice editor: the context they share and the
// three contents the editor drives.
class FinancasDaInvoice : public QObject {
public:
    // Parented to the editor, so Qt destroys it along with the editor. m_contexto points at
    // m_ordem in the same object, so both stay valid together.
    explicit FinancasDaInvoice(TF_OrdemVendaExportacaoDetalheInvoice &editor) : QObject(&editor), m_editor(editor)
    {
        m_ordem.MainTable = editor.contexto().ordem;
        m_contexto.invoice = editor.MainTable;
        m_contexto.ordem = &m_ordem;
        m_contexto.dono = &editor;
        // Saving is followed by a return to edit, so the tab that asked can go on working on a
        // stored invoice that is still open for changes.
        m_contexto.gravaInvoice = [this] {
            m_editor.Grava();
            m_editor.Altera();
        };
        m_contexto.atualizaTotais = [this] { m_editor.AtualizaTotais(); };
        // Reads the balance from the editor's totals query at each call; a missing, closed or
        // empty query counts as 0.
        m_contexto.saldoInvoice = [this] {
            db::Query *t = m_editor.Q_Total;
            return t && t->active() && !t->isEmpty() ? t->fieldByName(QStringLiteral("valor_saldo")).asFloat() : 0.0;
        };
    }
    // The context holds a copy of the editor's MainTable pointer. Contents copy it again before
    // opening their data, so that they do not work on an earlier dataset.
    void sincroniza() { m_contexto.invoice = m_editor.MainTable; }

    TF_OrdemVendaExportacaoDetalheInvoice &m_editor;
    ContextoOrdemVenda m_ordem;
    ContextoInvoice m_contexto;
};

// Feeds the two sums of the totals panel. Its data is prepared when an invoice opens; activating
// the tab only refreshes the context's pointer and does not prepare it again.
class ConteudoContrato : public QObject, public ConteudoAbaInvoice {
public:
    ConteudoContrato(QWidget *pagina, FinancasDaInvoice &f) : QObject(pagina), m_f(f), aba(pagina, f.m_contexto) {}
    void abreInvoice(const QVariant &) override
    {
        m_f.sincroniza();
        aba.prepara();
    }
    void abaAtivada() override { m_f.sincroniza(); }
    void fechaInvoice() override
    {
        aba.Q_Adiantamento->close();
        aba.Q_Aplicacao->close();
    }
    double somaAdiantamentos() const override { return soma(aba.grdAdiantamento); }
    double somaAplicacoes() const override { return soma(aba.grdAplicacao); }

private:
    // Takes the footer figure of the column VALOR, so the totals agree with what the grid
    // displays. A null footer becomes 0.
    static double soma(ui::DbGrid *g)
    {
        const QVariant v = g->footerValue(g->dataModel()->columnOf(QStringLiteral("VALOR")));
        return v.isNull() ? 0.0 : v.toDouble();
    }
    FinancasDaInvoice &m_f;

public:
    AbaContratoCambioInvoice aba;
};

// Reads the history both when an invoice opens and at each activation of the tab. The id passed in
// is ignored, because the invoice comes from the shared context.
class ConteudoHistorico : public QObject, public ConteudoAbaInvoice {
public:
    ConteudoHistorico(QWidget *pagina, FinancasDaInvoice &f) : QObject(pagina), m_f(f), aba(pagina, f.m_contexto)
    {
        // The popup's exit presses the editor's own button, so leaving from here takes the same
        // path as leaving from the editor.
        aba.sair = [&f] { f.m_editor.B_Sair->click(); };
    }
    void abreInvoice(const QVariant &) override
    {
        m_f.sincroniza();
        aba.abre();
    }
    void abaAtivada() override { aba.abre(); }
    void fechaInvoice() override { aba.Q_OrdemVendaHistorico->close(); }

private:
    FinancasDaInvoice &m_f;

public:
    AbaHistoricoInvoice aba;
};

// Works like the history content, but does not override fechaInvoice, so closing the editor does
// nothing here.
class ConteudoDespesas : public QObject, public ConteudoAbaInvoice {
public:
    ConteudoDespesas(QWidget *pagina, FinancasDaInvoice &f) : QObject(pagina), m_f(f), aba(pagina, f.m_contexto) {}
    void abreInvoice(const QVariant &) override
    {
        m_f.sincroniza();
        aba.abre();
    }
    void abaAtivada() override { aba.abre(); }

private:
    FinancasDaInvoice &m_f;

public:
    AbaDespesasInvoice aba;
};

// The tabs build their own layouts: the host page's empty one goes first.
QWidget *paginaLimpa(QWidget *pagina)
{
    // A widget accepts only one layout, so the tab's new one would be refused while the old one is
    // installed. Deleting a null layout does nothing.
    delete pagina->layout();
    return pagina;
}

} // namespace

// One FinancasDaInvoice serves the three contents, so a pointer refreshed by one is seen through
// the same context by the others. Each page is cleared before its content is built, and the
// content is handed to the editor only once it exists.
void instalaAbasDaInvoice(TF_OrdemVendaExportacaoDetalheInvoice &editor)
{
    auto *financas = new FinancasDaInvoice(editor);
    auto *contrato = new ConteudoContrato(paginaLimpa(editor.TabSheet5), *financas);
    auto *historico = new ConteudoHistorico(paginaLimpa(editor.TabSheet3), *financas);
    auto *despesas = new ConteudoDespesas(paginaLimpa(editor.TabSheet4), *financas);
    editor.instalaConteudo(editor.TabSheet5, contrato);
    editor.instalaConteudo(editor.TabSheet3, historico);
    editor.instalaConteudo(editor.TabSheet4, despesas);
    // The history is read again when the contract tab becomes active too.
    QObject::connect(editor.PageControl1, &QTabWidget::currentChanged, historico, [&editor, historico] {
        if (editor.PageControl1->currentWidget() == editor.TabSheet5 && editor.MainTable && editor.MainTable->active())
            historico->aba.abre();
    });
}

} // namespace kolva::exportorders
