/*
 * Runs the purchase-order list: it searches orders by company and period, supplies the defaults
 * and save rules of an order, and hands ticked orders to the sending dialog. The editor works
 * directly on this list's MainTable, so inserts and posts made there pass through the handlers
 * here. The company is taken from the current row of qryEmpresa, which the combo box only
 * positions. Ticks live in the cached records, and m_marcandoEmLote switches off their per-row
 * handling during mass marking. Construction builds datasets, then widgets, then the editor;
 * FormShow loads the companies before the first search.
 */
#include "purchasing/OrdemCompraDireta.h"

#include "core/Kolva.h"
#include "core/datamodule/GlobalLibrary.h"
#include "core/datamodule/GlobalLibraryLogin.h"
#include "framework/report/TF_Relatorio_Default5.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/EnvioCompraSql.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"
#include "purchasing/OrdemCompraDiretaEnviar.h"
#include "purchasing/OrdemCompraSql.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::purchasing {


namespace {

// One name for the tick field, shared by the grid column, its validation and the loops over ticked
// orders.
const QString kSelecionado = QStringLiteral("SELECIONADO");

// Gives a clear database error when there is no global library, instead of following a null
// pointer.
db::Session &sessao()
{
    if (!core::Global_Library)
        throw db::DbError(QStringLiteral("Conexão DBXConnection não criada"));
    return *core::Global_Library->DBXConnection.session();
}

// Shows the message and then aborts without a second one. As it does not return, callers can use
// it as a guard and go on without an else.
[[noreturn]] void recusa(const QString &texto)
{
    ui::showError(texto);
    throw rtl::SilentAbort();
}

// Both texts are shared by the check on a single tick and the check before sending.
const QString kSemPrevisao = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega da Ordem de Compra. Por favor verifique.");
const QString kSemItens = QStringLiteral(
    "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. Por favor verifique.");

// A null date and an invalid one both count as not filled in. MainTableBeforePost uses it for the
// issue date as well.
bool previsaoInformada(const db::Field &previsao)
{
    return !previsao.isNull() && previsao.asDateTime().isValid();
}

} // namespace

namespace {

// Whether a table of the purchase side has a row of that order (number and year).
bool temLinhaDaOrdem(db::Connection &connection, const QString &tabela, double numero, double ano)
{
    // A table name cannot be a bound parameter, so it is joined into the text and must come from a
    // fixed name in the code. Number and year are bound.
    db::Query q(connection);
    q.sql() << QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabela
            << QStringLiteral("WHERE NUMERO_ORDEM_COMPRA = :NUMERO AND ANO_ORDEM_COMPRA = :ANO");
    q.paramByName(QStringLiteral("NUMERO")).setAsFloat(numero);
    q.paramByName(QStringLiteral("ANO")).setAsFloat(ano);
    q.open();
    // COUNT returns one row even when nothing matches, so the field can be read without an empty
    // test.
    return q.fieldByName(QStringLiteral("N")).asInteger() > 0;
}

} // namespace

bool ExisteOrdemCompra(db::Connection &connection, double numero, double ano)
{
    return temLinhaDaOrdem(connection, QStringLiteral("KOLVA_MAT.ORDEM_COMPRA"), numero, ano);
}

// Opens the list without a login of its own. destroyGlobalLibrary is not set on this path, so the
// destructor does not end a login here.
TF_OrdemCompraDireta::TF_OrdemCompraDireta(QWidget *owner) : TF_OrdemCompraDireta(owner, nullptr) {}

TF_OrdemCompraDireta::TF_OrdemCompraDireta(QWidget *owner, const QString &AServerName, const QString &AUserName,
                                           const QString &APassword, const QString &ADefaultCompany)
    // The login is made before anything of the form: a failed connect
    // leaves neither a form nor a holder behind.
    : TF_OrdemCompraDireta(owner, std::make_unique<core::GlobalLibraryLogin>(AServerName, AUserName, APassword,
                                                                             ADefaultCompany))
{
    // Reached only once the common constructor has finished. From here on the destructor also
    // releases the login.
    destroyGlobalLibrary = true;
}

// Common part of both ways to open the list. The order matters: the connection is set before the
// datasets are prepared, the grid needs the data source, and FormCreate builds the editor on top
// of a finished list.
TF_OrdemCompraDireta::TF_OrdemCompraDireta(QWidget *owner, std::unique_ptr<core::GlobalLibraryLogin> login)
    : TCF_EntryGridXE(owner), m_login(std::move(login))
{
    if (m_login && core::Global_Library)
        setConnection(&core::Global_Library->DBXConnection);
    montaDataSets();
    montaTela();
    FormCreate();
}

// Takes things down from the outside in. The editor goes first because it uses this list's
// datasets, then the queries close while their connection still exists, and the grid is detached
// from its data source.
TF_OrdemCompraDireta::~TF_OrdemCompraDireta()
{
    delete F_OrdemCompraDiretaDetalhe;
    F_OrdemCompraDiretaDetalhe = nullptr;
    MainTable->close();
    qryEmpresa->close();
    m_parametros->close();
    cxGridPrincipalDBTV->setDataSource(nullptr, {});
    // Ends this list's login last: the queries above used its connection.
    if (destroyGlobalLibrary)
        m_login.reset();
}

// Prepares the queries without opening them; FormShow opens the companies and runs the first
// search.
void TF_OrdemCompraDireta::montaDataSets()
{
    MainTable->sql().setLines(sql::ordensCompra());
    // With cached updates, a posted record stays in memory until the updates are applied. This is
    // what lets a tick be posted without reaching the database.
    MainTable->setCachedUpdates(true);
    MainTable->setUpdateTableName(QStringLiteral("KOLVA_MAT.ORDEM_COMPRA"));
    MainTable->afterInsert = [this](db::DataSet &) { MainTableAfterInsert(); };
    MainTable->beforePost = [this](db::DataSet &) { MainTableBeforePost(); };

    qryEmpresa->sql().setLines(sql::empresas());

    // m_parametros owns the query and Q_Parametros is a plain pointer to it, which the editor
    // reads too. It must not be deleted through that pointer.
    m_parametros = std::make_unique<db::Query>();
    Q_Parametros = m_parametros.get();
    Q_Parametros->sql().setLines(sql::parametros());
    if (core::Global_Library)
        Q_Parametros->setConnection(core::Global_Library->DBXConnection);
}

void TF_OrdemCompraDireta::montaTela()
{
    setObjectName(QStringLiteral("F_OrdemCompraDireta"));
    setWindowTitle(QStringLiteral("Compra Direta"));
    resize(1100, 620);

    btnEnviarOrdemCompra = ui::makeSpeedButton(this, QStringLiteral("btnEnviarOrdemCompra"), QStringLiteral("En&viar O.C."),
                                               QStringLiteral("Enviar a(s) orden(s) de compra do processo selecionado"));
    addToolButton(btnEnviarOrdemCompra, btnImprime);

    auto *layout = new QVBoxLayout(clientArea());
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Empresa"), clientArea()));
    cmbEmpresa = new QComboBox(clientArea());
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setMinimumWidth(380);
    filtros->addWidget(cmbEmpresa);
    filtros->addSpacing(16);
    filtros->addWidget(new QLabel(QStringLiteral("Período"), clientArea()));
    edtDateInicial = new QDateEdit(clientArea());
    edtDateInicial->setObjectName(QStringLiteral("edtDateInicial"));
    edtDateFinal = new QDateEdit(clientArea());
    edtDateFinal->setObjectName(QStringLiteral("edtDateFinal"));
    for (QDateEdit *d : {edtDateInicial, edtDateFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    filtros->addWidget(edtDateInicial);
    filtros->addWidget(new QLabel(QStringLiteral("a"), clientArea()));
    filtros->addWidget(edtDateFinal);
    filtros->addStretch();
    b_SelecionarTodos = ui::makeSpeedButton(clientArea(), QStringLiteral("b_SelecionarTodos"),
                                            QStringLiteral("Selecionar Todos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = ui::makeSpeedButton(clientArea(), QStringLiteral("b_DesmarcarTodos"),
                                           QStringLiteral("Desmarcar Todos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = ui::makeSpeedButton(clientArea(), QStringLiteral("b_InverterSelecao"),
                                            QStringLiteral("Inverter Seleção"), QStringLiteral("Inverter Seleção"));
    filtros->addWidget(b_SelecionarTodos);
    filtros->addWidget(b_DesmarcarTodos);
    filtros->addWidget(b_InverterSelecao);
    layout->addLayout(filtros);

    cxGridPrincipalDBTV = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
    cxGridPrincipalDBTV->setObjectName(QStringLiteral("cxGridPrincipalDBTV"));
    layout->addWidget(cxGridPrincipalDBTV);
    using C = ui::GridColumn;
    // Builds a read-only column. Field names and formats are plain ASCII, but captions such as
    // "Número" carry accents and must be read as UTF-8.
    auto coluna = [](const char *campo, const char *titulo, const char *formato = "") {
        C c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.displayFormat = QString::fromLatin1(formato);
        c.readOnly = true;
        return c;
    };
    // The tick is built by hand because it must stay editable, unlike the columns made by the
    // helper. The double-click handler below expects it to remain column 0.
    C tick;
    tick.fieldName = kSelecionado;
    tick.caption = QStringLiteral(" ");
    tick.checkBox = true;
    C redespacho = coluna("REDESPACHO", "Redespacho");
    redespacho.checkBox = true;
    C frete = coluna("FRETE", "Frete", "###,###,##0.00");
    C total = coluna("VALOR_TOTAL", "Valor Total", "###,###,##0.00");
    frete.alignment = total.alignment = Qt::AlignRight | Qt::AlignVCenter;
    cxGridPrincipalDBTV->setDataSource(dsMainTable,
                                       {tick, coluna("ANO_ORDEM_COMPRA", "Ano"), coluna("NUMERO_ORDEM_COMPRA", "Número"),
                                        coluna("NUMERO_ORDEM", "Documento"), redespacho,
                                        coluna("DATA_EMISSAO", "Emissão"), coluna("USUARIO_CRIACAO", "Usuário"),
                                        coluna("SITUACAO_COMPRA", "Situação"),
                                        coluna("PREVISAO_ENTREGA", "Previsão Entrega"),
                                        coluna("LOCAL_ENTREGA", "Local Entrega"), frete, total});
    int i = 0;
    // One width for each of the 12 columns, in the order given above: 28 is the tick and 165 the
    // situation. A column added or moved there needs its width changed here.
    for (int largura : {28, 50, 60, 80, 85, 85, 80, 165, 110, 160, 80, 100})
        cxGridPrincipalDBTV->setColumnWidth(i++, largura);

    // Each handler runs inside the guard, because Qt does not support exceptions leaving a slot
    // and the handlers throw to refuse an operation.
    auto liga = [this](QToolButton *b, void (TF_OrdemCompraDireta::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, h] { ui::guard([&] { (this->*h)(); }); });
    };
    liga(btnNovo, &TF_OrdemCompraDireta::B_NovoClick);
    liga(btnAltera, &TF_OrdemCompraDireta::B_AlteraClick);
    liga(btnExclui, &TF_OrdemCompraDireta::B_ExcluiClick);
    liga(btnLocaliza, &TF_OrdemCompraDireta::B_LocalizaClick);
    liga(btnImprime, &TF_OrdemCompraDireta::B_PrintClick);
    liga(btnEnviarOrdemCompra, &TF_OrdemCompraDireta::btnEnviarOrdemCompraClick);
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { ui::guard([&] { SelecionaTodos(1); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { ui::guard([&] { SelecionaTodos(0); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { ui::guard([&] { InverterSelecao(); }); });
    // The menu entries click the buttons instead of calling the handlers, so an entry does nothing
    // while its button is disabled.
    connect(Novo1, &QAction::triggered, btnNovo, &QToolButton::click);
    connect(Altera1, &QAction::triggered, btnAltera, &QToolButton::click);
    connect(Exclui1, &QAction::triggered, btnExclui, &QToolButton::click);
    connect(Imprime1, &QAction::triggered, btnImprime, &QToolButton::click);
    // Column 0 is left out, so ticking a box twice in quick succession does not open the editor.
    connect(cxGridPrincipalDBTV, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() != 0 && btnAltera->isEnabled())
            btnAltera->click();
    });
    // Keeps the company dataset on the row chosen in the combo box, since the search and the
    // new-order defaults read the dataset. Changing the company does not search again by itself.
    // An empty combo box gives an invalid value and is ignored.
    connect(cmbEmpresa, &QComboBox::currentIndexChanged, this, [this](int) {
        ui::guard([&] {
            const QVariant codigo = cmbEmpresa->currentData();
            if (codigo.isValid() && qryEmpresa->active())
                qryEmpresa->locate(QStringLiteral("CODIGO_EMPRESA"), codigo);
        });
    });
}

// Creates the editor and sets the plain origin "C" with no sales order. A caller opening the list
// for a sales order must set origin, order and company after construction and before FormShow.
void TF_OrdemCompraDireta::FormCreate()
{
    TCF_EntryGridXE::FormCreate();
    F_OrdemCompraDiretaDetalhe = new TF_OrdemCompraDiretaDetalhe(this);
    OrigemOrdemCompra = QStringLiteral("C");
    IdOrdemVenda = 0;
    vCodEmpresa = 0;
}

bool TF_OrdemCompraDireta::possuiItens(double numeroOrdemCompra, double anoOrdemCompra)
{
    return temLinhaDaOrdem(*connection(), QStringLiteral("KOLVA_MAT.ITEM_COMPRA"), numeroOrdemCompra, anoOrdemCompra);
}

// Returns 0 when no company is loaded, so callers need no check of their own.
int TF_OrdemCompraDireta::empresaEscolhida() const
{
    if (!qryEmpresa->active() || qryEmpresa->isEmpty())
        return 0;
    return qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
}

// Selects the company in both places. The explicit locate is needed because the combo box sends no
// signal when its index does not change. A code missing from the combo box leaves its selection as
// it was.
void TF_OrdemCompraDireta::escolheEmpresa(int codigoEmpresa)
{
    const int i = cmbEmpresa->findData(codigoEmpresa);
    if (i >= 0)
        cmbEmpresa->setCurrentIndex(i);
    if (qryEmpresa->active())
        qryEmpresa->locate(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
}

// Signals are blocked because clearing and the first added item change the index. The combo
// handler would then locate in qryEmpresa and move the row this loop is walking over.
void TF_OrdemCompraDireta::preencheEmpresas()
{
    const QSignalBlocker bloqueio(cmbEmpresa);
    cmbEmpresa->clear();
    qryEmpresa->disableControls();
    for (qryEmpresa->first(); !qryEmpresa->eof(); qryEmpresa->next())
        cmbEmpresa->addItem(qryEmpresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                            qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
    // The combo box now stands on its first item, so the dataset returns to its first row to
    // match.
    qryEmpresa->first();
    qryEmpresa->enableControls();
}

// Sets the period and company, then searches. The search must come last because it reads all of
// them.
void TF_OrdemCompraDireta::FormShow()
{
    db::Session &s = sessao();
    // The dates come from the server, not from the workstation clock. The period starts 30 days
    // back: on 31/03 it runs from 01/03 to 31/03.
    const QDate hoje = core::BuscaDataHoraServidor(s).date();
    edtDateFinal->setDate(hoje);
    edtDateInicial->setDate(hoje.addDays(-30));

    qryEmpresa->close();
    qryEmpresa->open();
    preencheEmpresas();
    int empresa = core::BuscaEmpresaAtual(s).toInt();
    // The caller's company wins over the user's current one only when the list was opened for a
    // sales order.
    if (vCodEmpresa > 0 && OrigemOrdemCompra == QLatin1String("O"))
        empresa = vCodEmpresa;
    escolheEmpresa(empresa);
    B_LocalizaClick();
}

// Reruns the order query from the filters on screen. The query is closed first so the new
// parameters take effect on opening.
void TF_OrdemCompraDireta::B_LocalizaClick()
{
    clearActiveControl();
    MainTable->close();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(empresaEscolhida());
    MainTable->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(edtDateInicial->date());
    // The upper limit is the day after the final date. A final date of 31/03 passes 01/04, so an
    // order dated 31/03 at 17:00 still lies before the limit.
    MainTable->paramByName(QStringLiteral("DIA_APOS_FINAL")).setAsDate(edtDateFinal->date().addDays(1));
    MainTable->paramByName(QStringLiteral("ORIGEM")).setAsString(OrigemOrdemCompra);
    MainTable->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(IdOrdemVenda);
    MainTable->open();
}

// Sets up keys, column flags and formats on the opened orders and attaches the tick's handlers:
// onValidate may refuse the change, onChange posts it.
void TF_OrdemCompraDireta::MainTableAfterOpen()
{
    TCF_EntryGridXE::MainTableAfterOpen();
    SetFlagKey(*MainTable, {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("NUMERO_ORDEM_COMPRA")});
    SetFlagField(*MainTable, sql::colunasSomenteLeitura(), SemFlags);
    for (const char *campo : {"FRETE", "VALOR_TOTAL", "ACRESCIMOS", "DESCONTO", "DESCONTO2"})
        MainTable->fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    MainTable->fieldByName(kSelecionado).onValidate = [this](db::Field &f) { validaMarcacao(f); };
    // Two cases must not post here. During mass marking, marcaEmLote posts the row itself. While a
    // new order is being filled in, setting SELECIONADO to 0 would otherwise post a half-finished
    // record.
    MainTable->fieldByName(kSelecionado).onChange = [this](db::Field &) {
        // The tick is posted at once (to the cache; it is never written).
        if (!m_marcandoEmLote && MainTable->state() == db::DataSetState::Edit)
            MainTable->post();
    };
}

// Draws the next number and pairs it with the server's current year. It writes all four number
// fields together so they cannot disagree, both for a new order and when a taken number is
// replaced.
void TF_OrdemCompraDireta::defineNumero()
{
    db::Session &s = sessao();
    const double numero = core::ProximoSequencial(s, QStringLiteral("KOLVA_MAT.SQ_NUMERO_ORDEM_COMPRA"));
    const int ano = core::BuscaDataHoraServidor(s).date().year();
    MainTable->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_COMPRA")).setAsFloat(numero);
    MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(numero);
    MainTable->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsInteger(ano);
    // The number goes through an integer because a double would switch to exponent form: 1234567
    // would read 1.23457e+06. Year 2024 and number 1523 give "2024/1523".
    MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM"))
        .setAsString(QString::number(ano) + u'/' + QString::number(qint64(numero)));
}

// Fills in the defaults of a new order, including one started from the editor. Company, category
// and delivery place are set only when found; otherwise their fields stay empty for the user.
void TF_OrdemCompraDireta::MainTableAfterInsert()
{
    db::Session &s = sessao();
    auto campo = [this](const char *nome) -> db::Field & { return MainTable->fieldByName(QString::fromLatin1(nome)); };
    campo("SELECIONADO").setAsInteger(0);
    defineNumero();
    campo("DIRETA").setAsInteger(1);
    campo("WORKFLOW").setAsInteger(0);
    campo("ENVIADA").setAsInteger(0);
    campo("TIPO_ACRESCIMO").setAsString(QStringLiteral("P"));
    campo("TIPO_DESCONTO").setAsString(QStringLiteral("P"));
    campo("TIPO_FRETE").setAsString(QStringLiteral("C"));
    if (qryEmpresa->active() && !qryEmpresa->isEmpty())
        campo("CODIGO_INDICE").setValue(qryEmpresa->fieldByName(QStringLiteral("CODIGO_INDICE")).value());
    campo("SITUACAO_COMPRA").setAsString(QStringLiteral("Pendente"));
    campo("USUARIO_CRIACAO").setAsString(core::BuscaUsuarioBanco(s));
    // Read once so that both dates come from the same moment. The issue date keeps only the day.
    const QDateTime agora = core::BuscaDataHoraServidor(s);
    campo("DATA_CRIACAO").setAsDateTime(agora);
    campo("DATA_EMISSAO").setAsDate(agora.date());
    if (qryEmpresa->active() && !qryEmpresa->isEmpty()) {
        campo("CODIGO_EMPRESA").setValue(qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        campo("DESCRICAO_EMPRESA").setValue(qryEmpresa->fieldByName(QStringLiteral("DESCRICAO_EMPRESA")).value());
    }
    for (const char *nome : {"ACRESCIMOS", "DESCONTO", "DESCONTO2", "IPI", "FRETE"})
        campo(nome).setAsFloat(0);
    campo("ORIGEM").setAsString(OrigemOrdemCompra);
    // Only an order opened from a sales order is linked to one; otherwise ID_ORDEM_VENDA is not
    // set.
    if (OrigemOrdemCompra == QLatin1String("O")) {
        campo("ID_ORDEM_VENDA").setAsFloat(IdOrdemVenda);
        campo("ORIGEM_DESCRICAO").setAsString(QStringLiteral("Ordem Venda"));
    } else {
        campo("ORIGEM_DESCRICAO").setAsString(QStringLiteral("Cadastro"));
    }
    // Proposes category 2 if it exists. If it does not, the category stays empty and
    // MainTableBeforePost refuses the order until one is chosen.
    if (auto categoria = core::BuscaRegistro(s, QStringLiteral("KOLVA_MAT.CATEGORIA_COMPRA_DIRETA"),
                                             QStringLiteral("CODIGO, DESCRICAO, APLICACAO, SOLICITA_JUSTIFICATIVA"),
                                             QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA"), QString(), 2)) {
        campo("ID_CATEGORIA_COMPRA_DIRETA").setAsInteger(2);
        campo("CODIGO_CATEGORIA").setAsString(categoria->byName(QStringLiteral("CODIGO")).asString());
        campo("DESCRICAO_CATEGORIA").setAsString(categoria->byName(QStringLiteral("DESCRICAO")).asString());
    }
    // Proposes the delivery place marked as default. Unlike the category, a missing place does not
    // stop the order from being saved.
    if (auto local = core::BuscaRegistro(s, QStringLiteral("KOLVA_MAT.LOCAL_ENTREGA"),
                                         QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL"),
                                         QStringLiteral("LOCAL_DEFAULT"), QString(), 1)) {
        campo("SEQUENCIAL_LOCAL_ENTREGA").setAsString(local->byName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asString());
        campo("LOCAL_ENTREGA").setAsString(local->byName(QStringLiteral("DESCRICAO_LOCAL")).asString());
    }
    campo("REDESPACHO").setAsInteger(0);
    // Values set in code cause no focus change, so the edit's exit handler is called by hand. The
    // editor may not exist, hence the test.
    if (F_OrdemCompraDiretaDetalhe)
        F_OrdemCompraDiretaDetalhe->edtMoedaExit();
}

// Save rules of an order: settles its number, then checks category, dates and delivery place, and
// works out the delivery term. A tick is posted through here as well, so it meets the same rules.
// A refusal throws and the record is not posted.
void TF_OrdemCompraDireta::MainTableBeforePost()
{
    db::Session &s = sessao();
    auto campo = [this](const char *nome) -> db::Field & { return MainTable->fieldByName(QString::fromLatin1(nome)); };
    // Only a new record is tested. A stored order would find itself in the table and be given a
    // new number.
    if (MainTable->state() == db::DataSetState::Insert) {
        // A number already taken (typed elsewhere, or the sequence behind
        // the table) is skipped.
        while (ExisteOrdemCompra(*connection(), campo("NUMERO_ORDEM_COMPRA").asFloat(), campo("ANO_ORDEM_COMPRA").asFloat()))
            defineNumero();
    }
    // The rules below apply only to orders whose WORKFLOW is 0; the others are posted as they are.
    if (campo("WORKFLOW").asInteger() != 0)
        return;
    if (campo("ID_CATEGORIA_COMPRA_DIRETA").isNull())
        recusa(QStringLiteral("ATENÇÃO! É obrigatório informar a Categoria da Compra Direta. Por favor verifique."));
    if (!previsaoInformada(campo("DATA_EMISSAO")))
        recusa(QStringLiteral("ATENÇÃO! Data de Emissão precisa estar preenchida. Por favor verifique."));
    if (previsaoInformada(campo("PREVISAO_ENTREGA"))) {
        // Only the days are compared, so a delivery forecast on the day of issue is accepted
        // whatever its time.
        const QDate emissao = campo("DATA_EMISSAO").asDateTime().date();
        const QDateTime previsao = campo("PREVISAO_ENTREGA").asDateTime();
        if (emissao > previsao.date())
            recusa(QStringLiteral("ATENÇÃO! Data de Previsão de Entrega precisa ser maior ou igual a Data de Emissão. "
                                  "Por favor verifique."));
        // Whole days between the server time and the forecast, without sign and rounded down. From
        // 10/05 15:00 to 13/05 00:00 there are 205200 seconds, and dividing by 86400 gives 2.
        const qint64 segundos = qAbs(core::BuscaDataHoraServidor(s).secsTo(previsao));
        campo("PRAZO_ENTREGA").setAsInteger(int(segundos / 86400));
    }
    // An empty place or 0 is accepted; a code that is filled in must exist in the table.
    const db::Field &local = campo("SEQUENCIAL_LOCAL_ENTREGA");
    if (!local.isNull() && local.asFloat() > 0
        && !core::BuscaRegistro(s, QStringLiteral("KOLVA_MAT.LOCAL_ENTREGA"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
                                QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), QString(), local.asFloat())) {
        // Does not use recusa because the description has to be cleared between the message and
        // the abort.
        ui::showError(QStringLiteral("ATENÇÃO! Local de Entrega não localizado. Por favor verifique."));
        campo("LOCAL_ENTREGA").clear();
        throw rtl::SilentAbort();
    }
}

// Silent counterpart of validaMarcacao for the current row, used in mass marking, where a message
// per row would be a nuisance. A change to one set of conditions belongs in the other too. The
// database query for items comes last, so rows ruled out earlier do not cost one.
bool TF_OrdemCompraDireta::elegivelParaEnvio()
{
    const QString situacao = MainTable->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    if (situacao == QLatin1String("Pendente") || situacao == QStringLiteral("Liberado Aprovação")
        || situacao == QLatin1String("Reprovado"))
        return false;
    if (!previsaoInformada(MainTable->fieldByName(QStringLiteral("PREVISAO_ENTREGA"))))
        return false;
    return possuiItens(MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat(),
                       MainTable->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat());
}

// Checks a single tick made by the user. Mass marking skips it because marcaEmLote has already
// asked elegivelParaEnvio.
void TF_OrdemCompraDireta::validaMarcacao(db::Field &field)
{
    if (m_marcandoEmLote || field.asInteger() != 1)
        return; // only ticking is checked
    // Every check runs; the last failing one gives the message.
    QString erro;
    // A pending order with neither forecast nor items fails all three checks, and the user reads
    // the message about the items.
    const QString situacao = MainTable->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    if (situacao == QLatin1String("Pendente") || situacao == QStringLiteral("Liberado Aprovação")
        || situacao == QLatin1String("Reprovado"))
        erro = QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação ")
               + situacao + QStringLiteral(". Por favor verifique!");
    if (!previsaoInformada(MainTable->fieldByName(QStringLiteral("PREVISAO_ENTREGA"))))
        erro = kSemPrevisao;
    if (!possuiItens(MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat(),
                     MainTable->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat()))
        erro = kSemItens;
    if (!erro.isEmpty())
        recusa(erro); // the box stays unticked
}

// Takes 1 to tick and 0 to untick; either way only rows fit for sending are changed.
void TF_OrdemCompraDireta::SelecionaTodos(int selecao)
{
    marcaEmLote([selecao](int) { return selecao; });
}

// Whatever is not exactly 1 counts as unticked and becomes 1.
void TF_OrdemCompraDireta::InverterSelecao()
{
    marcaEmLote([](int marcado) { return marcado == 1 ? 0 : 1; });
}

// Walks through the whole list and gives each eligible row the mark that novaMarca returns for its
// current one. The user's row and the grid's display are restored at the end.
void TF_OrdemCompraDireta::marcaEmLote(const std::function<int(int)> &novaMarca)
{
    if (!MainTable->active())
        return;
    const int atual = MainTable->recNo();
    MainTable->disableControls();
    // Turns off the tick's validation and its automatic post, which would otherwise end the edit
    // before the loop's own post.
    m_marcandoEmLote = true;
    // Restores the state even when a post throws. The row is put back before the controls are
    // enabled, so the grid does not show the walk through the records.
    struct Volta {
        TF_OrdemCompraDireta &f;
        int atual;
        ~Volta()
        {
            f.m_marcandoEmLote = false;
            f.MainTable->setRecNo(atual);
            f.MainTable->enableControls();
        }
    } volta{*this, atual};
    for (MainTable->first(); !MainTable->eof(); MainTable->next()) {
        const int marcado = MainTable->fieldByName(kSelecionado).asInteger();
        const int nova = novaMarca(marcado);
        // The comparison comes first, so rows that already have the right mark cost no query for
        // their items.
        if (nova == marcado || !elegivelParaEnvio())
            continue;
        // Each post runs MainTableBeforePost. If it refuses a row, the loop ends there and the
        // rows already changed keep their new mark.
        MainTable->edit();
        MainTable->fieldByName(kSelecionado).setAsInteger(nova);
        MainTable->post();
    }
}

// Makes sure something is ticked, writes the ticked orders to the pair lists in the database and
// opens the sending dialog, which works from those lists.
void TF_OrdemCompraDireta::btnEnviarOrdemCompraClick()
{
    bool algum = false;
    if (MainTable->active()) {
        const int atual = MainTable->recNo();
        MainTable->disableControls();
        // Stops at the first ticked row, as one is enough.
        for (MainTable->first(); !MainTable->eof() && !algum; MainTable->next())
            algum = MainTable->fieldByName(kSelecionado).asInteger() == 1;
        // Back to the user's row, which the two checks after this read.
        MainTable->setRecNo(atual);
        MainTable->enableControls();
    }
    if (!algum)
        recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É obrigatório é necessário Selecionar uma Ordem de Compra. "
                              "Por favor verifique."));
    if (!previsaoInformada(MainTable->fieldByName(QStringLiteral("PREVISAO_ENTREGA"))))
        recusa(kSemPrevisao);
    if (!possuiItens(MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat(),
                     MainTable->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat()))
        recusa(kSemItens);

    // Hand the ticked orders over as (year, number) pairs in list 20 (its
    // numbers, with the years beside them) and their years in list 21.
    db::Session &s = sessao();
    // Both lists are emptied first; otherwise orders from an earlier sending would be included
    // again.
    core::ApagaClausulaIn(s, 20);
    core::ApagaClausulaIn(s, 21);
    const int atual = MainTable->recNo();
    MainTable->disableControls();
    try {
        for (MainTable->first(); !MainTable->eof(); MainTable->next()) {
            if (MainTable->fieldByName(kSelecionado).asInteger() != 1)
                continue;
            const int ano = MainTable->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asInteger();
            // Year and number are stored in the same row, so 2023/15 and 2024/20 cannot match
            // 2023/20.
            sql::insereParOrdem(s, 20, ano, MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
            // Runs once per ticked order, so two orders of 2024 hand over that year twice.
            core::InsereClausulaIn(s, 21, double(ano));
        }
    } catch (...) {
        // Puts the list back before passing the error on; a grid left with disabled controls would
        // stop following the data.
        MainTable->setRecNo(atual);
        MainTable->enableControls();
        throw;
    }
    MainTable->setRecNo(atual);
    MainTable->enableControls();
    // The lists must be complete before the suppliers are opened. The dialog is a local object,
    // which works because showModal returns only after it is closed.
    TF_OrdemCompraDiretaEnviar envio(this);
    envio.abreFornecedores();
    envio.showModal();
}

// The editor receives MainTable itself, so the new record gets its defaults from
// MainTableAfterInsert.
void TF_OrdemCompraDireta::B_NovoClick()
{
    F_OrdemCompraDiretaDetalhe->NovoRegistro(*MainTable);
}

void TF_OrdemCompraDireta::B_AlteraClick()
{
    F_OrdemCompraDiretaDetalhe->AlteraRegistro(*MainTable);
}

void TF_OrdemCompraDireta::B_ExcluiClick()
{
    F_OrdemCompraDiretaDetalhe->ExcluiRegistro(*MainTable, true, 0);
    // A deletion can leave the list empty, so the buttons are brought up to date.
    Ativa_Desativa_Botoes();
}

// Builds the listing from the grid, not from a query of its own, so a change to the grid's columns
// can affect the printout. The same title goes to the heading and to the report.
void TF_OrdemCompraDireta::B_PrintClick()
{
    framework::TF_Listagem5 listagem;
    listagem.CriaRelatorio(cxGridPrincipalDBTV);
    const QString titulo = QStringLiteral("Listagem ") + windowTitle();
    listagem.QRLabel1->setCaption(titulo);
    listagem.QuickRep1().setTitle(titulo);
    listagem.Preview();
}

} // namespace kolva::purchasing
