/*
 * Edits the expedition criteria of one container line and copies the current criterion to other
 * lines of the same container, or removes such a copy. Two queries owned by the form drive it: the
 * criteria of the line, and the container's products as seen from the current criterion. Moving
 * between criteria, posting or deleting one reopens the second query, so its ticks follow the
 * first. The line dataset belongs to the caller; the check boxes are bound to it, and closing the
 * form writes its pending edits and then refreshes its criteria text.
 */
#include "exportorders/containers/TF_OrdemVendaExportacaoCriterioExpedicaoContainer.h"

#include "exportorders/containers/ContainerSql.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

} // namespace

// The line dataset is kept by reference and must outlive the form. The session arrives as a
// function and is asked for at each use, so it is not fixed when the form is built.
TF_OrdemVendaExportacaoCriterioExpedicaoContainer::TF_OrdemVendaExportacaoCriterioExpedicaoContainer(
    db::Query &linha, db::DataSource *dsLinha, std::function<db::Session &()> sessao, QWidget *parent)
    : TF_Single_Form5(parent), m_linha(linha), m_sessao(std::move(sessao))
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoCriterioExpedicaoContainer"));
    setWindowTitle(QStringLiteral("Critério Expedição Container"));
    // The unique_ptr members own the queries; the public pointers set just below are plain views
    // of them and must not be deleted.
    m_criterios = std::make_unique<db::Query>();
    m_produtos = std::make_unique<db::Query>();
    Q_CriterioExpedicao = m_criterios.get();
    Q_Produtos = m_produtos.get();
    for (db::Query *q : {Q_CriterioExpedicao, Q_Produtos})
        q->setDatabaseName(QStringLiteral("Data_Base"));
    preparaCriterios(*Q_CriterioExpedicao);
    preparaProdutosDoContainer(*Q_Produtos);
    // The hooks call linhaAtual when the event fires, so criteria are created and checked against
    // the record the line dataset is on at that moment, not the one it was on when the form was
    // built.
    Q_CriterioExpedicao->afterInsert = [this](db::DataSet &d) { novoCriterio(d, m_sessao(), linhaAtual()); };
    Q_CriterioExpedicao->beforePost = [this](db::DataSet &d) { antesDeGravarCriterio(d, m_sessao(), linhaAtual()); };
    Q_CriterioExpedicao->afterPost = [this](db::DataSet &) { reabreProdutos(); };
    Q_CriterioExpedicao->afterDelete = [this](db::DataSet &) { reabreProdutos(); };
    // The products query takes its parameters from the current criterion, so a move to another one
    // has to reload it just as a post or a delete does.
    Q_CriterioExpedicao->afterScroll = [this](db::DataSet &) { reabreProdutos(); };
    DS_CriterioExpedicao = new db::DataSource(Q_CriterioExpedicao, this);
    DS_Produtos = new db::DataSource(Q_Produtos, this);

    auto *raiz = new QVBoxLayout(clientArea());
    auto *botoes = new QHBoxLayout();
    btnIncluiItem = ui::makeSpeedButton(clientArea(), QStringLiteral("btnIncluiItem"), QStringLiteral("Inclui Item"),
                                        QStringLiteral("Inclui um critério"));
    btnExcluiItem = ui::makeSpeedButton(clientArea(), QStringLiteral("btnExcluiItem"), QStringLiteral("Exclui Item"),
                                        QStringLiteral("Exclui o critério"));
    botoes->addWidget(btnIncluiItem);
    botoes->addWidget(btnExcluiItem);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
    grdCriterios = new ui::DbGrid(clientArea());
    grdCriterios->setObjectName(QStringLiteral("grdCriterios"));
    ui::GridColumn inicio{QStringLiteral("DATA_INICIAL"), QStringLiteral("Data Inicial")};
    inicio.editor = ui::GridColumn::Editor::Date;
    ui::GridColumn fim{QStringLiteral("DATA_FINAL"), QStringLiteral("Data Final")};
    fim.editor = ui::GridColumn::Editor::Date;
    ui::GridColumn quantidade{QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral(",0.000")};
    quantidade.editor = ui::GridColumn::Editor::Number;
    grdCriterios->setDataSource(DS_CriterioExpedicao,
                                {inicio, fim, quantidade,
                                 ui::GridColumn{QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("Usuário"), {}, true}});
    raiz->addWidget(grdCriterios, 1);

    auto *chaves = new QHBoxLayout();
    // The table holds the addresses of the pointer members so that the loop can create each box
    // and store it in its member. The boxes are bound to the line's source, not to the criteria,
    // so ticking one edits the line, and onClose posts it.
    const std::tuple<ui::DbCheckBox **, const char *, const char *, const char *> caixas[] = {
        {&chkPermiteCarregar, "chkPermiteCarregar", "Permite Carregar Produção Dia", "PERMITE_CARREGAR_PRODUCAO_DIA"},
        {&chkDesativarContrato, "chkDesativarContrato", "Desativar Validação do Contrato de Produção", "DESATIVAR_CONTRATO"},
        {&chkDesativarTolerancia, "chkDesativarTolerancia", "Desativar Tolerância", "DESATIVAR_TOLERANCIA_EXPEDICAO"}};
    for (const auto &[chk, nome, texto, campo] : caixas) {
        *chk = new ui::DbCheckBox(QString::fromUtf8(texto), clientArea());
        (*chk)->setObjectName(QLatin1String(nome));
        (*chk)->setValueChecked(QStringLiteral("1"));
        (*chk)->setValueUnchecked(QStringLiteral("0"));
        ui::bindField(*chk, dsLinha, QLatin1String(campo));
        chaves->addWidget(*chk);
    }
    raiz->addLayout(chaves);

    auto *grupo = new QGroupBox(QStringLiteral("Produtos do Container"), clientArea());
    auto *lg = new QVBoxLayout(grupo);
    grdProdutos = new ui::DbGrid(grupo);
    grdProdutos->setObjectName(QStringLiteral("grdProdutosContainer"));
    ui::GridColumn alterar{QStringLiteral("ALTERAR"), QStringLiteral("Alterar"), {}, true};
    alterar.checkBox = true;
    grdProdutos->setDataSource(DS_Produtos, {ui::GridColumn{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), {}, true},
                                             ui::GridColumn{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), {}, true},
                                             ui::GridColumn{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}, true},
                                             alterar});
    // The tick is not edited in the grid. A click stores or removes a copy in the database, and
    // the reopened query then shows the new state.
    grdProdutos->setReadOnly(true);
    grdProdutos->setColumnWidth(2, 260);
    lg->addWidget(grdProdutos);
    raiz->addWidget(grupo, 1);

    connect(btnIncluiItem, &QToolButton::clicked, this, [this] { ui::guard([this] { IncluiItemClick(); }); });
    connect(btnExcluiItem, &QToolButton::clicked, this, [this] { ui::guard([this] { ExcluiItemClick(); }); });
    // A click on the "Alterar" cell ticks or clears it.
    connect(grdProdutos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Index 3 is the position of ALTERAR in the column list given to this grid; moving the
        // column means changing the number.
        if (i.column() == 3)
            ui::guard([this] { AlterarClick(); });
    });
    resize(760, 520);
}

// The handlers call back into this object, so they are cleared before the queries close; otherwise
// an event raised by closing could reopen the products while the form is being destroyed.
TF_OrdemVendaExportacaoCriterioExpedicaoContainer::~TF_OrdemVendaExportacaoCriterioExpedicaoContainer()
{
    Q_CriterioExpedicao->afterScroll = nullptr;
    Q_CriterioExpedicao->afterPost = nullptr;
    Q_CriterioExpedicao->afterDelete = nullptr;
    Q_CriterioExpedicao->close();
    Q_Produtos->close();
}

// Gives a copy of the key values and quantity of the current line. A caller that keeps the result
// does not see later moves of the line dataset.
LinhaCriterio TF_OrdemVendaExportacaoCriterioExpedicaoContainer::linhaAtual() const
{
    auto f = [this](const char *c) { return m_linha.fieldByName(QLatin1String(c)).value(); };
    return {f("ID_CONTAINER_PRODUTO"), f("ID_CONTAINER"), f("CODIGO_EMPRESA"), f("SEQUENCIAL_PRODUTO"),
            m_linha.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()};
}

// The parameter has to be set between closing and opening. The products are reloaded explicitly at
// the end, so the lower grid is right even when the line has no criteria and no scroll event is
// raised.
void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::FormShow()
{
    TF_Single_Form5::FormShow();
    Q_CriterioExpedicao->close();
    Q_CriterioExpedicao->paramByName(QStringLiteral("id_container_produto")).setValue(linhaAtual().idContainerProduto);
    Q_CriterioExpedicao->open();
    reabreProdutos();
}

// Closing comes first, so without a current criterion the lower grid is left empty instead of
// showing the products of the previous one. A criterion still being inserted has nothing stored to
// compare; afterPost fills the grid once it is written.
void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::reabreProdutos()
{
    Q_Produtos->close();
    if (!Q_CriterioExpedicao->active() || Q_CriterioExpedicao->isEmpty()
        || Q_CriterioExpedicao->state() == db::DataSetState::Insert)
        return;
    auto c = [this](const char *n) { return Q_CriterioExpedicao->fieldByName(QLatin1String(n)).value(); };
    // The criterion is passed on by its period and quantity and not by a key of its own, so these
    // three values have to be current when the query opens.
    Q_Produtos->paramByName(QStringLiteral("data_inicial")).setValue(c("DATA_INICIAL"));
    Q_Produtos->paramByName(QStringLiteral("data_final")).setValue(c("DATA_FINAL"));
    Q_Produtos->paramByName(QStringLiteral("quantidade")).setValue(c("QUANTIDADE"));
    Q_Produtos->paramByName(QStringLiteral("id_container")).setValue(linhaAtual().idContainer);
    Q_Produtos->open();
}

// The append fires novoCriterio, which receives the session and the current line for the new
// record.
void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::IncluiItemClick()
{
    grdCriterios->setFocus();
    Q_CriterioExpedicao->append();
}

void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::ExcluiItemClick()
{
    grdCriterios->setFocus();
    if (Q_CriterioExpedicao->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) == ui::Result::Yes)
        Q_CriterioExpedicao->deleteRecord();
}

// The query still holds the state from before the click: ALTERAR 1 means the target has the copy
// and the click removes it, another value means the click creates it.
void TF_OrdemVendaExportacaoCriterioExpedicaoContainer::AlterarClick()
{
    if (!Q_Produtos->active() || Q_Produtos->isEmpty())
        return;
    auto p = [this](const char *n) { return Q_Produtos->fieldByName(QLatin1String(n)).value(); };
    const LinhaCriterio propria = linhaAtual();
    // The line's own row is read-only.
    if (p("CODIGO_EMPRESA").toString() == propria.codigoEmpresa.toString()
        && p("SEQUENCIAL_PRODUTO").toString() == propria.sequencialProduto.toString())
        return;
    // The target is copied out of the products query because reabreProdutos closes it. Its
    // quantity is given as 0, since this query is not asked for one.
    const LinhaCriterio alvo{p("ID_CONTAINER_PRODUTO"), p("ID_CONTAINER"), p("CODIGO_EMPRESA"), p("SEQUENCIAL_PRODUTO"), 0};
    const QVariant linhaAlvo = alvo.idContainerProduto;
    if (p("ALTERAR").toInt() == 1)
        removeCopiaCriterio(m_sessao(), *Q_CriterioExpedicao, alvo);
    else
        copiaCriterio(m_sessao(), *Q_CriterioExpedicao, alvo);
    reabreProdutos();
    // Reopening loses the position, so the row just clicked is found again by its key.
    Q_Produtos->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), linhaAlvo);
}

// The criterion is posted before the line is touched. If antesDeGravarCriterio refuses it, the
// exception ends the guarded block, the criteria query is still in edit state, and the test after
// the block answers false. On success the line is posted and then put back into edit state with
// its new criteria text, which is not posted here.
bool TF_OrdemVendaExportacaoCriterioExpedicaoContainer::onClose()
{
    bool fecha = true;
    ui::guard([&] {
        if (emEdicao(*Q_CriterioExpedicao))
            Q_CriterioExpedicao->post();
        if (emEdicao(m_linha))
            m_linha.post(); // written at once
        m_linha.edit();
        // antesDeExcluirLinha decides by this text, so it is read again from the stored criteria
        // after they have been posted.
        m_linha.fieldByName(QStringLiteral("CRITERIOS"))
            .setAsString(criteriosDaLinha(m_sessao(), m_linha.fieldByName(QStringLiteral("ID_CONTAINER_PRODUTO")).value()));
    });
    if (emEdicao(*Q_CriterioExpedicao))
        fecha = false; // a refused criterion keeps the form open
    return fecha && TF_Single_Form5::onClose();
}

} // namespace kolva::exportorders
