/*
 * Builds and drives two list-screen bases that share the helpers of the anonymous namespace. Each
 * constructor wires the dataset events, a tool bar and a context menu; showing the form then reads
 * the user's rights into flags before rows are fetched. Open, post and delete events recompute the
 * buttons from those flags and the presence of a row. A failure while showing leaves the exit
 * button usable and queues the form's closing. In TF_EntryGrid5 the filter criteria travel between
 * an in-memory table and the dialog, and a title click reorders the query.
 */
#include "framework/lists/EntryGrid.h"

#include "core/datamodule/GlobalLibrary.h"
#include "framework/OrdenaTitulo.h"
#include "framework/filter/FiltroGlobal2.h"
#include "framework/report/TF_Relatorio_Default5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/WorkspaceContext.h"
#include "platform/rtl/LangDispatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyNavigator.h"

#include <QAction>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>

#include <array>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace kolva::framework {

namespace {

bool temRegistro(const db::DataSet *t)
{
    // The order of the tests matters: a null or closed dataset counts as "no row" before isEmpty()
    // is asked.
    return t && t->active() && !t->isEmpty();
}

// The tool bar of both list bases, in its order; each base names the buttons
// its own way. The search button ("&Pesquisa") stays hidden on both.
struct BotaoBarra {
    const char *texto;
    const char *dica;
};
constexpr BotaoBarra kBarraLista[] = {
    {"&Novo", "Cria um novo registro"},      {"&Altera", "Altera o registro corrente"},
    {"&Exclui", "Exclui o registro corrente"}, {"&Localiza", "Localiza um registro"},
    {"&Pesquisa", ""},                       {"&Filtro", "Filtra os dados"},
    {"&Imprime", "Imprime relatório de conferência"}, {"&Sair", "Fechar a janela"}};
// Also the size of the array each constructor passes. An initialiser with too few entries still
// compiles and leaves a null botao, which the loop below would dereference, so a row added to the
// table needs an entry in both constructors.
constexpr int kBotoesBarra = int(std::size(kBarraLista));

// A button of the bar: where the form keeps it, and its object name.
struct LugarBotao {
    // Address of the form's own pointer member, so that the helper can fill it in.
    QToolButton **botao;
    const char *nome;
};

// The bar's buttons (in the bar's order) made, kept where the form keeps
// them and handed to `adiciona`, which puts each on the form's tool bar.
void montaBarraLista(QWidget *form, const std::array<LugarBotao, kBotoesBarra> &lugares,
                     const std::function<void(QToolButton *)> &adiciona)
{
    // The index pairs a label with its place, so both lists must keep the same order. Index 4,
    // hidden after the loop, is the "&Pesquisa" row; moving that row means changing the index too.
    for (int i = 0; i < kBotoesBarra; ++i) {
        const LugarBotao &l = lugares[size_t(i)];
        *l.botao = ui::makeSpeedButton(form, QString::fromLatin1(l.nome), QString::fromUtf8(kBarraLista[i].texto),
                                       QString::fromUtf8(kBarraLista[i].dica));
        // The form's member is already set here, so the callback may use it.
        adiciona(*l.botao);
    }
    (*lugares[4].botao)->hide();
}

// A pop-up item; and the four both list bases share, with their shortcuts.
QAction *itemMenu(QMenu *menu, const char *nome, const char *texto, const QKeySequence &tecla)
{
    return ui::makeMenuItem(menu, QString::fromLatin1(nome), QString::fromUtf8(texto), tecla);
}
QAction *itemNovo(QMenu *menu) { return itemMenu(menu, "Novo1", "&Novo", QKeySequence(Qt::Key_Insert)); }
QAction *itemAltera(QMenu *menu) { return itemMenu(menu, "Altera1", "&Altera", QKeySequence(Qt::ALT | Qt::Key_Return)); }
QAction *itemExclui(QMenu *menu) { return itemMenu(menu, "Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)); }
QAction *itemImprime(QMenu *menu) { return itemMenu(menu, "Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P)); }

// The buttons (and their menu items) that follow the rights and the
// presence of a current row, on both lines.
struct BotoesLista {
    // Filled by position: four buttons, then their four items in the same order. Two swapped
    // entries of one type would compile and drive the wrong control.
    QToolButton *novo, *altera, *exclui, *imprime;
    QAction *novo1, *altera1, *exclui1, *imprime1;
};

// New follows the insert right; with a current row Change and Print are
// enabled and Delete follows the delete right; without one the three are
// disabled. A hidden button keeps its state, except that Delete is always
// disabled without the right. The menu items take their buttons' state.
void ativaBotoes(const BotoesLista &b, bool semInsercao, bool semExclusao, bool temLinha)
{
    // Set whatever the row state and even when the button is hidden, so an empty list still offers
    // New to a user with the insert right.
    b.novo->setEnabled(!semInsercao);
    if (temLinha) {
        // isHidden() is true for a button hidden explicitly, whereas isVisible() would also be
        // false while the form itself is not on screen yet. That lets the rule work before the
        // form shows.
        if (!b.altera->isHidden())
            b.altera->setEnabled(true);
        if (!b.imprime->isHidden())
            b.imprime->setEnabled(true);
        // The missing right is tested before the hidden state. With a row and semExclusao true,
        // Change and Print come out enabled and Delete disabled.
        if (semExclusao)
            b.exclui->setEnabled(false);
        else if (!b.exclui->isHidden())
            b.exclui->setEnabled(true);
    } else {
        for (QToolButton *x : {b.altera, b.exclui, b.imprime})
            if (!x->isHidden())
                x->setEnabled(false);
    }
    // Must come last, since each item reads the state just given to its button. isEnabled() is
    // also false while a parent widget is disabled, and the item then follows that.
    b.novo1->setEnabled(b.novo->isEnabled());
    b.altera1->setEnabled(b.altera->isEnabled());
    b.exclui1->setEnabled(b.exclui->isEnabled());
    b.imprime1->setEnabled(b.imprime->isEnabled());
}

// Empties the target and appends every row of the source, fields copied by
// position.
void copiaCriterios(db::DataSet &origem, db::DataSet &destino)
{
    if (!origem.active())
        origem.open();
    // Ends an edit still in progress in the source before the rows are walked, so that the row
    // being typed is copied with its latest values.
    origem.post();
    // Closing and reopening is what empties the target; no row is deleted one by one.
    destino.close();
    destino.open();
    // The narrower table sets the limit: with 5 fields against 4, the fifth is not copied. Names
    // are not compared, so both tables must declare their columns in the same order.
    const int campos = std::min(origem.fieldCount(), destino.fieldCount());
    // The walk moves the source's cursor and leaves it at the end.
    for (origem.first(); !origem.eof(); origem.next()) {
        destino.append();
        for (int i = 0; i < campos; ++i)
            destino.field(i).setValue(origem.field(i).value());
        destino.post();
    }
}

// A list whose show failed (its rights could not be read, say): nothing but
// "Sair" stays usable and the form closes as soon as its event loop runs.
void recusaAbertura(ui::Form *form, std::initializer_list<QToolButton *> botoes,
                    std::initializer_list<QAction *> itens)
{
    for (QToolButton *b : botoes)
        b->setEnabled(false);
    for (QAction *a : itens)
        a->setEnabled(false);
    // Queued, because this runs while the form is still being shown. With the form as context
    // object, Qt drops the call if the form is destroyed first.
    QMetaObject::invokeMethod(
        form,
        [form] {
            // A form that has already been closed or hidden in the meantime keeps its result.
            if (form->isVisible())
                form->setModalResult(ui::Result::Cancel);
        },
        Qt::QueuedConnection);
}

void conectaBotao(QObject *ctx, QToolButton *b, std::function<void()> handler)
{
    // The handler is moved into the connection, so it outlives this call; the connection ends when
    // ctx is destroyed.
    QObject::connect(b, &QToolButton::clicked, ctx, [handler = std::move(handler)] { ui::guard(handler); });
}

// A menu item that clicks its button.
void clicaBotao(QObject *ctx, QAction *item, QToolButton *b)
{
    // click() does nothing on a disabled button, so the item cannot get past the button's state,
    // and both go through the same guarded handler.
    QObject::connect(item, &QAction::triggered, ctx, [b] { b->click(); });
}

} // namespace

// ---- TF_EntryGrid5 ------------------------------------------------------------

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent) : TF_Global_Form5(parent)
{
    // m_main owns the query and MainTable is only a plain pointer to it. Both MainTable and
    // DS_MainTable must be set before montaLista(), which uses MainTable at once.
    m_main = std::make_unique<db::Query>();
    MainTable = m_main.get();
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    DS_MainTable = new db::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    montaLista();
}

TF_EntryGrid5::TF_EntryGrid5(std::shared_ptr<db::WorkspaceContext> contexto, QWidget *parent)
    : TF_Global_Form5(parent), m_contextoDaLista(std::move(contexto))
{
    // Tests the member because the parameter has been moved from.
    if (!m_contextoDaLista)
        throw std::invalid_argument("TF_EntryGrid5: contexto nulo");
    // The query and its source belong to the context; the shared pointer held by the list keeps
    // these two addresses valid. m_main stays null, which the destructor uses to tell the two
    // cases apart.
    MainTable = &m_contextoDaLista->query(QStringLiteral("MainTable"));
    DS_MainTable = &m_contextoDaLista->source(QStringLiteral("MainTable"));
    montaLista();
}

void TF_EntryGrid5::montaLista()
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    m_upd = std::make_unique<db::UpdateSql>();
    UPD_MainTable = m_upd.get();
    MainTable->setUpdateObject(UPD_MainTable);
    MainTable->setCachedUpdates(true);
    // The callbacks hold a plain pointer to this form, so the destructor has to clear them. They
    // call virtual methods, so a descendant's override runs when the event fires.
    MainTable->afterOpen = [this](db::DataSet &) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](db::DataSet &) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](db::DataSet &) { MainTableAfterDelete(); };

    m_criterios = std::make_unique<db::MemTable>();
    Q_Criterio_Filtro2 = m_criterios.get();
    // The order of these fields is a contract with the dialog's table, because copiaCriterios
    // matches them by position. Two characters are enough for the connectors "E" and "OU".
    Q_Criterio_Filtro2->addField(QStringLiteral("CONECTOR"), db::FieldType::String, 2);
    Q_Criterio_Filtro2->addField(QStringLiteral("CAMPO"), db::FieldType::String, 30);
    Q_Criterio_Filtro2->addField(QStringLiteral("OPERADOR"), db::FieldType::String, 15);
    Q_Criterio_Filtro2->addField(QStringLiteral("VALOR1"), db::FieldType::String, 40);
    Q_Criterio_Filtro2->addField(QStringLiteral("VALOR2"), db::FieldType::String, 40);

    // The button pointers have no value before this call, so the connections below must come after
    // it.
    montaBarraLista(this,
                    {{{&B_Novo, "B_Novo"},
                      {&B_Altera, "B_Altera"},
                      {&B_Exclui, "B_Exclui"},
                      {&B_Localiza, "B_Localiza"},
                      {&B_Pesquisa_Principal, "B_Pesquisa_Principal"},
                      {&B_Filtro, "B_Filtro"},
                      {&B_Print, "B_Print"},
                      {&B_Sair, "B_Sair"}}},
                    [this](QToolButton *b) { addToolButton(b); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = itemNovo(PopupMenu1);
    Altera1 = itemAltera(PopupMenu1);
    Exclui1 = itemExclui(PopupMenu1);
    Filtro1 = itemMenu(PopupMenu1, "Filtro1", "&Filtro", QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = itemImprime(PopupMenu1);
    Sair1 = itemMenu(PopupMenu1, "Sair1", "&Sair", QKeySequence(Qt::ALT | Qt::Key_F4));

    // The lambdas call the virtual handlers, so descendants change a button's action by
    // overriding, without reconnecting. B_Pesquisa_Principal stays hidden and gets no handler.
    conectaBotao(this, B_Novo, [this] { B_NovoClick(); });
    conectaBotao(this, B_Altera, [this] { B_AlteraClick(); });
    conectaBotao(this, B_Exclui, [this] { B_ExcluiClick(); });
    conectaBotao(this, B_Localiza, [this] { B_LocalizaClick(); });
    conectaBotao(this, B_Filtro, [this] { B_FiltroClick(); });
    conectaBotao(this, B_Print, [this] { B_PrintClick(); });
    conectaBotao(this, B_Sair, [this] { B_SairClick(); });
    clicaBotao(this, Novo1, B_Novo);
    clicaBotao(this, Altera1, B_Altera);
    clicaBotao(this, Exclui1, B_Exclui);
    clicaBotao(this, Filtro1, B_Filtro);
    clicaBotao(this, Imprime1, B_Print);
    clicaBotao(this, Sair1, B_Sair);

    auto *navigator = new ui::KeyNavigator(this, ui::NavigationRules::singleForm());
    for (QAction *a : {Novo1, Altera1, Exclui1, Filtro1, Imprime1, Sair1})
        navigator->bindShortcut(a);
}

// The callbacks go first so that closing the query cannot call back into a form being torn down.
// With a context, the same query may live on after this form, and a callback left in place would
// point to a dead object.
TF_EntryGrid5::~TF_EntryGrid5()
{
    // FormDestroy: the query closes before the controls that show it go.
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
    // With a context this closes the shared query, so other screens using it see it closed as
    // well.
    MainTable->close();
    // The update object goes with the list; a context's query outlives it.
    MainTable->setUpdateObject(nullptr);
    // The data source is a child of the form and is deleted by the QObject base, after m_main has
    // already freed the query. Detaching it here keeps it from holding a dead dataset. A context's
    // source is left attached.
    if (m_main)
        DS_MainTable->setDataSet(nullptr);
}

QString TF_EntryGrid5::textoListagem() const
{
    int idioma = 1;
    // Without a dispatcher the language stays 1; any number other than 2 or 3 gives the default
    // text.
    if (auto *d = rtl::LangDispatcher::find(QStringLiteral("siLangDispatcher_Main")))
        idioma = d->activeLanguage();
    switch (idioma) {
    case 2: return QStringLiteral("Listado");
    case 3: return QStringLiteral("Report");
    default: return QStringLiteral("Listagem ");
    }
}

void TF_EntryGrid5::onShow()
{
    TF_Global_Form5::onShow();
    try {
        // FormShow() is virtual, so an error in a descendant's override is also caught here and
        // refuses the list.
        FormShow();
    } catch (...) {
        // Without the rights (or its rows) the list is not to be used.
        recusaAbertura(this, {B_Novo, B_Altera, B_Exclui, B_Localiza, B_Filtro, B_Print},
                       {Novo1, Altera1, Exclui1, Filtro1, Imprime1});
        // Thrown again so that the caller still learns why the list was refused.
        throw;
    }
}

bool TF_EntryGrid5::onClose()
{
    FormClose();
    return true;
}

void TF_EntryGrid5::FormShow()
{
    // Reopening drops the old criteria, so they are remembered only for one showing of the form.
    Q_Criterio_Filtro2->close();
    Q_Criterio_Filtro2->open();
    ui::Application::processMessages();
    // The rights must be stored before MainTable opens: opening fires MainTableAfterOpen(), which
    // sets the buttons from these flags.
    const Direitos d = LeDireitosDataBase();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
    MainTable->open();
    // Repeated so that the buttons are right without relying on open() to raise its event.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // NO_Update is not part of the button rule; this class only exposes it through noUpdate().
    ativaBotoes({B_Novo, B_Altera, B_Exclui, B_Print, Novo1, Altera1, Exclui1, Imprime1}, NO_Insert, NO_Delete,
                temRegistro(MainTable));
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_LocalizaClick()
{
    clearActiveControl();
}

void TF_EntryGrid5::B_FiltroClick()
{
    auto dialogo = std::make_unique<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = dialogo.get();
    // Resets the pointer on every way out, exceptions included. Declared after dialogo, it is
    // destroyed before it, so filtroAtual() never returns a freed dialog.
    struct Libera {
        TF_FiltroGlobal2 *&ref;
        ~Libera() { ref = nullptr; }
    } libera{F_FiltroGlobal2};
    // The dialog starts from the criteria used last; they must be copied in before Filtro() runs.
    copiaCriterios(*Q_Criterio_Filtro2, dialogo->Q_Criterio);
    dialogo->Filtro(*MainTable);
    // Criteria are taken back only when the dialog was confirmed, so cancelling keeps the previous
    // ones.
    if (dialogo->OK)
        copiaCriterios(dialogo->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick()
{
    // Grid wins over cxGridTV, and that over cxGridBandTV; with none set, printing quietly does
    // nothing.
    ui::DbGrid *grade = Grid ? Grid : cxGridTV ? cxGridTV : cxGridBandTV;
    if (!grade)
        return;
    ImprimeListagem(*grade, textoListagem() + windowTitle());
}

void TF_EntryGrid5::ImprimeListagem(ui::DbGrid &grade, const QString &titulo)
{
    // The report lives on the stack and is destroyed as soon as Preview() returns.
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grade);
    listagem.QRLabel1->setCaption(titulo);
    listagem.QuickRep1().setTitle(titulo);
    listagem.Preview();
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::CliqueTitulo(ui::DbGrid *grid, int column)
{
    // A grid without a query, or a column without a field, makes the click a no-op.
    db::Query *query = queryDaGrade(grid);
    const QString campo = campoDaColuna(grid, column);
    if (!query || campo.isEmpty())
        return;
    OrdenaPorCampo(*query, campo, MarcadorWhere::Ausente);
}

void TF_EntryGrid5::CliqueTituloCxGrid(ui::DbGrid *pGrid, int column)
{
    db::Query *query = queryDaGrade(pGrid);
    const QString campo = campoDaColuna(pGrid, column);
    if (!query || campo.isEmpty())
        return;
    QHeaderView *titulo = pGrid->horizontalHeader();
    // The header's sort indicator is the only memory of the direction. All three tests must hold
    // for a descending order: the first click on column 2 gives ASC, the second DESC, the third
    // ASC, and a click on column 3 then starts at ASC.
    const bool ascendente = titulo->isSortIndicatorShown() && titulo->sortIndicatorSection() == column
                            && titulo->sortIndicatorOrder() == Qt::AscendingOrder;
    OrdenaPorCampo(*query, campo, MarcadorWhere::Ausente,
                   ascendente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // The view shows the order the list now has.
    titulo->setSortIndicatorShown(true);
    // Updated after the query was ordered, so an exception there leaves the indicator on the old
    // order.
    titulo->setSortIndicator(column, ascendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TF_EntryGrid5::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

// ---- TCF_EntryGridXE ----------------------------------------------------------

TCF_EntryGridXE::TCF_EntryGridXE(QWidget *parent) : TCF_Global_FormXE(parent)
{
    setObjectName(QStringLiteral("CF_EntryGridXE"));
    m_main = std::make_unique<db::Query>();
    MainTable = m_main.get();
    MainTable->afterOpen = [this](db::DataSet &) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](db::DataSet &) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](db::DataSet &) { MainTableAfterDelete(); };
    dsMainTable = new db::DataSource(MainTable, this);
    dsMainTable->setObjectName(QStringLiteral("dsMainTable"));

    m_empresa = std::make_unique<db::Query>();
    qryEmpresa = m_empresa.get();
    // The first RAZAO_SOCIAL is a label with the code padded to two digits: code 7 gives "( 07) "
    // before the name, code 12 gives "( 12) ". The plain name comes back as
    // DESC_EMPRESA_FATURAMENTO. The query is only prepared; this class does not open it.
    qryEmpresa->sql()
        << QStringLiteral("SELECT CODIGO_EMPRESA, UF,")
        << QStringLiteral("       '( ' || CASE WHEN CODIGO_EMPRESA < 10 THEN '0' ELSE '' END || CODIGO_EMPRESA || ') ' "
                          "|| RAZAO_SOCIAL AS RAZAO_SOCIAL,")
        << QStringLiteral("       RAZAO_SOCIAL AS DESC_EMPRESA_FATURAMENTO, NOME_FANTASIA")
        << QStringLiteral("FROM KOLVA_FIS.EMPRESA")
        << QStringLiteral("WHERE KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1")
        << QStringLiteral("ORDER BY RAZAO_SOCIAL");
    dsEmpresa = new db::DataSource(qryEmpresa, this);
    dsEmpresa->setObjectName(QStringLiteral("dsEmpresa"));
    // Without the global library the connection stays null, and onShow() refuses the list unless
    // setConnection() was called before.
    if (core::Global_Library)
        setConnection(&core::Global_Library->DBXConnection);

    montaBarraLista(this,
                    {{{&btnNovo, "btnNovo"},
                      {&btnAltera, "btnAltera"},
                      {&btnExclui, "btnExclui"},
                      {&btnLocaliza, "btnLocaliza"},
                      {&btnPesquisa, "btnPesquisa"},
                      {&btnFiltro, "btnFiltro"},
                      {&btnImprime, "btnImprime"},
                      {&btnSair, "btnSair"}}},
                    [this](QToolButton *b) { addToolButton(b); });
    cxButton1 = ui::makeSpeedButton(this, QStringLiteral("cxButton1"), QString());
    cxButton1->hide();

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    Novo1 = itemNovo(Main_PopupMenu);
    Altera1 = itemAltera(Main_PopupMenu);
    Exclui1 = itemExclui(Main_PopupMenu);
    Localizar = itemMenu(Main_PopupMenu, "Localizar", "Localizar", QKeySequence(Qt::Key_F9));
    LimparFiltro = itemMenu(Main_PopupMenu, "LimparFiltro", "Limpar Filtro", QKeySequence(Qt::Key_F10));
    Imprime1 = itemImprime(Main_PopupMenu);
    Sair1 = itemMenu(Main_PopupMenu, "Sair1", "&Sair", QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Only "Sair" has a handler here; descendants bind the other items.
    conectaBotao(this, btnSair, [this] { btnSairClick(); });
    // The navigator belongs to the form base and may be null; the shortcuts are then not bound to
    // it.
    if (ui::KeyNavigator *nav = keyNavigator())
        for (QAction *a : {Novo1, Altera1, Exclui1, Localizar, LimparFiltro, Imprime1, Sair1})
            nav->bindShortcut(a);
    // Called from a constructor, so this class's version runs even when a descendant overrides it.
    // It touches menu items and must follow their creation.
    FormCreate();
}

TCF_EntryGridXE::~TCF_EntryGridXE()
{
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
    MainTable->close();
    // Both sources are children of the form and outlive the queries, which the unique_ptr members
    // free first; they are detached so that neither keeps a dead dataset.
    dsMainTable->setDataSet(nullptr);
    dsEmpresa->setDataSet(nullptr);
}

void TCF_EntryGridXE::setConnection(db::Connection *connection)
{
    // Null is stored too, which makes onShow() fail, but the queries keep whatever connection they
    // had.
    m_connection = connection;
    if (connection) {
        MainTable->setConnection(*connection);
        qryEmpresa->setConnection(*connection);
    }
}

db::Connection *TCF_EntryGridXE::connection() const
{
    return m_connection;
}

void TCF_EntryGridXE::FormCreate()
{
    // LocalizaFiltro() returns false here, so both items start hidden; the second simply copies
    // the first.
    Localizar->setVisible(LocalizaFiltro());
    LimparFiltro->setVisible(Localizar->isVisible());
}

bool TCF_EntryGridXE::LocalizaFiltro()
{
    // No form of the module holds a find-and-filter component.
    return false;
}

void TCF_EntryGridXE::onShow()
{
    try {
        // Thrown inside the try so that a missing connection takes the same refusal path as
        // unreadable rights.
        if (!m_connection)
            throw db::DbError(QStringLiteral("Conexão DBXConnection não disponível"));
        const Direitos d = LeDireitos(*m_connection);
        notInsert = d.NO_Insert;
        notUpdate = d.NO_Update;
        notDelete = d.NO_Delete;
        // Runs with the rights already stored, because opening MainTable here fires the event that
        // reads them.
        FormShow();
    } catch (...) {
        recusaAbertura(this, {btnNovo, btnAltera, btnExclui, btnLocaliza, btnFiltro, btnImprime},
                       {Novo1, Altera1, Exclui1, Imprime1});
        throw;
    }
    // Also covers a FormShow() that opens nothing: MainTable then counts as having no row, and
    // Change, Delete and Print are disabled.
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::Ativa_Desativa_Botoes()
{
    // As in the other base, the update right is not passed on; it is only exposed through
    // notUpdateRight().
    ativaBotoes({btnNovo, btnAltera, btnExclui, btnImprime, Novo1, Altera1, Exclui1, Imprime1}, notInsert,
                notDelete, temRegistro(MainTable));
}

void TCF_EntryGridXE::btnSairClick()
{
    close();
}

void TCF_EntryGridXE::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TCF_EntryGridXE::contextMenuEvent(QContextMenuEvent *event)
{
    Main_PopupMenu->popup(event->globalPos());
}

} // namespace kolva::framework
