/*
 * Builds the order's invoice grid with its buttons and popup, and routes each press to the action
 * registered for the focused level. The editor adds the lower levels with defineNiveis and fills
 * their entries through acoes; once the invoice query is open, invoicesAbertas drops old overlay
 * values and sets captions and masks. Order data, parameters and saving go through the callbacks
 * in m_ctx, so the tab holds no order dataset itself. Recalculated totals are laid over the grid
 * row as display values keyed by ID_INVOICE, and valorNaGrade hands them back.
 */
#include "exportorders/invoices/AbaInvoices.h"

#include "core/Kolva.h"
#include "exportorders/editor/BotoesAba.h"
#include "exportorders/editor/ControlesContainer.h"
#include "exportorders/invoices/InvoicesOrdem.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/LevelGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The transport captions of the grid by mode: vessel, document number and date.
struct TitulosModo {
    // modo is compared with MODO_TRANSPORTE; the other three are UTF-8 captions for the columns
    // NOME_NAVIO, NUMERO_BL and DATA_BL.
    const char *modo, *navio, *numero, *data;
    bool deadLine;
};
constexpr TitulosModo kTitulos[] = {
    {"M", "Navio", "Número BL", "Data BL", true},
    {"A", "No. Vôo", "Número AWB", "Data AWB", true},
    {"R", "No. Veículo", "Número Doc. Transporte", "Data Doc. Transporte", false},
};

} // namespace

// Widgets come first, then the signal connections, then the hook on the dataset's scrolling,
// because each stage uses pointers set by the one before.
AbaInvoices::AbaInvoices(QWidget *aba, db::Query &invoice, ContextoAbaInvoices contexto)
    : QObject(aba), m_invoice(invoice), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("AbaInvoices"));
    auto *raiz = new QVBoxLayout(aba);
    auto *botoes = new QHBoxLayout();
    auto botao = [&](const char *nome, const char *texto, const char *dica) {
        return botaoDaAba(aba, botoes, nome, texto, dica);
    };
    b_adiciona = botao("b_adiciona", "Inclui Item", "Inclui uma invoice ou um container (Insert)");
    b_modifica = botao("b_modifica", "Altera Item", "Altera a invoice ou o container focado (Alt+Enter)");
    b_exclui = botao("b_exclui", "Exclui Item", "Exclui a linha focada (Ctrl+Del)");
    botoes->addStretch(1);
    raiz->addLayout(botoes);

    DS_Invoice = new db::DataSource(&m_invoice, this);
    DS_Invoice->setObjectName(QStringLiteral("DS_Invoice"));
    cxGrid1 = new ui::LevelGrid(aba);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The footer sum of this column also feeds lblTotal, so without the footer that label would
    // have no figure to show.
    ui::GridColumn venda = colunaDaGrade("VALOR_MOEDA_VENDA", "Valor Moeda Venda", ",0.00;(,0.00)");
    venda.footer = ui::GridColumn::Footer::Sum;
    venda.footerFormat = QStringLiteral(",0.00");
    m_colunas = {colunaDaGrade("NUMERO_INVOICE", "Invoice"),
                 colunaDaGrade("NUMERO_RESERVA", "No. Reserva"),
                 colunaDaGrade("DESC_MODO_TRANSPORTE", "Modo de Transporte"),
                 colunaDaGrade("NOME_NAVIO", "Navio"),
                 colunaDaGrade("DEAD_LINE_CARGA", "Dead Line"),
                 colunaDaGrade("NUMERO_BL", "No. BL"),
                 colunaDaGrade("DATA_BL", "Data BL"),
                 colunaDaGrade("DATA_EXPECTATIVA_SAIDA", "Expectativa Saída"),
                 colunaDaGrade("DATA_EXPECTATIVA_CHEGADA", "Expectativa Chegada"),
                 colunaDaGrade("VALOR_FRETE", "Frete", ",0.000;(,0.000)"),
                 venda,
                 colunaDaGrade("VALOR_MOEDA_NACIONAL", "Valor Moeda Nacional", ",0.00;(,0.00)")};
    // The invoice level has its action entry from the start, and the grid shows that level alone
    // until the editor calls defineNiveis.
    m_acoes.resize(1);
    defineNiveis({});
    raiz->addWidget(cxGrid1, 1);
    auto *rodape = new QHBoxLayout();
    rodape->addStretch(1);
    lblTotal = new QLabel(aba);
    lblTotal->setObjectName(QStringLiteral("lblTotalInvoices"));
    rodape->addWidget(lblTotal);
    raiz->addLayout(rodape);
    connect(cxGrid1->model(), &ui::LevelGridModel::footersChanged, this,
            [this] { lblTotal->setText(cxGrid1->footerText(QStringLiteral("VALOR_MOEDA_VENDA"))); });

    connect(b_adiciona, &QToolButton::clicked, this, [this] { ui::guard([this] { b_adicionaClick(); }); });
    connect(b_modifica, &QToolButton::clicked, this, [this] { ui::guard([this] { b_modificaClick(); }); });
    connect(b_exclui, &QToolButton::clicked, this, [this] { ui::guard([this] { b_excluiClick(); }); });
    connect(cxGrid1->view(), &QAbstractItemView::doubleClicked, this, [this] {
        if (b_modifica->isEnabled())
            b_modifica->click();
    });
    // The popup: each item presses its button while the button is enabled.
    const auto itens = popupDosBotoes(cxGrid1->view(),
                                      {{"Adiciona1", "Adiciona", QKeySequence(Qt::Key_Insert), b_adiciona},
                                       {"Modifica1", "Modifica", QKeySequence(Qt::ALT | Qt::Key_Return), b_modifica},
                                       {"Exclui1", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_exclui}});
    Adiciona1 = itens[0];
    Modifica1 = itens[1];
    Exclui1 = itens[2];
    // The captions follow the focused invoice.
    const auto rolou = m_invoice.afterScroll;
    // The handler already on the dataset is kept and runs first; a plain assignment would drop it.
    m_invoice.afterScroll = [this, rolou](db::DataSet &d) {
        if (rolou)
            rolou(d);
        ConfiguraColunasModoTransporte();
    };
}

// The order editor clears the dataset's steps before its datasets go.
AbaInvoices::~AbaInvoices() = default;

// Puts the invoice level first, so detalhes[0] becomes level 1 and detalhes[1] level 2, the same
// indexes that acoes takes. m_acoes only grows here, so actions registered earlier survive another
// call.
void AbaInvoices::defineNiveis(const std::vector<ui::GridLevel> &detalhes)
{
    m_detalhes = detalhes;
    std::vector<ui::GridLevel> niveis;
    // The key field must stay ID_INVOICE: the overlay values are stored and looked up by that id.
    niveis.push_back({.source = DS_Invoice, .columns = m_colunas, .keyField = QStringLiteral("ID_INVOICE"),
                      .readOnly = true});
    for (const ui::GridLevel &n : detalhes)
        niveis.push_back(n);
    cxGrid1->setLevels(niveis);
    if (m_acoes.size() < niveis.size())
        m_acoes.resize(niveis.size());
}

// Creates the entry on demand: asking for level 2 while only level 0 exists grows the table to
// three entries, the new ones with empty actions. A negative level means the invoice level. The
// reference points into a vector that a later call may reallocate, so use it at once and do not
// keep it.
AcoesNivel &AbaInvoices::acoes(int nivel)
{
    if (nivel < 0)
        nivel = 0;
    if (size_t(nivel) >= m_acoes.size())
        m_acoes.resize(size_t(nivel) + 1);
    return m_acoes[size_t(nivel)];
}

// A symbol "US$" gives the caption "Valor US$". Only the captions change; the amounts are not
// converted.
void AbaInvoices::defineMoedas(const QString &cifraVenda, const QString &cifraNacional)
{
    cxGrid1->setColumnCaption(0, QStringLiteral("VALOR_MOEDA_VENDA"), QStringLiteral("Valor ") + cifraVenda);
    cxGrid1->setColumnCaption(0, QStringLiteral("VALOR_MOEDA_NACIONAL"), QStringLiteral("Valor ") + cifraNacional);
}

void AbaInvoices::invoicesAbertas()
{
    // Overlay values belong to the rows as they were before this opening; left in place they would
    // hide the amounts just read.
    cxGrid1->clearDisplayValues();
    ConfiguraColunasModoTransporte();
    // With the integration on and editing not permitted, the modify button depends on there being
    // an invoice. In the other cases its state is left alone.
    if (m_ctx.parametro("UTILIZA_INTEGRACAO_OSGT") == 1 && m_ctx.parametro("OSGT_PERMITE_EDITAR_INVOICE") == 0)
        b_modifica->setEnabled(!m_invoice.isEmpty());
    // The mask's parameter name is built from the column name, as in MASCARA_NUMERO_RE.
    for (const char *campo : {"NUMERO_RE", "NUMERO_SD"})
        m_invoice.fieldByName(QLatin1String(campo))
            .setEditMask(m_ctx.parametroTexto((QByteArray("MASCARA_") + campo).constData()).trimmed());
}

// Without the integration adding and deleting are permitted; with it they need
// OSGT_PERMITE_EDITAR_INVOICE to be 1. Modifying stays enabled in both cases. The popup items are
// touched only when the integration is in use.
void AbaInvoices::habilitaPorOsgt()
{
    const bool usaOsgt = m_ctx.parametro("UTILIZA_INTEGRACAO_OSGT") == 1;
    const bool permite = !usaOsgt || m_ctx.parametro("OSGT_PERMITE_EDITAR_INVOICE") == 1;
    b_adiciona->setEnabled(permite);
    b_exclui->setEnabled(permite);
    b_modifica->setEnabled(true);
    if (usaOsgt) {
        Adiciona1->setEnabled(permite);
        Exclui1->setEnabled(permite);
    }
}

// A column has one caption for the whole grid, so with mixed transport modes the captions fit the
// current invoice and change as the focus moves. A mode missing from kTitulos leaves the previous
// captions standing.
void AbaInvoices::ConfiguraColunasModoTransporte()
{
    if (!m_invoice.active() || m_invoice.isEmpty())
        return;
    const QString modo = m_invoice.fieldByName(QStringLiteral("MODO_TRANSPORTE")).asString();
    for (const TitulosModo &t : kTitulos) {
        if (modo != QLatin1String(t.modo))
            continue;
        cxGrid1->setColumnCaption(0, QStringLiteral("NOME_NAVIO"), QString::fromUtf8(t.navio));
        cxGrid1->setColumnCaption(0, QStringLiteral("NUMERO_BL"), QString::fromUtf8(t.numero));
        cxGrid1->setColumnCaption(0, QStringLiteral("DATA_BL"), QString::fromUtf8(t.data));
        cxGrid1->setColumnVisible(0, QStringLiteral("DEAD_LINE_CARGA"), t.deadLine);
    }
    cxGrid1->setColumnWidth(QStringLiteral("NOME_NAVIO"), 150);
}

// Looks up the overlay value by the current invoice's id; with a closed or empty query the result
// is a null QVariant.
QVariant AbaInvoices::valorNaGrade(const QString &campo) const
{
    if (!m_invoice.active() || m_invoice.isEmpty())
        return {};
    return cxGrid1->displayValue(0, m_invoice.fieldByName(QStringLiteral("ID_INVOICE")).value(), campo);
}

// Sums the containers from the database and lays the results over the current row, without putting
// the dataset into edit.
void AbaInvoices::RecalculaTotalInvoice()
{
    if (!m_invoice.active() || m_invoice.isEmpty())
        return;
    const QVariant id = m_invoice.fieldByName(QStringLiteral("ID_INVOICE")).value();
    const TotaisContainers t =
        totaisDasContainers(core::sessaoDataBase(), id, m_ctx.parametro("UTILIZA_VALOR_BASE_FOB") == 1);
    // The notes' total wins once there is one; until then the sale value is converted at the
    // invoice's rate. With 1000.00 sold at a rate of 5 and no notes the result is 5000.00; with
    // notes of 5200.00 it is 5200.00.
    const double nacional = t.valorTotalNf > 0
                                ? t.valorTotalNf
                                : t.valorTotal * m_invoice.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).asFloat();
    cxGrid1->setDisplayValue(0, id, QStringLiteral("VALOR_MOEDA_VENDA"), t.valorTotal);
    cxGrid1->setDisplayValue(0, id, QStringLiteral("VALOR_MOEDA_NACIONAL"), nacional);
    cxGrid1->setDisplayValue(0, id, QStringLiteral("VALOR_FRETE"), t.valorFrete);
}

int AbaInvoices::nivelFocado() const
{
    // No row focused (an order without invoices) counts as the invoice level.
    return std::max(0, cxGrid1->focusedLevel());
}

void AbaInvoices::b_adicionaClick()
{
    // The invoice and container editors work on a saved order.
    if (m_ctx.ordemEmEdicao())
        m_ctx.gravaOrdem();
    // Any commission type other than "S" needs an agent on the order. The check follows the saving
    // above, so a refused click may already have stored the order.
    if (m_ctx.ordem("TIPO_COMISSAO").toString() != QLatin1String("S")
        && (m_ctx.ordem("CODIGO_AGENTE").isNull() || m_ctx.ordem("CODIGO_AGENTE").toString().isEmpty())) {
        ui::showInformation(QStringLiteral("Para inserir uma Invoice é necessário informar um Agente na Ordem de "
                                           "Venda para calcular comissão."));
        // The user has read the message already; the exception only ends the click before an
        // editor opens.
        throw rtl::SilentAbort();
    }
    cxGrid1->view()->setFocus();
    if (const auto &acao = acoes(nivelFocado()).adiciona)
        acao();
}

// Unlike adding, this saves a pending order only when the integration is off.
void AbaInvoices::b_modificaClick()
{
    if (m_ctx.parametro("UTILIZA_INTEGRACAO_OSGT") == 0 && m_ctx.ordemEmEdicao())
        m_ctx.gravaOrdem();
    cxGrid1->view()->setFocus();
    const int nivel = nivelFocado();
    // At the invoice level there must be a row to modify; on lower levels the registered action
    // decides for itself.
    if (nivel == 0 && (!m_invoice.active() || m_invoice.isEmpty()))
        return;
    if (const auto &acao = acoes(nivel).modifica)
        acao();
}

// A registered exclui replaces the default entirely, including its question, so such an action has
// to ask for itself if it wants confirmation.
void AbaInvoices::b_excluiClick()
{
    const int nivel = nivelFocado();
    if (const auto &acao = acoes(nivel).exclui) {
        acao();
        return;
    }
    // The default works on the dataset of the focused level, and a row without a key is not
    // deleted.
    db::DataSet *d = cxGrid1->focusedDataSet();
    if (!d || d->isEmpty() || cxGrid1->focusedKey().isNull())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
        return;
    d->deleteRecord(); // written at once
}

} // namespace kolva::exportorders
