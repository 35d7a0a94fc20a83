/*
 * Edits an order's items, in a grid and in a dialog that share one query, with two of the order's
 * own texts below. The rules hang on the query's handlers, so a row typed in the grid and one
 * entered in the dialog take the same path: store a new order first, prepare the item, recompute
 * its total as fields change, check before the post, then save the template file. itensAbertos
 * closes each open, post and delete by setting buttons, columns and advance from the order's
 * state. The handlers must be in place before the query is opened, since field events are attached
 * in afterOpen.
 */
#include "exportorders/items/AbaProdutos.h"

#include "exportorders/editor/BotoesAba.h"

#include "core/Kolva.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

// The context and the functions are moved into members, so the body has to use m_contexto and not
// contexto, which has already been moved from.
AbaProdutos::AbaProdutos(QWidget *aba, db::DataSource *dsOrdem, db::Query &produto, ContextoItem contexto, std::function<void()> gravaOrdem,
                         std::function<bool()> ordemEmEdicao, std::function<bool()> ordemInserindo)
    : QObject(aba), m_produto(produto), m_contexto(std::move(contexto)), m_gravaOrdem(std::move(gravaOrdem)),
      m_ordemEmEdicao(std::move(ordemEmEdicao)), m_ordemInserindo(std::move(ordemInserindo))
{
    setObjectName(QStringLiteral("AbaProdutos"));
    auto *raiz = new QVBoxLayout(aba);
    auto *botoes = new QHBoxLayout();
    auto botao = [&](const char *nome, const char *texto, const char *dica) {
        return botaoDaAba(aba, botoes, nome, texto, dica);
    };
    b_AdicionaProduto = botao("b_AdicionaProduto", "Inclui Item", "Inclui um item (Insert)");
    SpeedButton8 = botao("SpeedButton8", "Altera Item", "Altera o item (Alt+Enter)");
    b_ExcluiProduto = botao("b_ExcluiProduto", "Exclui Item", "Exclui o item (Ctrl+Del)");
    b_CopiaItens = botao("b_CopiaItens", "Copia Itens", "Copia itens de outra ordem");
    botoes->addStretch(1);
    raiz->addLayout(botoes);

    grdProdutos = new ui::DbGrid(aba);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    DS_Produto = new db::DataSource(&m_produto, this); // freed before the grid that shows it
    DS_Produto->setObjectName(QStringLiteral("DS_Produto"));
    auto col = [](const char *campo, const char *titulo, const char *formato = "") {
        return ui::GridColumn{QLatin1String(campo), QString::fromUtf8(titulo), QLatin1String(formato), true};
    };
    ui::GridColumn quantidade = col("QUANTIDADE", "Quantidade", ",0.000");
    quantidade.footer = ui::GridColumn::Footer::Sum;
    quantidade.footerFormat = QStringLiteral(",0.000");
    // The footer rounds more than the cells: a single item of 10.12345 shows in full in its row
    // and as 10.12 in the sum.
    ui::GridColumn total = col("VALOR_TOTAL", "Valor Total", ",0.00000");
    total.footer = ui::GridColumn::Footer::Sum;
    total.footerFormat = QStringLiteral(",0.00");
    for (ui::GridColumn *c : {&quantidade, &total})
        c->alignment = Qt::AlignRight | Qt::AlignVCenter;
    ui::GridColumn resumido = col("RESUMIDO", "Resumido");
    resumido.checkBox = true;
    // Typed in the grid: the product (its button or F3 searches it), the
    // quantity and the prices; the total follows them.
    ui::GridColumn colunaProduto = col("CODIGO_PRODUTO", "Produto");
    colunaProduto.readOnly = false;
    colunaProduto.editor = ui::GridColumn::Editor::Button;
    colunaProduto.onButton = [this] { pesquisaProdutoNaGrade(); };
    // Works on a copy and changes only editing and alignment, so the quantity keeps its footer
    // sum.
    auto numero = [&](ui::GridColumn c) {
        c.readOnly = false;
        c.editor = ui::GridColumn::Editor::Number;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    // The order matters: itensAbertos addresses columns by position from zero, with the FOB price
    // at 4, freight at 5 and the sale price at 6. A column added before them means changing those
    // numbers too.
    grdProdutos->setDataSource(DS_Produto, {colunaProduto, col("DESC_PRODUTO", "Descrição"),
                                            col("DESCRICAO_TIPO_UNIDADE", "Tipo Unidade"), numero(quantidade),
                                            numero(col("VALOR_UNITARIO_FOB", "Unitário FOB", ",0.00000")),
                                            numero(col("VALOR_FRETE", "Frete", ",0.00000")),
                                            numero(col("VALOR_UNITARIO", "Unitário Venda", ",0.00000")), total,
                                            resumido, col("NOME", "Nome")});
    grdProdutos->setColumnWidth(1, 280);
    raiz->addWidget(grdProdutos, 1);
    auto *rodape = new QHBoxLayout();
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Adiantamento"), aba));
    lblAdiantamento = new QLabel(aba);
    lblAdiantamento->setObjectName(QStringLiteral("lblAdiantamento"));
    lblAdiantamento->setMinimumWidth(120);
    lblAdiantamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lblAdiantamento);
    raiz->addLayout(rodape);
    // The order's own texts below its items.
    auto *textos = new QHBoxLayout();
    // Bound to the order's source, not the items': typing here changes the order record.
    auto memo = [&](const char *nome, const char *titulo, const char *campo) {
        auto *grupo = new QGroupBox(QString::fromUtf8(titulo), aba);
        auto *m = new ui::DbMemo(grupo);
        m->setObjectName(QLatin1String(nome));
        m->setMaximumHeight(70); // four lines
        ui::bindField(m, dsOrdem, QLatin1String(campo));
        auto *l = new QVBoxLayout(grupo);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(m);
        textos->addWidget(grupo, 1);
        return m;
    };
    mmoObservacao = memo("mmoObservacao", "Observação", "OBSERVACAO");
    mmoObservacao->setTextLimit(500);
    mmoTextoEtiquetaInterna = memo("mmoTextoEtiquetaInterna", "Texto Etiqueta Interna", "TEXTO_ETIQUETA_INTERNA");
    raiz->addLayout(textos);

    // Shares the item query and its source with the grid, so a post from the dialog runs the
    // handlers below. Its parent is the tab page; the Dialog flag makes it a window of its own
    // instead of a part of the page.
    dialogo = new TF_OrdemVendaExportacaoDetalheProduto(m_produto, DS_Produto, m_contexto, aba);
    dialogo->setWindowFlags(Qt::Dialog);

    // ---- the item query's steps
    // An item of an order still being inserted needs the stored order.
    m_produto.beforeInsert = [this](db::DataSet &) {
        // Runs before the new row exists, so afterInsert can already ask for the id of a stored
        // order.
        if (m_ordemInserindo())
            m_gravaOrdem();
    };
    m_produto.afterInsert = [this](db::DataSet &d) { novoItem(d, core::sessaoDataBase(), m_contexto.idOrdem()); };
    m_produto.beforePost = [this](db::DataSet &d) { antesDeGravarItem(d, core::sessaoDataBase(), m_contexto.idOrdem()); };
    // The file is saved only after the post, when the item it belongs to has been stored, and is
    // passed that item's id. This also runs for rows posted from the grid.
    m_produto.afterPost = [this](db::DataSet &d) {
        dialogo->copiaTemplate.gravaArquivo(core::sessaoDataBase(), d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_ITEM")).value());
        itensAbertos();
    };
    // The handler already on the query is kept and called first; assigning without this copy would
    // lose it.
    const auto abertos = m_produto.afterOpen; // the display formats
    m_produto.afterOpen = [this, abertos](db::DataSet &d) {
        if (abertos)
            abertos(d);
        // Quantity and prices recompute the total when they change.
        // A typed product code brings its description.
        d.fieldByName(QStringLiteral("CODIGO_PRODUTO")).onChange = [](db::Field &f) {
            // A blank code clears the description, so no text of the former product remains.
            // Spaces around the code are dropped for the lookup.
            f.dataSet().fieldByName(QStringLiteral("DESC_PRODUTO"))
                .setValue(f.asString().trimmed().isEmpty()
                              ? QVariant()
                              : core::BuscaCampo(core::sessaoDataBase(), QStringLiteral("kolva_ven.produto"),
                                                 QStringLiteral("descricao"), QStringLiteral("codigo_produto"),
                                                 QString(), f.asString().trimmed()));
        };
        // The calculation may write to one of these same fields, and that write fires onChange
        // again. With a FOB base, for example, a new FOB price leads to a computed sale price,
        // whose own event finds m_calculando set and returns, so the calculation does not call
        // itself without end.
        for (const char *c : {"QUANTIDADE", "VALOR_UNITARIO_FOB", "VALOR_FRETE", "VALOR_UNITARIO", "PESO_PADRAO"})
            d.fieldByName(QLatin1String(c)).onChange = [this, &d](db::Field &) {
                if (m_calculando)
                    return;
                m_calculando = true;
                try {
                    calculaTotalItem(d, m_contexto.baseFob());
                } catch (...) {
                    // Without this reset, one failed calculation would leave the flag set and no
                    // later change would update the total.
                    m_calculando = false;
                    throw;
                }
                m_calculando = false;
            };
        itensAbertos();
    };

    connect(b_AdicionaProduto, &QToolButton::clicked, this, [this] { ui::guard([this] { b_AdicionaProdutoClick(); }); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton8Click(); }); });
    connect(b_ExcluiProduto, &QToolButton::clicked, this, [this] { ui::guard([this] { b_ExcluiProdutoClick(); }); });
    connect(grdProdutos, &QAbstractItemView::doubleClicked, this, [this] { ui::guard([this] { SpeedButton8Click(); }); });
    // The item grid's popup menu, with its keys: Insert adds, Alt+Enter
    // changes, Ctrl+Del deletes (each does what its button does).
    popupDosBotoes(grdProdutos, {{"Adiciona3", "Adiciona", QKeySequence(Qt::Key_Insert), b_AdicionaProduto},
                                 {"Modifica3", "Modifica", QKeySequence(Qt::ALT | Qt::Key_Return), SpeedButton8},
                                 {"Exclui3", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_ExcluiProduto}});
}

// Does nothing when the order is linked to a proforma, or when the search ends without a choice. A
// row already being edited or inserted is kept as it is; only a browsing query is put into edit.
// Setting the code fires its onChange, which brings the description.
void AbaProdutos::pesquisaProdutoNaGrade()
{
    if (m_contexto.vinculadaProforma())
        return;
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT /*PRG# 7313*/ CODIGO_PRODUTO AS \"Código\", DESCRICAO AS \"Descrição\" "
                       "FROM KOLVA_VEN.PRODUTO"),
        1, 2, 3, framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    if (m_produto.state() == db::DataSetState::Browse)
        m_produto.edit();
    m_produto.fieldByName(QStringLiteral("CODIGO_PRODUTO")).setValue(escolhido);
}

// Must run again whenever the number of items may have changed, as deleting needs a row and so
// does changing. With a proforma, adding, copying and deleting are off, but the change button
// stays on while there are items. The FOB price and freight columns show only with a FOB base,
// where the sale price becomes read-only.
void AbaProdutos::itensAbertos()
{
    const bool proforma = m_contexto.vinculadaProforma();
    // Linked to a proforma: the grid takes no new, changed or deleted item.
    grdProdutos->setReadOnly(proforma);
    grdProdutos->dataModel()->setNewItemRow(proforma ? QString()
                                                     : QStringLiteral("Clique aqui para incluir um novo registro"));
    grdProdutos->dataModel()->setColumnReadOnly(6, m_contexto.baseFob()); // the sale price is computed
    grdProdutos->dataModel()->setColumnVisible(4, m_contexto.baseFob());
    grdProdutos->dataModel()->setColumnVisible(5, m_contexto.baseFob());
    b_AdicionaProduto->setEnabled(!proforma);
    b_CopiaItens->setEnabled(!proforma);
    b_ExcluiProduto->setEnabled(!proforma && m_produto.active() && !m_produto.isEmpty());
    SpeedButton8->setEnabled(m_produto.active() && !m_produto.isEmpty());
    // Taken from the current item. No item or a null value leaves the label blank, while a stored
    // zero shows as 0.00.
    const QVariant adiantamento = m_produto.active() && !m_produto.isEmpty()
                                      ? m_produto.fieldByName(QStringLiteral("TOTAL_ADIANTAMENTO")).value()
                                      : QVariant();
    lblAdiantamento->setText(adiantamento.isNull() ? QString()
                                                   : rtl::FormatFloat(QStringLiteral(",0.00"), adiantamento.toDouble()));
}

// The pending order is stored before the button is tested, so the test sees the state after the
// store. If storing throws, the dialog does not open.
void AbaProdutos::b_AdicionaProdutoClick()
{
    if (m_ordemEmEdicao())
        m_gravaOrdem();
    if (!b_AdicionaProduto->isEnabled())
        return;
    dialogo->NovoRegistro(m_produto);
}

// A double click on the grid also arrives here without passing through the button, hence the test
// of its state.
void AbaProdutos::SpeedButton8Click()
{
    if (!SpeedButton8->isEnabled() || m_produto.isEmpty())
        return;
    dialogo->AlteraRegistro(m_produto);
}

void AbaProdutos::b_ExcluiProdutoClick()
{
    if (!b_ExcluiProduto->isEnabled() || m_produto.isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
        return;
    m_produto.deleteRecord(); // written at once
    // Deleting runs neither afterOpen nor afterPost, so the refresh is called here; once the last
    // item is gone, it disables change and delete.
    itensAbertos();
}

} // namespace kolva::exportorders
