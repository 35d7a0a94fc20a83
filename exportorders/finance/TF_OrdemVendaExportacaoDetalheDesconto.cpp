/*
 * Builds the form that edits one discount of an order. Its edits are bound to the DS_Desconto of
 * the DescontosOrdem it receives, so values pass between screen and dataset with no copying here.
 * The invoice and title searches are handed to that same object, whether started by button or by
 * F3. Showing the form fills the currency labels from the order's MainTable, and leaving the value
 * or the rate recomputes the national value. The discounts and the context are held by reference,
 * so both must outlive the form.
 */
#include "exportorders/finance/TF_OrdemVendaExportacaoDetalheDesconto.h"

#include "exportorders/finance/DescontosOrdem.h"
#include "exportorders/finance/Financas.h"
#include "framework/Controles.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace kolva::exportorders {

TF_OrdemVendaExportacaoDetalheDesconto::TF_OrdemVendaExportacaoDetalheDesconto(DescontosOrdem &descontos,
                                                                               ContextoOrdemVenda &contexto, QWidget *parent)
    : TF_DetailGrid5(parent), m_descontos(descontos), m_contexto(contexto)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheDesconto"));
    setWindowTitle(QStringLiteral("Detalhes Desconto"));
    db::DataSource *ds = descontos.DS_Desconto;
    // Returns the widget with its own type, so a control can be created, named, bound and stored
    // in its member in one expression.
    auto bind = [ds](auto *w, const char *nome, const char *campo) {
        w->setObjectName(QLatin1String(nome));
        ui::bindField(w, ds, QLatin1String(campo));
        return w;
    };
    auto *form = new QFormLayout(clientArea());
    auto linha = [&](const QString &titulo, std::initializer_list<QWidget *> ws) {
        auto *h = new QHBoxLayout();
        for (QWidget *w : ws)
            h->addWidget(w);
        // The stretch takes the spare width, which keeps the edits and their button or label
        // together at the left.
        h->addStretch();
        form->addRow(titulo, h);
    };
    edtInvoice = bind(new ui::DbEdit(clientArea()), "edtInvoice", "NUMERO_INVOICE");
    b_invoice = ui::makeSpeedButton(clientArea(), QStringLiteral("b_invoice"), QStringLiteral("..."), QStringLiteral("Pesquisa a invoice"));
    linha(QStringLiteral("Invoice"), {edtInvoice, b_invoice});
    edtTitulo = bind(new ui::DbEdit(clientArea()), "edtTitulo", "NUMERO_TITULO");
    b_titulo = ui::makeSpeedButton(clientArea(), QStringLiteral("b_titulo"), QStringLiteral("..."), QStringLiteral("Pesquisa o título"));
    linha(QStringLiteral("Título"), {edtTitulo, b_titulo});
    edtValor = bind(new ui::DbNumericEdit(clientArea()), "edtValor", "VALOR");
    lblMoeda = new QLabel(clientArea());
    lblMoeda->setObjectName(QStringLiteral("lblMoeda"));
    linha(QStringLiteral("Valor"), {edtValor, lblMoeda});
    edtDataTaxa = bind(new ui::DbDateEdit(clientArea()), "edtDataTaxa", "DATA_TAXA_CAMBIO");
    edtTaxa = bind(new ui::DbNumericEdit(clientArea()), "edtTaxa", "VALOR_TAXA_CAMBIO");
    edtTaxa->setDisplayFormat(QStringLiteral(",0.00000"));
    linha(QStringLiteral("Câmbio"), {edtDataTaxa, edtTaxa});
    edtValorNacional = bind(new ui::DbNumericEdit(clientArea()), "edtValorNacional", "VALOR_MOEDA_NACIONAL");
    // Read-only because ValorMoedaNacional derives it; a typed amount would be overwritten at the
    // next exit from value or rate.
    edtValorNacional->setReadOnly(true);
    lblMoedaNacional = new QLabel(clientArea());
    lblMoedaNacional->setObjectName(QStringLiteral("lblMoedaNacional"));
    linha(QStringLiteral("Valor Nacional"), {edtValorNacional, lblMoedaNacional});
    mmMotivo = bind(new ui::DbMemo(clientArea()), "mmMotivo", "MOTIVO");
    form->addRow(QStringLiteral("Motivo"), mmMotivo);

    // Runs on leaving the edit, not on each key. The rate date has no such handler, so changing it
    // alone does not recompute the national value here.
    edtValor->onExit = [this](QWidget &) { ValorMoedaNacional(); };
    edtTaxa->onExit = [this](QWidget &) { ValorMoedaNacional(); };
    edtInvoice->installEventFilter(this);
    edtTitulo->installEventFilter(this);
    connect(b_invoice, &QToolButton::clicked, this, [this] {
        ui::guard([this] {
            // The focus moves to the edit the search belongs to before the search starts.
            framework::FocaControle(edtInvoice);
            m_descontos.buscaInvoice();
        });
    });
    connect(b_titulo, &QToolButton::clicked, this, [this] {
        ui::guard([this] {
            framework::FocaControle(edtTitulo);
            m_descontos.buscaTitulo();
        });
    });
    FirstTabField = edtInvoice;
    resize(520, 320);
}

bool TF_OrdemVendaExportacaoDetalheDesconto::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come first: the cast to QKeyEvent is valid just for key events.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        QToolButton *b = watched == edtInvoice ? b_invoice : watched == edtTitulo ? b_titulo : nullptr;
        if (b) {
            // With the button disabled F3 starts no search, yet the key is still consumed and does
            // not reach the edit.
            if (b->isEnabled())
                b->click();
            return true;
        }
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

void TF_OrdemVendaExportacaoDetalheDesconto::FormShow()
{
    TF_DetailGrid5::FormShow();
    // Looks the column up before reading it, so an order query without that column gives an empty
    // label.
    auto cifra = [this](const char *c) {
        return m_contexto.MainTable->findField(QLatin1String(c)) ? m_contexto.MainTable->fieldByName(QLatin1String(c)).asString()
                                                                 : QString();
    };
    lblMoeda->setText(cifra("CIFRA_MOEDA"));
    lblMoedaNacional->setText(cifra("CIFRA_MOEDA_NACIONAL"));
}

void TF_OrdemVendaExportacaoDetalheDesconto::ValorMoedaNacional()
{
    db::Query &d = *m_descontos.Q_Desconto;
    // The exit handlers also fire while the record is merely being viewed; this test keeps them
    // from writing to it then. When editing, a value of 1000 at a rate of 5.25 gives 5250.
    if (emEdicao(d))
        d.fieldByName(QStringLiteral("VALOR_MOEDA_NACIONAL"))
            .setAsFloat(produtoDecimal(d.fieldByName(QStringLiteral("VALOR")).value(),
                                       d.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).value()));
}

} // namespace kolva::exportorders
