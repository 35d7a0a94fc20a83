/*
 * Edits one direct purchase order, working straight on the list's MainTable and connection, with
 * the items, instalments and divergence occurrences in queries of its own. The constructor builds
 * the datasets, then the widgets bound to them, then the lookups attached to those widgets, and
 * FormShow loads them for the current order. permiteAlteracao, true while the order is "Pendente",
 * decides both whether the fields can be typed in and whether the order is checked. Saving,
 * starting a new order, leaving with Yes and closing the order pass through
 * ValidaCondicoesComerciais, which compares the order total with its instalments. Closing then
 * approves the order or releases it for approval, and reopening takes it back to "Pendente".
 */
#include "purchasing/OrdemCompraDiretaDetalhe.h"

#include "core/Kolva.h"
#include "framework/Controles.h"
#include "framework/search/LookupBinding.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/AprovacaoCompra.h"
#include "purchasing/CalculoTotais.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraSql.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::purchasing {

namespace {

// These captions double as state: FormShow and B_FecharReabrirClick compare the button's text with
// kFechar to tell closing from reopening. The ampersand, Qt's shortcut mark, is part of that
// comparison, so set the button's text from these constants.
const QString kFechar = QStringLiteral("&Fechar");
const QString kReabrir = QStringLiteral("&Reabrir");

// Shows the message first and then throws an exception that carries no text, so the handler that
// called it stops at that point. Anything that must be undone has to be undone before the call.
[[noreturn]] void recusa(const QString &texto)
{
    ui::showError(texto);
    throw rtl::SilentAbort();
}

// The zeros in the pattern keep at least one integer digit and exactly two decimals, so an amount
// of 0 still prints as a number and not as an empty text.
QString dinheiro(double v)
{
    return rtl::FormatFloat(QStringLiteral("###,###,##0.00"), v);
}

} // namespace

// The order of the three build steps matters: montaTela hands the data sources made by
// montaDataSets to the grids, and montaPesquisas attaches its lookups to the edits and buttons
// made by montaTela. The connection is set before them because the queries run on the list's
// connection, which must exist by now.
TF_OrdemCompraDiretaDetalhe::TF_OrdemCompraDiretaDetalhe(TF_OrdemCompraDireta *lista)
    : TCF_DetailGridXE(lista), m_lista(lista)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Compra Direta"));
    setConnection(lista->connection());
    montaDataSets();
    montaTela();
    montaPesquisas();
}

// The Q_ pointers are plain views of the queries owned by the unique_ptr members. Those members
// are destroyed after this body has run, so the pointers still hold here.
TF_OrdemCompraDiretaDetalhe::~TF_OrdemCompraDiretaDetalhe()
{
    for (db::Query *q : {Q_ItemCompra, Q_ListaCondicaoPagamento, Q_CondicaoPagamento, Q_ItensOcorencias, Q_Historico})
        q->close();
}

// The connection belongs to the list and is dereferenced without a test, so the list needs one
// before this editor is created and must outlive the editor.
db::Connection &TF_OrdemCompraDiretaDetalhe::conexao() const { return *m_lista->connection(); }

// The field is looked up by name on each call and belongs to the list's table, so a value set
// through it is a change to the list's current row. There is no copy of the order in this class.
db::Field &TF_OrdemCompraDiretaDetalhe::campo(const char *nome) const
{
    return m_lista->MainTable->fieldByName(QString::fromLatin1(nome));
}

// Insert counts as editing too, so a new order that has not been posted behaves like one being
// changed. Code that writes fields tests this first and calls edit() when it is false.
bool TF_OrdemCompraDiretaDetalhe::estaEditando() const
{
    const auto estado = m_lista->MainTable->state();
    return estado == db::DataSetState::Edit || estado == db::DataSetState::Insert;
}

void TF_OrdemCompraDiretaDetalhe::montaDataSets()
{
    // Makes a query on the list's connection, leaves ownership in the unique_ptr passed as dono
    // and returns the bare pointer for the Q_ member. The query stays closed: its parameters
    // depend on the order shown later.
    auto nova = [this](std::unique_ptr<db::Query> &dono, const QStringList &texto) {
        dono = std::make_unique<db::Query>();
        dono->setConnection(conexao());
        dono->sql().setLines(texto);
        return dono.get();
    };
    Q_ItemCompra = nova(m_itens, sql::itensCompra());
    // With cached updates the item rows typed stay in memory until they are applied, and the
    // update table name says which table then receives them.
    Q_ItemCompra->setCachedUpdates(true);
    Q_ItemCompra->setUpdateTableName(QStringLiteral("KOLVA_MAT.ITEM_COMPRA"));
    // The hooks capture this editor. That holds because the editor also owns the query, so the
    // query cannot call them after the editor is gone.
    Q_ItemCompra->afterOpen = [this](db::DataSet &) { Q_ItemCompraAfterOpen(); };
    Q_ItemCompra->afterInsert = [this](db::DataSet &) { Q_ItemCompraAfterInsert(); };
    Q_ItemCompra->beforePost = [this](db::DataSet &) { Q_ItemCompraBeforePost(); };
    DS_ItemCompra = new db::DataSource(Q_ItemCompra, this);
    // This query gets no data source: AbreCondicoesPagamento copies its rows into the payment
    // condition box, and no control is bound to it.
    Q_ListaCondicaoPagamento = nova(m_listaCondicoes, sql::listaCondicoes());
    Q_CondicaoPagamento = nova(m_parcelas, sql::parcelas());
    Q_CondicaoPagamento->setCachedUpdates(true);
    Q_CondicaoPagamento->setUpdateTableName(QStringLiteral("KOLVA_MAT.PAGAMENTO_ORDEM"));
    DS_CondicaoPagamento = new db::DataSource(Q_CondicaoPagamento, this);
    // The two occurrence queries feed read-only grids, so they need neither cached updates nor an
    // update table. They are opened by abreOcorrencias when their tab is chosen.
    Q_ItensOcorencias = nova(m_ocorrencias, sql::ocorrenciasItens());
    DS_ItensOcorencias = new db::DataSource(Q_ItensOcorencias, this);
    Q_Historico = nova(m_historico, sql::historicoOcorrencias());
    DS_Historico = new db::DataSource(Q_Historico, this);
}

void TF_OrdemCompraDiretaDetalhe::montaTela()
{
    resize(980, 640);
    // The header controls are bound to the list's own data source, so what is typed here goes to
    // the row the list shows, with no copying back when the editor closes.
    db::DataSource *ds = m_lista->dsMainTable;
    auto *raiz = new QVBoxLayout(clientArea());

    B_FecharReabrir = ui::makeSpeedButton(this, QStringLiteral("B_FecharReabrir"), kFechar,
                                          QStringLiteral("Fechar/Reabrir Compra Direta"));
    addToolButton(B_FecharReabrir);
    // The handler runs inside ui::guard because it can throw, for instance through recusa, and an
    // exception must not escape from a slot into Qt's event loop.
    connect(B_FecharReabrir, &QToolButton::clicked, this, [this] { ui::guard([&] { B_FecharReabrirClick(); }); });

    // ---- header
    auto *cabecalho = new QGridLayout;
    txtEmpresa = new QLabel(clientArea());
    txtEmpresa->setObjectName(QStringLiteral("txtEmpresa"));
    cabecalho->addWidget(txtEmpresa, 0, 0, 1, 4);
    // The member pointer comes in by reference, so the helper both fills the member and returns
    // the widget for use in the layout call. The pointer must not be read before this has run.
    auto edit = [&](ui::DbEdit *&e, const char *nome, const char *campo, int largura) {
        e = new ui::DbEdit(clientArea());
        e->setObjectName(QString::fromLatin1(nome));
        ui::bindField(e, ds, QString::fromLatin1(campo));
        e->setMaximumWidth(largura);
        return e;
    };
    // Shows a description that belongs to a code. It is read-only and takes no focus, so the Tab
    // key goes from one code edit to the next.
    auto texto = [&](ui::DbLineEdit *&t, const char *nome, db::DataSource *fonte, const char *campo) {
        t = new ui::DbLineEdit(clientArea());
        t->setObjectName(QString::fromLatin1(nome));
        ui::bindField(t, fonte, QString::fromLatin1(campo));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        return t;
    };
    // Without a focus policy a click on the button leaves the focus in the edit beside it, so
    // opening the search does not count as leaving that edit.
    auto botao = [&](QToolButton *&b, const char *nome) {
        b = ui::makeSpeedButton(clientArea(), QString::fromLatin1(nome), QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // Puts the label in column 0 and lets edit, button and description share columns 1 to 3. The
    // stretch of 1 gives the spare width to the description.
    auto linhaLookup = [&](int linha, const char *rotulo, ui::DbEdit *e, QToolButton *b, ui::DbLineEdit *t) {
        cabecalho->addWidget(new QLabel(QString::fromUtf8(rotulo), clientArea()), linha, 0);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(b);
        h->addWidget(t, 1);
        cabecalho->addLayout(h, linha, 1, 1, 3);
    };
    // C++ does not fix the order in which these arguments are evaluated. It makes no difference
    // here: each call creates its own widget, and the button and the text stay out of the tab
    // order.
    linhaLookup(1, "Fornecedor", edit(edtFornecedor, "edtFornecedor", "CODIGO_FORNECEDOR", 90),
                botao(btnFornecedor, "btnFornecedor"), texto(txtFornecedor, "txtFornecedor", ds, "RAZAO_SOCIAL_FORNECEDOR"));
    linhaLookup(2, "Categoria", edit(edtCategoria, "edtCategoria", "CODIGO_CATEGORIA", 90),
                botao(btnCategoria, "btnCategoria"), texto(txtCategoria, "txtCategoria", ds, "DESCRICAO_CATEGORIA"));
    linhaLookup(3, "Moeda", edit(edtMoeda, "edtMoeda", "CODIGO_INDICE", 90), botao(btnMoeda, "btnMoeda"),
                texto(txtMoeda, "txtMoeda", ds, "DESCRICAO_MOEDA_CIFRA"));
    auto *datas = new QHBoxLayout;
    auto data = [&](ui::DbDateEdit *&d, const char *nome, const char *campo) {
        d = new ui::DbDateEdit(clientArea());
        d->setObjectName(QString::fromLatin1(nome));
        ui::bindField(d, ds, QString::fromLatin1(campo));
        d->setMaximumWidth(110);
        return d;
    };
    datas->addWidget(new QLabel(QStringLiteral("Emissão"), clientArea()));
    datas->addWidget(data(edtEmissao, "edtEmissao", "DATA_EMISSAO"));
    datas->addWidget(new QLabel(QStringLiteral("Faturamento"), clientArea()));
    datas->addWidget(data(edtFaturamento, "edtFaturamento", "DATA_FATURAMENTO"));
    datas->addWidget(new QLabel(QStringLiteral("Total"), clientArea()));
    txtTotal = new ui::DbEdit(clientArea());
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    ui::bindField(txtTotal, ds, QStringLiteral("VALOR_TOTAL"));
    txtTotal->setReadOnly(true);
    txtTotal->setFocusPolicy(Qt::NoFocus);
    txtTotal->setAlignment(Qt::AlignRight);
    datas->addWidget(txtTotal);
    DBCkB_Redespacho = new ui::DbCheckBox(QStringLiteral("Redespacho"), clientArea());
    DBCkB_Redespacho->setObjectName(QStringLiteral("DBCkB_Redespacho"));
    // These two texts are what the box exchanges with REDESPACHO, so a checked box stands for 1
    // and an unchecked one for 0.
    DBCkB_Redespacho->setValueChecked(QStringLiteral("1"));
    DBCkB_Redespacho->setValueUnchecked(QStringLiteral("0"));
    ui::bindField(DBCkB_Redespacho, ds, QStringLiteral("REDESPACHO"));
    // clicked is emitted for a user's click but not when the bound field changes the box. That is
    // why FormShow calls DBCkB_RedespachoClick itself, to bring the Destino labels into line with
    // the order loaded.
    connect(DBCkB_Redespacho, &QCheckBox::clicked, this, [this] { ui::guard([&] { DBCkB_RedespachoClick(); }); });
    datas->addWidget(DBCkB_Redespacho);
    lblDestino = new QLabel(QStringLiteral("Destino"), clientArea());
    txtDestino = new QLabel(clientArea());
    txtDestino->setObjectName(QStringLiteral("txtDestino"));
    datas->addWidget(lblDestino);
    datas->addWidget(txtDestino, 1);
    cabecalho->addLayout(datas, 4, 0, 1, 4);

    auto *caixa = new QGroupBox(clientArea());
    auto *form = new QFormLayout(caixa);
    form->addRow(QStringLiteral("Ordem Compra"), texto(txtNumeroOrdem, "txtNumeroOrdem", ds, "NUMERO_ORDEM"));
    form->addRow(QStringLiteral("Situação"), texto(txtSituacao, "txtSituacao", ds, "SITUACAO_COMPRA"));
    {
        // The longest situation, in the bold it is shown in, fits whole.
        QFont negrito = txtSituacao->font();
        // The bold comes from the style sheet set later by AtualizaCorSituacao, so the field's
        // present font does not have it yet. The width is therefore measured with a bold copy.
        negrito.setBold(true);
        txtSituacao->setMinimumWidth(QFontMetrics(negrito).horizontalAdvance(QStringLiteral("Aguardando Recebimento"))
                                     + 16);
    }
    form->addRow(QStringLiteral("Origem"), texto(txtOrigem, "txtOrigem", ds, "ORIGEM_DESCRICAO"));
    // The label is kept as a member because FormShow hides it together with txtOrdemVenda when
    // ORIGEM is not "O".
    lblOrdemVenda = new QLabel(QStringLiteral("Ordem Venda"), caixa);
    form->addRow(lblOrdemVenda, texto(txtOrdemVenda, "txtOrdemVenda", ds, "ID_ORDEM_VENDA"));
    imgBRCFOOD = new QLabel(QStringLiteral("BRC FOOD - Rastreado"), caixa);
    imgBRCFOOD->setObjectName(QStringLiteral("imgBRCFOOD"));
    imgBRCFOOD->setStyleSheet(QStringLiteral("QLabel { color: white; background: #2e7d32; padding: 2px 6px; font-weight: bold; }"));
    imgBRCFOOD->setVisible(false);
    form->addRow(QString(), imgBRCFOOD);
    auto *topo = new QHBoxLayout;
    topo->addLayout(cabecalho, 1);
    topo->addWidget(caixa);
    raiz->addLayout(topo);

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages must be built before the connections further down, which use the item buttons and
    // the discount edits created inside these functions. The page pointers are kept because
    // PageControl1Change and FormShow identify a tab by its page, so the tabs can be reordered
    // without touching that code.
    tabItensComprados = montaAbaItens();
    tabCondicoesComerciais = montaAbaCondicoes();
    tabEntrega = montaAbaEntrega();
    tabObservacao = montaAbaObservacao();
    tabOcorrenciasDivergencias = montaAbaOcorrencias();
    PageControl1->addTab(tabItensComprados, QStringLiteral("Itens Comprados"));
    PageControl1->addTab(tabCondicoesComerciais, QStringLiteral("Condições Comerciais"));
    PageControl1->addTab(tabEntrega, QStringLiteral("Entrega"));
    PageControl1->addTab(tabObservacao, QStringLiteral("Observação"));
    PageControl1->addTab(tabOcorrenciasDivergencias, QStringLiteral("Ocorrências de Divergências"));
    // Connected after the pages are added, because the first addTab already emits currentChanged.
    // While m_mostrando is set the signal is ignored: FormShow selects the first tab itself before
    // the order's editing state has been worked out.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_mostrando)
            ui::guard([&] { PageControl1Change(); });
    });
    raiz->addWidget(PageControl1, 1);

    // Binds a button to a member handler, under the same guard as the close button. The enabled
    // test keeps the handler from running for a button that HabilitaEdicao has switched off.
    auto ligaBotao = [this](QToolButton *b, void (TF_OrdemCompraDiretaDetalhe::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, b, h] {
            if (b->isEnabled())
                ui::guard([&] { (this->*h)(); });
        });
    };
    ligaBotao(B_Adiciona, &TF_OrdemCompraDiretaDetalhe::B_AdicionaClick);
    ligaBotao(B_Altera, &TF_OrdemCompraDiretaDetalhe::B_AlteraClick);
    ligaBotao(B_Exclui, &TF_OrdemCompraDiretaDetalhe::B_ExcluiClick);
    // The menu actions and the double click go through the button's click(), which Qt ignores on a
    // disabled button. Disabling B_Exclui for a closed order therefore blocks the menu entry as
    // well.
    connect(Adiciona1, &QAction::triggered, B_Adiciona, &QToolButton::click);
    connect(Modifica1, &QAction::triggered, B_Altera, &QToolButton::click);
    connect(Exclui1, &QAction::triggered, B_Exclui, &QToolButton::click);
    connect(cxGridItens, &QAbstractItemView::doubleClicked, B_Altera, &QToolButton::click);
    // The totals are recalculated when one of these four controls is left, not at each key, so a
    // half-typed discount does not enter the calculation.
    edtDesconto->onExit = [this](QWidget &) { CalculaTotais(); };
    edtAcrescimo->onExit = [this](QWidget &) { CalculaTotais(); };
    cmbTipoDesconto->onExit = [this](QWidget &) { CalculaTotais(); };
    cmbTipoAcrescimo->onExit = [this](QWidget &) { CalculaTotais(); };
    FirstTabField = edtFornecedor;
}

// The page is created without a parent because addTab takes it over. This function only creates
// the controls and assigns the members; montaTela connects the buttons afterwards.
QWidget *TF_OrdemCompraDiretaDetalhe::montaAbaItens()
{
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabItensComprados"));
    auto *layout = new QVBoxLayout(aba);
    auto *botoes = new QHBoxLayout;
    B_Adiciona = ui::makeSpeedButton(aba, QStringLiteral("B_Adiciona"), QStringLiteral("Incluir"), QStringLiteral("Inclui Itens Compra"));
    B_Altera = ui::makeSpeedButton(aba, QStringLiteral("B_Altera"), QStringLiteral("Alterar"), QStringLiteral("Altera Itens Compra"));
    B_Exclui = ui::makeSpeedButton(aba, QStringLiteral("B_Exclui"), QStringLiteral("Excluir"), QStringLiteral("Exclui Itens Compra"));
    botoes->addWidget(B_Adiciona);
    botoes->addWidget(B_Altera);
    botoes->addWidget(B_Exclui);
    botoes->addStretch();
    layout->addLayout(botoes);
    cxGridItens = new ui::DbGrid(aba, ui::DbGrid::Kind::Library);
    cxGridItens->setObjectName(QStringLiteral("cxGridItens"));
    cxGridItens->setReadOnly(true);
    // A column with a display format is taken to be a number and is aligned to the right. The
    // default format is an empty text whose first character is the terminator, so text columns
    // keep the grid's own alignment.
    auto col = [](const char *campo, const char *titulo, const char *formato = "") {
        ui::GridColumn c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.displayFormat = QString::fromLatin1(formato);
        c.readOnly = true;
        if (*formato)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    // The marks after the decimal point differ on purpose between quantity and unit price:
    // "0.####" drops trailing zeros while "0.0000" keeps four decimals. A quantity of 2.5 shows
    // one decimal, and a unit price of 2.5 shows 2 followed by 5000.
    cxGridItens->setDataSource(DS_ItemCompra,
                               {col("CODIGO_MATERIAL", "Material"), col("DESCRICAO_MATERIAL", "Descrição"),
                                col("MARCA", "Marca"), col("QUANTIDADE", "Qtde", "###,###,##0.####"),
                                col("CODIGO_UNIDADE_MEDIDA", "Und"), col("VALOR_UNITARIO", "Vlr. Unit.", "###,###,##0.0000"),
                                col("PERCENTUAL_IPI", "% IPI", "###,###,##0.00"), col("VALOR_ICMS_ST", "ST", "###,###,##0.00"),
                                col("TOTAL_ITEM", "Valor Total", "###,###,##0.00")});
    // The nine widths are matched by position to the nine columns above, so a column added or
    // moved there needs the same change here.
    int i = 0;
    for (int largura : {70, 280, 80, 70, 45, 95, 60, 70, 100})
        cxGridItens->setColumnWidth(i++, largura);
    layout->addWidget(cxGridItens, 1);
    auto *totais = new QGridLayout;
    // Adds one caption with its value below it in the given column. The value is a plain label,
    // not bound to a field, so it keeps this starting zero until code writes the total into it.
    auto total = [&](QLabel *&l, const char *nome, const char *rotulo, int coluna) {
        totais->addWidget(new QLabel(QString::fromUtf8(rotulo), aba), 0, coluna);
        l = new QLabel(QStringLiteral("0,00"), aba);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(100);
        totais->addWidget(l, 1, coluna);
    };
    total(txtSubTotal, "txtSubTotal", "SubTotal", 0);
    total(txtValorFrete, "txtValorFrete", "Valor Frete (+)", 1);
    total(txtDesconto, "txtDesconto", "Desconto (-)", 2);
    total(txtAcrescimo, "txtAcrescimo", "Acréscimo (+)", 3);
    total(txtIPI, "txtIPI", "IPI (+)", 4);
    total(txtST, "txtST", "ST (+)", 5);
    total(txtTotalCompra, "txtTotalCompra", "Total Compra", 6);
    QFont negrito = txtTotalCompra->font();
    negrito.setBold(true);
    txtTotalCompra->setFont(negrito);
    layout->addLayout(totais);
    return aba;
}

QWidget *TF_OrdemCompraDiretaDetalhe::montaAbaCondicoes()
{
    db::DataSource *ds = m_lista->dsMainTable;
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabCondicoesComerciais"));
    auto *layout = new QVBoxLayout(aba);
    auto *form = new QGridLayout;
    // The box is bound to its field now but gets no rows here: the conditions depend on the
    // supplier, so AbreCondicoesPagamento fills it once an order is loaded.
    cmbPrazoPagamento = new ui::DbLookupComboBox(aba);
    cmbPrazoPagamento->setObjectName(QStringLiteral("cmbPrazoPagamento"));
    ui::bindField(cmbPrazoPagamento, ds, QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"));
    form->addWidget(new QLabel(QStringLiteral("Prazo Pagamento"), aba), 0, 0);
    form->addWidget(cmbPrazoPagamento, 0, 1, 1, 3);
    // Each pair is the stored value and the text shown: "P" appears as % and "V" as $. Discount
    // and surcharge share the list, so both fields use the same two letters.
    const std::vector<ui::DbLookupComboBox::Row> tipos = {{QStringLiteral("P"), QStringLiteral("%")},
                                                          {QStringLiteral("V"), QStringLiteral("$")}};
    // Builds a row with an amount and the box that says how to read it. With 10 typed, type "P"
    // means ten per cent and "V" an amount of ten.
    auto valorComTipo = [&](int linha, const char *rotulo, ui::DbNumericEdit *&e, const char *nomeEdit,
                            const char *campoValor, ui::DbLookupComboBox *&c, const char *nomeTipo, const char *campoTipo) {
        e = new ui::DbNumericEdit(aba);
        e->setObjectName(QString::fromLatin1(nomeEdit));
        ui::bindField(e, ds, QString::fromLatin1(campoValor));
        c = new ui::DbLookupComboBox(aba);
        c->setObjectName(QString::fromLatin1(nomeTipo));
        c->setRows(tipos);
        ui::bindField(c, ds, QString::fromLatin1(campoTipo));
        form->addWidget(new QLabel(QString::fromUtf8(rotulo), aba), linha, 0);
        form->addWidget(e, linha, 1);
        form->addWidget(c, linha, 2);
    };
    valorComTipo(1, "Desconto", edtDesconto, "edtDesconto", "DESCONTO", cmbTipoDesconto, "cmbTipoDesconto", "TIPO_DESCONTO");
    valorComTipo(2, "Acréscimo", edtAcrescimo, "edtAcrescimo", "ACRESCIMOS", cmbTipoAcrescimo, "cmbTipoAcrescimo",
                 "TIPO_ACRESCIMO");
    // This second discount is shown but not typed, and it has no type box: the fixed % label
    // beside it gives its unit.
    txtDesconto2 = new ui::DbEdit(aba);
    txtDesconto2->setObjectName(QStringLiteral("txtDesconto2"));
    ui::bindField(txtDesconto2, ds, QStringLiteral("DESCONTO2"));
    txtDesconto2->setReadOnly(true);
    txtDesconto2->setFocusPolicy(Qt::NoFocus);
    form->addWidget(new QLabel(QStringLiteral("Desconto Prazo Pagamento"), aba), 3, 0);
    form->addWidget(txtDesconto2, 3, 1);
    form->addWidget(new QLabel(QStringLiteral("%"), aba), 3, 2);
    edtPrevisaoEntrega = new ui::DbDateEdit(aba);
    edtPrevisaoEntrega->setObjectName(QStringLiteral("edtPrevisaoEntrega"));
    ui::bindField(edtPrevisaoEntrega, ds, QStringLiteral("PREVISAO_ENTREGA"));
    form->addWidget(new QLabel(QStringLiteral("Previsão de Entrega"), aba), 4, 0);
    form->addWidget(edtPrevisaoEntrega, 4, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);
    auto *parcelas = new QGroupBox(QStringLiteral("Parcelas"), aba);
    auto *pl = new QVBoxLayout(parcelas);
    cxGridParcelas = new ui::DbGrid(parcelas, ui::DbGrid::Kind::Library);
    cxGridParcelas->setObjectName(QStringLiteral("cxGridParcelas"));
    cxGridParcelas->setDataSource(DS_CondicaoPagamento, colunasParcelas());
    int coluna = 0;
    // The widths go to the first four columns in the order colunasParcelas returns them, so a
    // change of order there moves the widths to other columns.
    for (int largura : {110, 160, 360, 120})
        cxGridParcelas->setColumnWidth(coluna++, largura);
    pl->addWidget(cxGridParcelas);
    montaParcelas(parcelas);
    layout->addWidget(parcelas, 1);
    return aba;
}

QWidget *TF_OrdemCompraDiretaDetalhe::montaAbaEntrega()
{
    db::DataSource *ds = m_lista->dsMainTable;
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabEntrega"));
    auto *form = new QGridLayout(aba);
    // Unlike the header's rows, each part here has its own grid column: label, edit, button,
    // description. The column stretch set at the end then widens the descriptions of both rows
    // together.
    auto linha = [&](int n, const char *rotulo, ui::DbEdit *&e, const char *nomeEdit, const char *campo, QToolButton *&b,
                     const char *nomeBotao, ui::DbLineEdit *&t, const char *nomeTexto, const char *campoTexto) {
        e = new ui::DbEdit(aba);
        e->setObjectName(QString::fromLatin1(nomeEdit));
        e->setMaximumWidth(90);
        ui::bindField(e, ds, QString::fromLatin1(campo));
        b = ui::makeSpeedButton(aba, QString::fromLatin1(nomeBotao), QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        t = new ui::DbLineEdit(aba);
        t->setObjectName(QString::fromLatin1(nomeTexto));
        ui::bindField(t, ds, QString::fromLatin1(campoTexto));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        form->addWidget(new QLabel(QString::fromUtf8(rotulo), aba), n, 0);
        form->addWidget(e, n, 1);
        form->addWidget(b, n, 2);
        form->addWidget(t, n, 3);
    };
    linha(0, "Local de Entrega", edtLocalEntrega, "edtLocalEntrega", "SEQUENCIAL_LOCAL_ENTREGA", btnLocalEntrega,
          "btnLocalEntrega", txtLocalEntrega, "txtLocalEntrega", "LOCAL_ENTREGA");
    linha(1, "Transportadora", edtTransportadora, "edtTransportadora", "SEQUENCIAL_TRANSPORTADORA", btnTransportadora,
          "btnTransportadora", txtTransportadora, "txtTransportadora", "RAZAO_SOCIAL_TRANSPORTADORA");
    rgFretePorConta = new ui::DbRadioGroup(QStringLiteral("Frete por Conta"), aba);
    rgFretePorConta->setObjectName(QStringLiteral("rgFretePorConta"));
    // Items and values are matched by position, so both lists must keep the same order. Choosing
    // "Destinatário", the second item, stores "F", and "A Retirar", the third, stores "R".
    rgFretePorConta->setItems({QStringLiteral("Emitente"), QStringLiteral("Destinatário"), QStringLiteral("A Retirar")});
    rgFretePorConta->setValues({QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("R")});
    ui::bindField(rgFretePorConta, ds, QStringLiteral("TIPO_FRETE"));
    form->addWidget(rgFretePorConta, 2, 0, 1, 4);
    edtValorFrete = new ui::DbNumericEdit(aba);
    edtValorFrete->setObjectName(QStringLiteral("edtValorFrete"));
    ui::bindField(edtValorFrete, ds, QStringLiteral("FRETE"));
    edtValorFrete->setMaximumWidth(120);
    form->addWidget(new QLabel(QStringLiteral("Valor Frete"), aba), 3, 0);
    form->addWidget(edtValorFrete, 3, 1, 1, 2);
    form->setColumnStretch(3, 1);
    // The empty row below the last control takes the spare height, which keeps the rows above
    // together at the top.
    form->setRowStretch(4, 1);
    return aba;
}

QWidget *TF_OrdemCompraDiretaDetalhe::montaAbaObservacao()
{
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabObservacao"));
    auto *layout = new QVBoxLayout(aba);
    auto *grupo = new QGroupBox(QStringLiteral("Justificativa"), aba);
    auto *gl = new QVBoxLayout(grupo);
    edtJustificativa = new ui::DbMemo(grupo);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    // The field behind the "Justificativa" caption is OBSERVACAO. ValidaCondicoesComerciais
    // measures the text in this memo when the category asks for a justification.
    ui::bindField(edtJustificativa, m_lista->dsMainTable, QStringLiteral("OBSERVACAO"));
    gl->addWidget(edtJustificativa);
    layout->addWidget(grupo);
    return aba;
}

QWidget *TF_OrdemCompraDiretaDetalhe::montaAbaOcorrencias()
{
    auto *aba = new QWidget;
    aba->setObjectName(QStringLiteral("tabOcorrenciasDivergencias"));
    auto *layout = new QVBoxLayout(aba);
    auto col = [](const char *campo, const char *titulo) {
        ui::GridColumn c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.readOnly = true;
        return c;
    };
    // Both grids come grouped by occurrence and its situation, under bands.
    const QStringList grupos{QStringLiteral("ID_OCORRENCIA"), QStringLiteral("DESCRICAO_SITUACAO_OCORRENCIA")};
    // The titles are matched by position to the grouping fields above, and both grids use the same
    // two lists.
    const QStringList titulosGrupos{QStringLiteral("ID Ocorrências"), QStringLiteral("Situação Ocorrência")};
    auto campos = [](std::initializer_list<const char *> nomes) {
        QStringList out;
        for (const char *n : nomes)
            out << QString::fromLatin1(n);
        return out;
    };
    cxGridOcorrencias = new ui::LevelGrid(aba);
    cxGridOcorrencias->setObjectName(QStringLiteral("cxGridOcorrencias"));
    // The captions "Data" and "Usuário" each occur twice among these columns. The bands set below
    // tell them apart: one pair lies under "Criação", the other under "Aprovação".
    cxGridOcorrencias->setLevels(
        {{.source = DS_ItensOcorencias,
          .columns = {col("TIPO_DIVERGENCIA", "Tipo"), col("DESCRICAO_DIVERGENCIA", "Descrição"),
                      col("CODIGO_MATERIAL", "Material"), col("DESCRICAO_MATERIAL", "Descrição Material"),
                      col("QUANTIDADE_NOTA", "Qtde Nota"), col("QUANTIDADE_ORDEM", "Qtde O.C."),
                      col("DESCRICAO_OCORRENCIA_COMPRA", "Ocorrência"), col("JUSTIFICATIVA", "Justificativa"),
                      col("SITUACAO_ITEM", "Situação"), col("DATA_CRIACAO", "Data"), col("USUARIO_CRIACAO", "Usuário"),
                      col("DATA_APROVACAO", "Data"), col("USUARIO_APROVACAO", "Usuário")},
          .readOnly = true}});
    cxGridOcorrencias->setGroupBy(grupos, titulosGrupos);
    // The bands refer to columns by field name. Together they cover the thirteen columns above, 6
    // + 3 + 2 + 2, so a column added or renamed there has to be added or renamed in its band too.
    cxGridOcorrencias->setBands(
        {{QStringLiteral("Divergência"), campos({"TIPO_DIVERGENCIA", "DESCRICAO_DIVERGENCIA", "CODIGO_MATERIAL",
                                                 "DESCRICAO_MATERIAL", "QUANTIDADE_NOTA", "QUANTIDADE_ORDEM"})},
         {QStringLiteral("Ocorrência de Resolução"), campos({"DESCRICAO_OCORRENCIA_COMPRA", "JUSTIFICATIVA", "SITUACAO_ITEM"})},
         {QStringLiteral("Criação"), campos({"DATA_CRIACAO", "USUARIO_CRIACAO"})},
         {QStringLiteral("Aprovação"), campos({"DATA_APROVACAO", "USUARIO_APROVACAO"})}});
    cxGridHistorico = new ui::LevelGrid(aba);
    cxGridHistorico->setObjectName(QStringLiteral("cxGridHistorico"));
    cxGridHistorico->setLevels({{.source = DS_Historico,
                                 .columns = {col("DATA", "Data"), col("USUARIO", "Usuário"), col("DESCRICAO", "Descrição"),
                                             col("NOME_ESTACAO", "Nome")},
                                 .readOnly = true}});
    cxGridHistorico->setGroupBy(grupos, titulosGrupos);
    cxGridHistorico->setBands({{QStringLiteral("Ocorrência"), campos({"DATA", "USUARIO", "DESCRICAO"})},
                               {QStringLiteral("Estação de Trabalho"), campos({"NOME_ESTACAO"})}});
    layout->addWidget(cxGridOcorrencias, 3);
    layout->addWidget(cxGridHistorico, 2);
    return aba;
}

// ---- show, close, save ------------------------------------------------------

void TF_OrdemCompraDiretaDetalhe::FormShow()
{
    // The flag is cleared by a destructor so that it also falls when something below throws, such
    // as a query that fails to open. If it stayed set, the tabs would stop reacting to the user.
    m_mostrando = true;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_mostrando};
    FirstTabField = edtFornecedor;
    TCF_DetailGridXE::FormShow();
    // The parameters belong to a company, and the list may have changed company since the last
    // showing. The query is closed before the parameter changes, because an open query keeps the
    // rows of the old value.
    db::Query &parametros = *m_lista->Q_Parametros;
    parametros.close();
    parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(m_lista->empresaEscolhida());
    parametros.open();
    txtEmpresa->setText(m_lista->qryEmpresa->fieldByName(QStringLiteral("DESCRICAO_EMPRESA")).asString());
    txtDestino->setText(m_lista->qryEmpresa->fieldByName(QStringLiteral("DESC_EMPRESA_FATURAMENTO")).asString());

    FItensRastreados = -1;
    PageControl1->setCurrentWidget(tabItensComprados);
    // The condition box lists the supplier's conditions before the totals
    // step saves anything.
    permiteAlteracao = campo("SITUACAO_COMPRA").asString() == QLatin1String("Pendente");
    CalculaTotais();
    AbreCondicoesPagamento();
    // "O" marks an order that came from an export order, and the number of that order is shown for
    // this origin alone.
    const bool origemOV = campo("ORIGEM").asString() == QLatin1String("O");
    lblOrdemVenda->setVisible(origemOV);
    txtOrdemVenda->setVisible(origemOV);
    condicaoPagamentoCompraOld = campo("ID_CONDICAO_PAGAMENTO_COMPRA").asFloat();
    AtualizaCorSituacao();
    // Runs the category lookup again, which refreshes the fields it fills, among them
    // SOLICITA_JUSTIFICATIVA, read later by the validation. It does nothing when the order is not
    // in edit.
    edtCategoriaExit();

    const QString situacao = campo("SITUACAO_COMPRA").asString();
    // One situation can be closed and three can be reopened. In any other, such as "Reprovado",
    // the button is disabled and reads "Reabrir". "Liberado Aprovação" is built as a Unicode
    // literal because its accented letters would be misread as Latin-1 from a UTF-8 source.
    B_FecharReabrir->setEnabled(situacao == QLatin1String("Pendente") || situacao == QStringLiteral("Liberado Aprovação")
                                || situacao == QLatin1String("Aguardando Recebimento")
                                || situacao == QLatin1String("Recebimento em Atraso"));
    B_FecharReabrir->setText(situacao == QLatin1String("Pendente") ? kFechar : kReabrir);
    // The caption is kFechar for "Pendente" and for nothing else, so the order can be changed in
    // exactly the situation in which it can be closed. HabilitaEdicao reads the flag and has to
    // come after this line.
    permiteAlteracao = B_FecharReabrir->text() == kFechar;
    HabilitaEdicao();
    DBCkB_RedespachoClick();

    // With no parameters row for the company, both options count as off: the divergence tab is
    // hidden and the extra payment columns are not requested.
    const bool divergencias = parametros.active() && !parametros.isEmpty()
                              && parametros.fieldByName(QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA")).asInteger() == 1;
    PageControl1->setTabVisible(PageControl1->indexOf(tabOcorrenciasDivergencias), divergencias);
    mostraColunasPagamento(parametros.active() && !parametros.isEmpty()
                           && parametros.fieldByName(QStringLiteral("ATIVA_VALIDACAO_PAGAMENTO_OC")).asInteger() == 1);
}

// Returning true lets the window close. Without a table, or with NO_Update set, there is nothing
// to save and no question is asked.
bool TF_OrdemCompraDiretaDetalhe::FormClose()
{
    db::Query *mt = MainTable;
    if (!mt || NO_Update)
        return true;
    // The exit handling of the control still in use runs before the test for changes below, so
    // that a value just typed can be noticed there.
    if (estaEditando() || digitandoNaGrade())
        ExecutaOnExit();
    // Any one of the three tests is enough to ask: updates still in the cache, a changed current
    // record, or edits pending in the order's other datasets. Cancel keeps the window open and
    // leaves the data as it is.
    if (mt->updatesPending() || core::RegistroAlterado(mt) || edicoesPendentes()) {
        const ui::Result r = ui::ask(textoGravar(), ui::Buttons::YesNoCancel);
        if (r == ui::Result::Cancel)
            return false;
        if (r == ui::Result::Yes) {
            try {
                // The instalments typed are written before the totals are checked against them.
                postaEdicoesPendentes();
                // A refused check keeps the window open. The validation has already shown its
                // messages and placed the focus, so nothing more is reported here.
                if (!ValidaCondicoesComerciais())
                    return false;
                Grava();
            } catch (...) {
                // Rethrows the exception being handled inside ui::guard, so a failed save is
                // reported in the same way as an error in a button handler. The false that follows
                // keeps the window open with the data still in it.
                ui::guard([] { throw; });
                return false;
            }
        } else {
            // No discards both parts: the order itself and the edits pending in the other
            // datasets. Cancelling just one of them would leave changes behind in the other.
            Cancela();
            cancelaEdicoesPendentes();
        }
    }
    return true;
}

// The order of the steps counts: the control in use finishes first, then the pending instalments
// are written, and then the check compares them with the total. If the check fails the base class
// is not called, as the messages have been shown already.
void TF_OrdemCompraDiretaDetalhe::B_GravaClick()
{
    ExecutaOnExit();
    postaEdicoesPendentes();
    if (ValidaCondicoesComerciais())
        TCF_DetailGridXE::B_GravaClick();
}

// A new order cannot be started until the current one passes the same check as a save. An order
// that may not be changed passes at once, so a closed order does not block this.
void TF_OrdemCompraDiretaDetalhe::B_NovoClick()
{
    ExecutaOnExit();
    postaEdicoesPendentes();
    if (ValidaCondicoesComerciais())
        TCF_DetailGridXE::B_NovoClick();
}

// Tests every rule and shows a message for each one broken instead of stopping at the first. An
// order that may not be changed is accepted untested. The check is not passive: it recalculates
// totals, reloads the instalments and may write the order.
bool TF_OrdemCompraDiretaDetalhe::ValidaCondicoesComerciais()
{
    if (!permiteAlteracao)
        return true;
    bool ok = true;
    // The first field refused is shown on its tab with the focus in it.
    QWidget *recusado = nullptr;
    // The totals are brought up to date and the instalments read anew before they are compared, so
    // neither side of the comparison is left over from an earlier state.
    CalculaTotais();
    AbreCondicoesPagamento();
    const double total = arredondaCentavos(campo("VALOR_TOTAL").asFloat());
    // An order without instalments counts as 0 paid, so it passes only when its total is 0 as
    // well.
    const double parcelas = Q_CondicaoPagamento->isEmpty()
                                ? 0
                                : arredondaCentavos(Q_CondicaoPagamento->fieldByName(QStringLiteral("TOTAL_PARCELAS")).asFloat());
    // The amounts are compared as whole cents because doubles carry small errors: 19.99 * 100
    // comes out slightly below 1999 and is rounded to 1999. Instalments of 10.00 and 9.98 give
    // 1998, so a total of 19.99 is refused.
    if (qRound64(total * 100) != qRound64(parcelas * 100)) {
        // On a mismatch the order being edited is still written and then put back into edit. The
        // false result stops the caller's next step, not the storing of what was entered so far.
        if (estaEditando()) {
            Grava();
            Altera();
        }
        ui::showError(QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ ") + dinheiro(parcelas)
                      + QStringLiteral(") está divergente do Valor Total da Compra(R$ ") + dinheiro(total)
                      + QStringLiteral("). Por favor verifique."));
        ok = false;
        recusado = cxGridParcelas;
    }
    // Ten characters are refused and eleven accepted, spaces included. The length is taken from
    // the memo on screen, and whether it matters comes from the category, through the field its
    // lookup fills.
    if (campo("SOLICITA_JUSTIFICATIVA").asInteger() == 1 && edtJustificativa->toPlainText().size() <= 10) {
        ui::showWarning(QStringLiteral("ATENÇÃO! A Categoria da Compra solicita que seja informado uma justificativa com "
                                       "mais de 10 caracteres. Por favor verifique."));
        ok = false;
        if (!recusado)
            recusado = edtJustificativa;
    }
    if (campo("PREVISAO_ENTREGA").isNull()) {
        // Named by its label on the tab "Condições Comerciais".
        ui::showError(QStringLiteral("ATENÇÃO! É obrigatório informar a Previsão de Entrega. Por favor verifique"));
        ok = false;
        if (!recusado)
            recusado = edtPrevisaoEntrega;
    }
    // recusado is still null when no rule was broken, so FocaControle is called with null after a
    // successful check.
    framework::FocaControle(recusado);
    return ok;
}

// Applies permiteAlteracao to the controls. It does not follow the flag by itself, so it has to be
// called again after each change of the flag, as FormShow and B_FecharReabrirClick do.
void TF_OrdemCompraDiretaDetalhe::HabilitaEdicao()
{
    const bool pode = permiteAlteracao;
    // The list names its element type because it mixes plain, date and numeric edits, which the
    // loop handles through their common DbLineEdit. They are made read-only, not disabled, so the
    // text of a closed order can still be selected and copied.
    for (ui::DbLineEdit *e : std::initializer_list<ui::DbLineEdit *>{edtFornecedor, edtCategoria, edtEmissao, edtFaturamento,
                                                                     edtMoeda, edtAcrescimo, edtDesconto, edtPrevisaoEntrega,
                                                                     edtLocalEntrega, edtTransportadora, edtValorFrete}) {
        e->setReadOnly(!pode);
        QPalette cores = e->palette();
        // The colour comes from the form's palette, not from the edit's own. The edit's own Base
        // colour may already be the grey set for a closed order, and reopening could then not
        // restore the normal one.
        cores.setColor(QPalette::Base, palette().color(pode ? QPalette::Base : QPalette::Button));
        e->setPalette(cores);
    }
    // The memo is not a DbLineEdit, so it cannot join the loop above and gets the same treatment
    // here.
    edtJustificativa->setReadOnly(!pode);
    QPalette cores = edtJustificativa->palette();
    cores.setColor(QPalette::Base, palette().color(pode ? QPalette::Base : QPalette::Button));
    edtJustificativa->setPalette(cores);
    // These controls are disabled as a whole when the order is closed. B_Altera is absent from the
    // list because it stays enabled in both states.
    for (QWidget *w : std::initializer_list<QWidget *>{cmbPrazoPagamento, cmbTipoAcrescimo, cmbTipoDesconto, btnFornecedor,
                                                       btnCategoria, btnMoeda, btnLocalEntrega, btnTransportadora, B_Adiciona,
                                                       B_Exclui, DBCkB_Redespacho, rgFretePorConta, btnGeraParcelas,
                                                       btnAlteraParcela})
        w->setEnabled(pode);
    // The instalments and their payment data are the order's too.
    cxGridParcelas->setReadOnly(!pode);
    // A closed order's items can still be opened.
    B_Altera->setEnabled(true);
}

// The colour is not bound to the field, so this must run again after SITUACAO_COMPRA changes. Red
// marks "Pendente" and "Reprovado", and navy any other situation, an empty one included.
void TF_OrdemCompraDiretaDetalhe::AtualizaCorSituacao()
{
    const QString situacao = campo("SITUACAO_COMPRA").asString();
    const bool vermelho = situacao == QLatin1String("Pendente") || situacao == QLatin1String("Reprovado");
    txtSituacao->setStyleSheet(vermelho ? QStringLiteral("QLineEdit { color: red; font-weight: bold; }")
                                        : QStringLiteral("QLineEdit { color: navy; font-weight: bold; }"));
}

void TF_OrdemCompraDiretaDetalhe::DBCkB_RedespachoClick()
{
    const bool marcado = DBCkB_Redespacho->isChecked();
    lblDestino->setVisible(marcado);
    txtDestino->setVisible(marcado);
}

// Reloads the conditions of the order's supplier and the instalments of the order from the fields
// as they stand now. It runs on showing, on a change of supplier and in the validation.
void TF_OrdemCompraDiretaDetalhe::AbreCondicoesPagamento()
{
    Q_ListaCondicaoPagamento->close();
    Q_ListaCondicaoPagamento->paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(campo("CODIGO_FORNECEDOR").value());
    Q_ListaCondicaoPagamento->open();
    std::vector<ui::DbLookupComboBox::Row> linhas;
    // The box receives its own rows: the id as the stored value and the description as the text
    // shown. It does not depend on where the query stands afterwards.
    for (Q_ListaCondicaoPagamento->first(); !Q_ListaCondicaoPagamento->eof(); Q_ListaCondicaoPagamento->next())
        linhas.push_back({Q_ListaCondicaoPagamento->fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).value(),
                          Q_ListaCondicaoPagamento->fieldByName(QStringLiteral("DESCRICAO_CONDICAO_PAGAMENTO")).asString()});
    cmbPrazoPagamento->setRows(linhas);
    // Reopening drops instalments typed but not yet written. B_GravaClick, B_NovoClick and
    // FormClose therefore call postaEdicoesPendentes before the validation that leads here.
    Q_CondicaoPagamento->close();
    Q_CondicaoPagamento->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(campo("ANO_ORDEM_COMPRA").value());
    Q_CondicaoPagamento->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
    Q_CondicaoPagamento->open();
}

// Only two tabs need work when chosen. The totals are recalculated on returning to the items,
// since discount, surcharge and freight are edited on other tabs, and the occurrences are read
// again at each visit.
void TF_OrdemCompraDiretaDetalhe::PageControl1Change()
{
    QWidget *aba = PageControl1->currentWidget();
    if (aba == tabItensComprados)
        CalculaTotais();
    else if (aba == tabOcorrenciasDivergencias)
        abreOcorrencias();
}

void TF_OrdemCompraDiretaDetalhe::abreOcorrencias()
{
    // Both queries take the same key, the order's year and number, which are read from the order
    // each time because the editor may show a different one since the last visit.
    for (db::Query *q : {Q_ItensOcorencias, Q_Historico}) {
        q->close();
        q->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(campo("ANO_ORDEM_COMPRA").value());
        q->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
        q->open();
    }
    // The groups are expanded before the columns are measured, because the fitting looks at the
    // rows displayed and collapsed groups would hide the contents.
    for (ui::LevelGrid *grade : {cxGridOcorrencias, cxGridHistorico}) {
        grade->expandAll();
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            grade->view()->resizeColumnToContents(c);
    }
}

// ---- lookups -------------------------------------------------------------------

void TF_OrdemCompraDiretaDetalhe::montaPesquisas()
{
    // The search dialog is shared and created elsewhere, and it must exist before this editor. The
    // exception leaves the constructor, so no editor without working lookups comes into being.
    if (!framework::F_PesquisaGlobalXE)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    framework::PesquisaGlobalDialog &pesquisa = *framework::F_PesquisaGlobalXE;
    db::DataSet &ordem = *m_lista->MainTable;
    // Word search on the second column with "Contendo", as the lookups of the screens do.
    auto liga = [&](ui::DbEdit *edit, QToolButton *botao, framework::LookupSetup setup) {
        setup.searchOperator = 3;
        return std::make_unique<framework::LookupBinding>(*edit, botao, pesquisa, ordem, conexao(), std::move(setup));
    };
    // The pattern of the five lookups: searchSql fills the dialog, its aliases are the column
    // titles, and orderBy names one of them. lookupSql finds one row by the code, with a parameter
    // named like the bound field, and fills copies its columns into fields of the order.
    m_fornecedor = liga(edtFornecedor, btnFornecedor,
                        {.field = QStringLiteral("CODIGO_FORNECEDOR"),
                         .searchSql = QStringLiteral("SELECT CODIGO_FORNECEDOR AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\", "
                                                     "CGC AS \"CNPJ\", CIDADE AS \"Cidade\" FROM KOLVA_MAT.FORNECEDOR"),
                         .orderBy = QStringLiteral("Razão Social"),
                         .lookupSql = QStringLiteral("SELECT TRIM(RAZAO_SOCIAL) AS RAZAO_SOCIAL FROM KOLVA_MAT.FORNECEDOR "
                                                     "WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"),
                         .fills = {{QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")}},
                         .notFound = QStringLiteral("ATENÇÃO! Fornecedor não localizado. Por favor verifique.")});
    // The supplier's payment conditions follow the supplier.
    m_fornecedor->onFound = [this](db::Query &) { AbreCondicoesPagamento(); };
    // A cleared supplier needs the reload as well, otherwise the box would go on offering the
    // conditions of the previous one.
    m_fornecedor->onCleared = [this] { AbreCondicoesPagamento(); };
    m_categoria = liga(edtCategoria, btnCategoria,
                       {.field = QStringLiteral("CODIGO_CATEGORIA"),
                        .searchSql = QStringLiteral("SELECT CODIGO AS \"Código\", DESCRICAO AS \"Descrição\" "
                                                    "FROM KOLVA_MAT.CATEGORIA_COMPRA_DIRETA WHERE ID_CATEGORIA_COMPRA_DIRETA > 1"),
                        .orderBy = QStringLiteral("Código"),
                        .lookupSql = QStringLiteral("SELECT ID_CATEGORIA_COMPRA_DIRETA, DESCRICAO, SOLICITA_JUSTIFICATIVA, "
                                                    "APLICACAO FROM KOLVA_MAT.CATEGORIA_COMPRA_DIRETA WHERE CODIGO = :CODIGO_CATEGORIA"),
                        .fills = {{QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA"), QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")},
                                  {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO_CATEGORIA")},
                                  {QStringLiteral("SOLICITA_JUSTIFICATIVA"), QStringLiteral("SOLICITA_JUSTIFICATIVA")},
                                  {QStringLiteral("APLICACAO"), QStringLiteral("APLICACAO")}},
                        .notFound = QStringLiteral("ATENÇÃO! Categoria não localizada. Por favor verifique.")});
    // Category 1 is the system's own and never chosen.
    m_categoria->onFound = [this](db::Query &achada) {
        // The search dialog already leaves this category out through its SQL, but a code typed by
        // hand is resolved by lookupSql, which has no such condition. The rule is therefore
        // repeated here.
        if (achada.fieldByName(QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")).asInteger() != 1)
            return;
        // The message is put together before anything is cleared, because it quotes the code that
        // is about to be erased.
        const QString texto = QStringLiteral("ATENÇÃO! Categoria (") + campo("CODIGO_CATEGORIA").asString()
                              + QStringLiteral(" - ") + achada.fieldByName(QStringLiteral("DESCRICAO")).asString()
                              + QStringLiteral(") não permitida. Por favor verifique.");
        // Descriptions and code are cleared before recusa, which throws and so ends the handler.
        // After it the order would keep the refused category.
        m_categoria->clearDescriptions();
        campo("CODIGO_CATEGORIA").clear();
        recusa(texto);
    };
    // Symbol and name are joined in the SQL, so one column fills the single text beside the code,
    // in the form "(symbol) name".
    m_moeda = liga(edtMoeda, btnMoeda,
                   {.field = QStringLiteral("CODIGO_INDICE"),
                    .searchSql = QStringLiteral("SELECT CODIGO_INDICE AS \"Código\", CIFRA AS \"Cifra\", "
                                                "DESCRICAO_MOEDA AS \"Descrição\" FROM KOLVA_FIN.INDICE"),
                    .orderBy = QStringLiteral("Código"),
                    .lookupSql = QStringLiteral("SELECT '(' || CIFRA || ') ' || DESCRICAO_MOEDA AS DESCRICAO_MOEDA_CIFRA "
                                                "FROM KOLVA_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_INDICE"),
                    .fills = {{QStringLiteral("DESCRICAO_MOEDA_CIFRA"), QStringLiteral("DESCRICAO_MOEDA_CIFRA")}},
                    .notFound = QStringLiteral("ATENÇÃO! Moeda não localizada. Por favor verifique.")});
    // The field LOCAL_ENTREGA receives the description of the place; the code itself is kept in
    // SEQUENCIAL_LOCAL_ENTREGA.
    m_localEntrega = liga(edtLocalEntrega, btnLocalEntrega,
                          {.field = QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
                           .searchSql = QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA AS \"Código\", "
                                                       "DESCRICAO_LOCAL AS \"Descrição\" FROM KOLVA_MAT.LOCAL_ENTREGA"),
                           .orderBy = QStringLiteral("Descrição"),
                           .lookupSql = QStringLiteral("SELECT DESCRICAO_LOCAL FROM KOLVA_MAT.LOCAL_ENTREGA "
                                                       "WHERE SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA"),
                           .fills = {{QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("LOCAL_ENTREGA")}},
                           .notFound = QStringLiteral("ATENÇÃO! Local de Entrega não localizado. Por favor verifique.")});
    m_transportadora = liga(edtTransportadora, btnTransportadora,
                            {.field = QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                             .searchSql = QStringLiteral("SELECT SEQUENCIAL_TRANSPORTADORA AS \"Código\", "
                                                         "RAZAO_SOCIAL AS \"Razão Social\" FROM KOLVA_VEN.TRANSPORTADORA"),
                             .orderBy = QStringLiteral("Razão Social"),
                             .lookupSql = QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_VEN.TRANSPORTADORA "
                                                         "WHERE SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"),
                             .fills = {{QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA")}},
                             .notFound = QStringLiteral("ATENÇÃO! Transportadora não localizada. Por favor verifique.")});
}

// The exit handlers, as the list and the show step call them: only while
// the order is being edited and the edit may be typed in.
void TF_OrdemCompraDiretaDetalhe::saida(framework::LookupBinding &binding, ui::DbEdit *edit)
{
    // The lookup writes descriptions into the order's row, which needs a dataset in edit or insert
    // state. A read-only edit means that HabilitaEdicao has locked the order.
    if (!edit->isReadOnly() && estaEditando())
        binding.lookup();
}

void TF_OrdemCompraDiretaDetalhe::edtFornecedorExit() { saida(*m_fornecedor, edtFornecedor); }
void TF_OrdemCompraDiretaDetalhe::edtCategoriaExit() { saida(*m_categoria, edtCategoria); }
void TF_OrdemCompraDiretaDetalhe::edtMoedaExit() { saida(*m_moeda, edtMoeda); }
void TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit() { saida(*m_localEntrega, edtLocalEntrega); }
void TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit() { saida(*m_transportadora, edtTransportadora); }

// ---- closing and reopening ------------------------------------------------------

bool TF_OrdemCompraDiretaDetalhe::VerificaAlcadaAprovacao()
{
    db::Session &s = *conexao().session();
    PedidoAprovacao p;
    p.empresa = campo("CODIGO_EMPRESA").asInteger();
    // Family and group are taken from the row on which the items query stands. Without items they
    // keep the defaults of PedidoAprovacao, and the check goes by company, total and user.
    if (Q_ItemCompra->active() && !Q_ItemCompra->isEmpty()) {
        p.familia = Q_ItemCompra->fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
        p.grupo = Q_ItemCompra->fieldByName(QStringLiteral("CODIGO_GRUPO")).value();
    }
    p.valorTotal = campo("VALOR_TOTAL").asFloat();
    p.usuario = core::BuscaUsuarioBanco(s);
    // The namespace is written out because this method has the same name: unqualified, the call
    // would find the member, which takes no arguments.
    return purchasing::VerificaAlcadaAprovacao(s, p);
}

// The caption of the button selects the branch. When closing, the refusals come before the
// situation is changed, so an order that is turned down stays "Pendente".
void TF_OrdemCompraDiretaDetalhe::B_FecharReabrirClick()
{
    db::Session &s = *conexao().session();
    // Writes an order in edit and opens it for editing again, so the user can go on working in it.
    // Outside edit it does nothing.
    auto gravaEAltera = [this] {
        if (estaEditando()) {
            Grava();
            Altera();
        }
    };
    if (B_FecharReabrir->text() == kFechar) {
        if (ui::ask(QStringLiteral("Confirma o Fechamento da Ordem de Compra Direta?")) == ui::Result::Yes) {
            if (!ValidaCondicoesComerciais())
                return;
            // The validation above skips its tests when permiteAlteracao is false, while this one
            // applies whatever the flag says. recusa throws, so nothing below it runs.
            if (campo("PREVISAO_ENTREGA").isNull())
                recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega da Ordem "
                                      "de Compra. Por favor verifique."));
            // The items are counted by the list from the order's number and year. An order without
            // items cannot be closed, even when its total and its instalments agree at zero.
            if (!m_lista->possuiItens(campo("NUMERO_ORDEM_COMPRA").asFloat(), campo("ANO_ORDEM_COMPRA").asFloat()))
                recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. "
                                      "Por favor verifique."));
            // A user whose authority covers the order approves it at once, and it goes on to wait
            // for receipt. Otherwise it is released for approval with WORKFLOW 1, and ENVIADA is
            // left alone.
            if (VerificaAlcadaAprovacao()) {
                // The approval is recorded before the fields change, so if it throws, the order on
                // screen keeps its situation.
                aprovaOrdemCompra(s, campo("SEQUENCIAL_ORDEM_COMPRA").asFloat(), core::BuscaUsuarioBanco(s));
                if (!estaEditando())
                    MainTable->edit();
                campo("SITUACAO_COMPRA").setAsString(QStringLiteral("Aguardando Recebimento"));
                campo("ENVIADA").setAsInteger(1);
                Grava();
                Altera();
            } else {
                if (!estaEditando())
                    MainTable->edit();
                campo("WORKFLOW").setAsInteger(1);
                campo("SITUACAO_COMPRA").setAsString(QStringLiteral("Liberado Aprovação"));
                // Posted and written at once, outside any transaction of its own.
                MainTable->post();
                // applyUpdates sends the cached row to the database, and commitUpdates then clears
                // the cache. Without the second call the same change would still count as pending,
                // and FormClose would ask to save it.
                MainTable->applyUpdates();
                MainTable->commitUpdates();
                Altera();
            }
            // Caption and flag must change together: the caption decides what the next click does,
            // and the flag what may be edited.
            B_FecharReabrir->setText(kReabrir);
            permiteAlteracao = false;
        }
        // These lines also run when the user answers No. The controls then keep their state, as
        // the flag has not changed, and an order in edit is written.
        HabilitaEdicao();
        AtualizaCorSituacao();
        gravaEAltera();
        return;
    }
    if (ui::ask(QStringLiteral("Confirma a Reabertura da Ordem de Compra Direta?")) == ui::Result::Yes) {
        // The reopening is recorded first, by the order's sequential number, and the fields follow
        // once it has succeeded.
        reabreOrdemCompra(s, campo("SEQUENCIAL_ORDEM_COMPRA").asFloat());
        if (!estaEditando())
            MainTable->edit();
        // Resets what either way of closing may have set: WORKFLOW comes from the release for
        // approval and ENVIADA from the direct approval. There is no need to know which of the two
        // took place.
        campo("WORKFLOW").setAsInteger(0);
        campo("SITUACAO_COMPRA").setAsString(QStringLiteral("Pendente"));
        campo("ENVIADA").setAsInteger(0);
        Grava();
        Altera();
        B_FecharReabrir->setText(kFechar);
        // The flag is raised before HabilitaEdicao, which reads it to unlock the fields.
        permiteAlteracao = true;
        HabilitaEdicao();
        AtualizaCorSituacao();
    }
    gravaEAltera();
}

} // namespace kolva::purchasing
