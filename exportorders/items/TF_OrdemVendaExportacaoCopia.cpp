/*
 * Lets the user pick an origin order, tick some of its items and have a database package copy them
 * into the order open in the editor. A typed number, the search button and the clearing of the
 * form all end in abreItens, which reopens one query for the given order. Ticks live in that
 * query's cache, are written by the grid or by marca, and are read back by B_NovoClick. That
 * method hands the ticked ids to the package through a keyed list in the database, so the list
 * must be filled before the package call and emptied afterwards.
 */
#include "exportorders/items/TF_OrdemVendaExportacaoCopia.h"

#include "core/Kolva.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Must match the alias in the SELECT of the constructor, which spells the name out again.
const QString kSelecionado = QStringLiteral("SELECIONADO");
constexpr int kChaveItens = 1; // the CLAUSULA_IN list of the copied items

} // namespace

// The order of the steps matters: the query, its data source and the widgets must exist before
// limpa at the end, which writes to the edit and the label and opens the query for the first time.
TF_OrdemVendaExportacaoCopia::TF_OrdemVendaExportacaoCopia(ContextoOrdemVenda &contexto, QWidget *parent)
    : TF_Single_Form5(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoCopia"));
    setWindowTitle(QStringLiteral("Copiar Itens"));

    m_itens = std::make_unique<db::Query>();
    qryOrdemVendas = m_itens.get();
    qryOrdemVendas->setDatabaseName(QStringLiteral("Data_Base"));
    qryOrdemVendas->sql()
        << QStringLiteral("SELECT P.CODIGO_PRODUTO, P.DESCRICAO, I.ID_ORDEM_VENDA, I.ID_ORDEM_VENDA_ITEM, 0 AS SELECIONADO")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO")
        << QStringLiteral("WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA ORDER BY I.ID_ORDEM_VENDA_ITEM");
    qryOrdemVendas->setCachedUpdates(true); // the ticks live in the cache only
    qryOrdemVendas->afterOpen = [this](db::DataSet &) {
        // A tick is posted at once.
        qryOrdemVendas->fieldByName(kSelecionado).onChange = [this](db::Field &) {
            // Outside Edit state there is nothing to post. marca counts on this handler: it calls
            // edit() and sets the field, and the row is posted from here.
            if (qryOrdemVendas->state() == db::DataSetState::Edit)
                qryOrdemVendas->post();
        };
    };
    dsOrdemVendas = new db::DataSource(qryOrdemVendas, this);
    dsOrdemVendas->setObjectName(QStringLiteral("dsOrdemVendas"));

    B_Novo = ui::makeSpeedButton(this, QStringLiteral("B_Novo"), QStringLiteral("&Copiar"), QStringLiteral("Copiar itens"));
    b_SelecionarTodosEtqOV = ui::makeSpeedButton(this, QStringLiteral("b_SelecionarTodosEtqOV"), QStringLiteral("Marcar Todos"),
                                                 QStringLiteral("Marcar todas etiquetas da Linha de Produção"));
    b_DesmarcarTodosEtqOv = ui::makeSpeedButton(this, QStringLiteral("b_DesmarcarTodosEtqOv"), QStringLiteral("Desmarcar Todos"),
                                                QStringLiteral("Desmarcar todas etiquetas da Linha de Produção"));
    b_InverterSelecaoEtqOV = ui::makeSpeedButton(this, QStringLiteral("b_InverterSelecaoEtqOV"), QStringLiteral("Inverter Seleção"),
                                                 QStringLiteral("Inverter marcação das etiquetas da Linha de Produção"));
    addToolButton(B_Novo, nullptr);
    addToolButton(B_Sair, B_Novo);

    auto *raiz = new QVBoxLayout(clientArea());
    auto *origem = new QHBoxLayout();
    origem->addWidget(new QLabel(QStringLiteral("Ordem Venda Origem"), clientArea()));
    edtOrdemVenda = new QLineEdit(QStringLiteral("0"), clientArea());
    edtOrdemVenda->setObjectName(QStringLiteral("edtOrdemVenda"));
    edtOrdemVenda->setAlignment(Qt::AlignRight);
    edtOrdemVenda->setMaximumWidth(100);
    // The upper bound stays below 2147483647, the largest value of the 32-bit int that
    // QIntValidator works with.
    edtOrdemVenda->setValidator(new QIntValidator(0, 2000000000, edtOrdemVenda));
    origem->addWidget(edtOrdemVenda);
    btnOrdem_Venda = ui::makeSpeedButton(clientArea(), QStringLiteral("btnOrdem_Venda"), QStringLiteral("..."),
                                         QStringLiteral("Pesquisa a ordem de venda origem"));
    origem->addWidget(btnOrdem_Venda);
    txtOrdemVenda = new QLabel(clientArea());
    txtOrdemVenda->setObjectName(QStringLiteral("txtOrdemVenda"));
    origem->addWidget(txtOrdemVenda, 1);
    raiz->addLayout(origem);
    auto *marcas = new QHBoxLayout();
    for (QToolButton *b : {b_SelecionarTodosEtqOV, b_DesmarcarTodosEtqOv, b_InverterSelecaoEtqOV})
        marcas->addWidget(b);
    marcas->addStretch();
    raiz->addLayout(marcas);
    DbtvProducao = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
    DbtvProducao->setObjectName(QStringLiteral("DbtvProducao"));
    ui::GridColumn copiar;
    copiar.fieldName = kSelecionado;
    copiar.caption = QStringLiteral("Copiar");
    copiar.checkBox = true;
    ui::GridColumn produto{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto")};
    ui::GridColumn descricao{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")};
    produto.readOnly = descricao.readOnly = true;
    // The widths below go by position in this list: 0 is the product, 1 the description, 2 the
    // tick. The tick is the one column not marked read-only.
    DbtvProducao->setDataSource(dsOrdemVendas, {produto, descricao, copiar});
    DbtvProducao->setColumnWidth(0, 80);
    DbtvProducao->setColumnWidth(1, 360);
    DbtvProducao->setColumnWidth(2, 60);
    raiz->addWidget(DbtvProducao, 1);

    auto liga = [this](QToolButton *b, const std::function<void()> &acao) {
        // The action is captured by value because the std::function passed to liga is a temporary,
        // gone long before the first click. Handlers such as B_NovoClick throw, and Qt does not
        // support exceptions leaving a slot, so they run inside ui::guard.
        connect(b, &QToolButton::clicked, this, [acao] { ui::guard(acao); });
    };
    liga(B_Novo, [this] { B_NovoClick(); });
    liga(btnOrdem_Venda, [this] { btnOrdem_VendaClick(); });
    liga(b_SelecionarTodosEtqOV, [this] { marca(1); });
    liga(b_DesmarcarTodosEtqOv, [this] { marca(0); });
    liga(b_InverterSelecaoEtqOV, [this] { marca(-1); });
    qApp->installEventFilter(this); // before the key navigator: F3 and Enter in the origin edit
    limpa();
    resize(620, 440);
}

TF_OrdemVendaExportacaoCopia::~TF_OrdemVendaExportacaoCopia()
{
    // The query is closed while the data source and the grid still exist, as the base class
    // deletes those child objects after this body. The hook goes first because it captures this
    // form.
    qryOrdemVendas->afterOpen = nullptr;
    qryOrdemVendas->close();
}

db::Session &TF_OrdemVendaExportacaoCopia::sessao() const
{
    return core::sessaoDataBase();
}

QVariant TF_OrdemVendaExportacaoCopia::destino() const
{
    // Read from the editor's current row at each call and not kept, because B_NovoClick may save a
    // new order first and needs the id as it stands after that save.
    return m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
}

bool TF_OrdemVendaExportacaoCopia::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and so sees events of other widgets too; those fall
    // straight through to the base class.
    if (watched == edtOrdemVenda) {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            // With the button disabled, F3 is not consumed here and goes on to the base filter.
            if (tecla == Qt::Key_F3 && btnOrdem_Venda->isEnabled()) {
                btnOrdem_Venda->click();
                return true;
            }
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Enter loads the items without moving the focus. Returning true keeps the key
                // from reaching the edit or any filter installed earlier.
                ui::guard([this] { edtOrdemVendaExit(); });
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            // Switching to another window or opening a popup does not count as leaving the box. If
            // it did, coming back from another program would find the query reopened and the ticks
            // lost. Other losses of focus do reload, even when the number is unchanged.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                ui::guard([this] { edtOrdemVendaExit(); });
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_OrdemVendaExportacaoCopia::abreItens(qint64 origem)
{
    // Closing drops the cached ticks, and the reopened rows start at 0 because the SELECT supplies
    // that constant. The parameter is set between close and open so that the new result belongs to
    // the new order.
    qryOrdemVendas->close();
    qryOrdemVendas->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(origem);
    qryOrdemVendas->open();
}

void TF_OrdemVendaExportacaoCopia::limpa()
{
    // Setting the text from code raises neither a key nor a focus event, so the label and the
    // items are reset explicitly. Id 0 stands for no order chosen.
    edtOrdemVenda->setText(QStringLiteral("0"));
    txtOrdemVenda->clear();
    abreItens(0);
}

void TF_OrdemVendaExportacaoCopia::btnOrdem_VendaClick()
{
    if (edtOrdemVenda->isEnabled())
        edtOrdemVenda->setFocus();
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    QVariantMap p;
    p.insert(QStringLiteral("EMPRESA"), m_contexto.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    // The destination order is kept out of the search result, so it cannot be picked there as its
    // own origin.
    p.insert(QStringLiteral("DESTINO"), destino());
    const QVariant escolhida = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ID_ORDEM_VENDA AS \"Código\", DESCRICAO AS \"Descrição\" FROM KOLVA_VEN.ORDEM_VENDA\n"
                       "WHERE CODIGO_EMPRESA = :EMPRESA AND ID_ORDEM_VENDA <> :DESTINO ORDER BY ID_ORDEM_VENDA DESC"),
        p, 1, 2, 3, framework::pgWordSearch, QString());
    // A null result leaves the number, the description and the ticks as they were.
    if (escolhida.isNull())
        return;
    // The new text alone would load nothing, hence the direct call that follows.
    edtOrdemVenda->setText(QString::number(escolhida.toLongLong()));
    edtOrdemVendaExit();
}

void TF_OrdemVendaExportacaoCopia::edtOrdemVendaExit()
{
    // An empty box converts to 0, the same id that limpa uses.
    const qint64 origem = edtOrdemVenda->text().trimmed().toLongLong();
    txtOrdemVenda->setText(core::BuscaCampo(sessao(), QStringLiteral("KOLVA_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                                            QStringLiteral("ID_ORDEM_VENDA"), QString(), origem)
                               .toString());
    abreItens(origem);
}

void TF_OrdemVendaExportacaoCopia::marca(int selecao)
{
    if (!qryOrdemVendas->active() || qryOrdemVendas->isEmpty())
        return;
    // The loop walks the whole dataset, so the current row is remembered and restored. Controls
    // are disabled meanwhile so the grid does not follow the cursor.
    const int atual = qryOrdemVendas->recNo();
    qryOrdemVendas->disableControls();
    for (qryOrdemVendas->first(); !qryOrdemVendas->eof(); qryOrdemVendas->next()) {
        db::Field &f = qryOrdemVendas->fieldByName(kSelecionado);
        // With ticks 1, 0, 1 a selecao of -1 gives 0, 1, 0, while a selecao of 1 changes just the
        // middle row.
        const int nova = selecao < 0 ? (f.asInteger() == 1 ? 0 : 1) : selecao;
        // edit() relies on the field's change to post the row, so a row that already holds the
        // wanted value is not put in edit at all.
        if (f.asInteger() == nova)
            continue;
        qryOrdemVendas->edit();
        f.setAsInteger(nova); // posted by the field's change
    }
    qryOrdemVendas->setRecNo(atual);
    qryOrdemVendas->enableControls();
}

void TF_OrdemVendaExportacaoCopia::B_NovoClick()
{
    db::Session &s = sessao();
    // Ids still under this key would be taken for ticked items. Clearing first also means the list
    // is already empty if saving the new order below throws.
    core::ApagaClausulaIn(s, kChaveItens);
    edtOrdemVenda->setFocus(); // the grid ends its edit
    // An order still being inserted has to be saved before the package is called with its id. An
    // unset std::function tests false, so the hook is optional.
    if (m_contexto.MainTable->state() == db::DataSetState::Insert && gravaOrdemNova)
        gravaOrdemNova();
    // The list is emptied again whatever happens, so the ids reach no other reader.
    struct Limpa {
        db::Session &s;
        ~Limpa()
        {
            // Destructors are noexcept by default, so an exception leaving this one would end the
            // program. The destructor runs on the return, on the throw and at the normal end
            // alike.
            try {
                core::ApagaClausulaIn(s, kChaveItens);
            } catch (...) {
            }
        }
    } limpaLista{s};
    int marcados = 0;
    // A row still in edit is posted first, so the loop reads its latest tick.
    if (qryOrdemVendas->state() == db::DataSetState::Edit)
        qryOrdemVendas->post();
    for (qryOrdemVendas->first(); !qryOrdemVendas->eof(); qryOrdemVendas->next()) {
        if (qryOrdemVendas->fieldByName(kSelecionado).asString() != QLatin1String("1"))
            continue;
        // Rows ticked 1, 0, 1 put two ids in the list and leave marcados at 2.
        core::InsereClausulaIn(s, kChaveItens, qryOrdemVendas->fieldByName(QStringLiteral("ID_ORDEM_VENDA_ITEM")).asFloat());
        ++marcados;
    }
    // Also reached when the origin has no items. The throw skips the package call, and limpaLista
    // still empties the list on the way out.
    if (marcados == 0) {
        ui::showInformation(QStringLiteral("ATENÇÃO: É necessário selecionar ao menos um item para copiar. Por favor verifique."));
        throw rtl::SilentAbort();
    }
    // On failure the origin and the ticks stay on screen, so the copy can be tried again without
    // choosing the items anew.
    try {
        s.call(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.COPIAR_ITENS_ORDEM_VENDA"), {destino()});
    } catch (const std::exception &e) {
        ui::showError(QStringLiteral("ATENÇÃO: Não foi possível copiar os produtos! Ocorreu o seguinte erro: ")
                      + QString::fromUtf8(e.what()));
        return;
    }
    // Dropping the ticks after a success keeps a second click from copying the same items again.
    limpa();
    ui::showInformation(QStringLiteral("Produto(s) copiado(s) com sucesso!"));
}

void TF_OrdemVendaExportacaoCopia::B_SairClick()
{
    TF_Single_Form5::B_SairClick();
    limpa(); // the next showing starts clean
}

} // namespace kolva::exportorders
