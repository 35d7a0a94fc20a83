/*
 * Feeds and drives the line level of the order editor's container grid, from opening the rows to
 * writing them. The constructor wires one query's events to the shared line rules, so an edit made
 * through the grid or a search goes through the same handlers when it is posted. Choosing a
 * product code triggers a lookup that fills the line from the order item, and two small price
 * queries supply the pick lists. Surroundings such as the session, the order and the parameters
 * come through the context's callbacks and are asked for when needed. The lines must be opened
 * through abre, because it sets the order parameter and gives keyless lines their key first.
 */
#include "exportorders/containers/LinhasContainerOrdem.h"

#include "exportorders/containers/ContainerSql.h"
#include "exportorders/editor/ControlesContainer.h"
#include "exportorders/editor/ParametrosSql.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/LevelGrid.h"

#include <QApplication>
#include <QPalette>

namespace kolva::exportorders {

namespace {

// The grid level of the lines: the read-only, colour and visibility calls below all address their
// columns by this level and the field name.
constexpr int NivelLinha = 2;

db::Field &f(db::DataSet &d, const char *nome)
{
    return d.fieldByName(QLatin1String(nome));
}

// Insert counts as editing too, so a new line is treated like a changed one by emEdicao and
// BuscaDadosProduto.
bool editando(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// Takes the column by value and hands back the changed copy, so it can wrap either a plain or an
// editable column in the list in colunas.
ui::GridColumn soma(ui::GridColumn c)
{
    c.footer = ui::GridColumn::Footer::Sum;
    c.footerFormat = QStringLiteral(",0.000");
    return c;
}

ui::GridColumn editavel(const char *campo, const char *titulo, ui::GridColumn::Editor editor, const char *formato = "")
{
    ui::GridColumn c = colunaDaGrade(campo, titulo, formato, false);
    c.editor = editor;
    return c;
}

// Returns the query closed and owned by the caller; reabreLocaliza sets its parameters and opens
// it.
std::unique_ptr<db::Query> consulta(const QString &sql)
{
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->sql() << sql;
    return q;
}

} // namespace

// The public query pointers only point at what the unique_ptr members own, so nobody else may
// delete them. The handlers are set here, before abre first opens the lines, because afterOpen
// must already be in place by then.
LinhasContainerOrdem::LinhasContainerOrdem(ContextoContainer contexto, QObject *parent)
    : QObject(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("LinhasContainerOrdem"));
    m_linhas = std::make_unique<db::Query>();
    Q_ContainerProduto = m_linhas.get();
    Q_ContainerProduto->setDatabaseName(QStringLiteral("Data_Base"));
    preparaLinhasDaOrdem(*Q_ContainerProduto);
    // Written as the container editor writes its lines: at the post, by the
    // line's key, only the columns changed.
    Q_ContainerProduto->setUpdateTableName(QStringLiteral("KOLVA_VEN.CONTAINER_PRODUTO"));
    Q_ContainerProduto->setKeyFields({QStringLiteral("ID_CONTAINER_PRODUTO")});
    Q_ContainerProduto->setCachedUpdates(true);
    Q_ContainerProduto->setApplyOnPost(true);
    // Runs at each opening of the lines, since formats, update flags and the change handler are
    // put on the field objects of the open query.
    Q_ContainerProduto->afterOpen = [this](db::DataSet &d) {
        for (const char *c : {"PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO"})
            f(d, c).setDisplayFormat(QStringLiteral(",0.000"));
        // The stuffed figures are shown less the transfers: never written from here.
        for (const char *c : {"QUANTIDADE_EXPEDIDO", "PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO"})
            f(d, c).providerFlags().inUpdate = false;
        // Reacts to any change of the code, typed or set by pesquisaProduto, so neither path has
        // to call the lookup itself. BuscaDadosProduto does not write CODIGO_PRODUTO, so it does
        // not set off this handler again.
        f(d, "CODIGO_PRODUTO").onChange = [this](db::Field &) { BuscaDadosProduto(); };
    };
    DS_ContainerProduto = new db::DataSource(Q_ContainerProduto, this);
    DS_ContainerProduto->setObjectName(QStringLiteral("DS_ContainerProduto"));

    m_linha.sessao = m_ctx.sessao;
    // Read from the current row at the time of the call, because the lines of several containers
    // share this one query.
    m_linha.idContainer = [this] { return f(*Q_ContainerProduto, "ID_CONTAINER").value(); };
    m_linha.idOrdem = m_ctx.idOrdem;
    m_linha.empresaOrdem = m_ctx.empresaOrdem;
    m_linha.idInvoice = m_ctx.idInvoiceAtual;
    m_linha.parametro = m_ctx.parametro;
    m_linha.parametroTexto = m_ctx.parametroTexto;
    // Passes the line's own key, so the routine is told which line was posted; the container's own
    // post passes 0 there.
    m_linha.rateiaFrete = [this](const QVariant &idLinha) {
        rateiaFreteSeAtivo(m_ctx, f(*Q_ContainerProduto, "ID_CONTAINER").value(), idLinha);
    };
    m_linha.recalculaTotalInvoice = [this] { m_ctx.recalculaTotalInvoice(); };
    // The rules come first, so the totals are worked out from the values they leave in the row.
    // Both steps run before the write and can therefore still change what is stored.
    Q_ContainerProduto->beforePost = [this](db::DataSet &d) {
        antesDeGravarLinha(d, m_linha);
        calculaTotalProduto(d, m_ctx.parametro("UTILIZA_VALOR_BASE_FOB") == 1);
    };
    Q_ContainerProduto->afterPost = [this](db::DataSet &d) { depoisDeGravarLinha(d, m_linha); };
    Q_ContainerProduto->beforeDelete = [](db::DataSet &d) { antesDeExcluirLinha(d); };
    // After a delete only the invoice totals are recalculated; the freight callback is not called
    // from this handler.
    Q_ContainerProduto->afterDelete = [this](db::DataSet &) { m_ctx.recalculaTotalInvoice(); };

    // One text serves both price lists: %1 is the selected columns and %2 the grouping. Equal
    // prices fall into one row, and QUANTIDADE counts order items, not goods: items at 10, 10 and
    // 12.5 give 10 with 2 and 12.5 with 1. A product code of 0 switches the product filter off.
    const QString itens = QStringLiteral(
        "SELECT /*PRG# 7313*/ %1, COUNT(*) AS QUANTIDADE FROM KOLVA_VEN.ORDEM_VENDA_ITEM I "
        "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
        "WHERE I.ID_ORDEM_VENDA = :id_ordem_venda AND (:codigo_produto = 0 OR P.CODIGO_PRODUTO = :codigo_produto) "
        "GROUP BY %2 ORDER BY %2");
    m_localizaItem = consulta(itens.arg(QStringLiteral("I.VALOR_UNITARIO AS VALOR"), QStringLiteral("I.VALOR_UNITARIO")));
    Q_LocalizaItem = m_localizaItem.get();
    // Grouped by all three values, so the same FOB price with two different freights appears as
    // two rows.
    m_localizaProduto = consulta(itens.arg(QStringLiteral("I.VALOR_UNITARIO_FOB, I.VALOR_FRETE, I.VALOR_UNITARIO"),
                                           QStringLiteral("I.VALOR_UNITARIO_FOB, I.VALOR_FRETE, I.VALOR_UNITARIO")));
    Q_LocalizaProduto = m_localizaProduto.get();
}

// Closes the lines while the contexts captured by the handlers still exist; the members are
// destroyed only after this body.
LinhasContainerOrdem::~LinhasContainerOrdem()
{
    Q_ContainerProduto->close();
}

// The callbacks capture this object and the lists point at its queries, so the columns must not be
// used after it is gone.
std::vector<ui::GridColumn> LinhasContainerOrdem::colunas()
{
    ui::GridColumn empresa = editavel("CODIGO_EMPRESA", "Empresa", ui::GridColumn::Editor::Button);
    empresa.onButton = [this] { pesquisaEmpresa(); };
    empresa.validate = [this](const QVariant &v) { validaEmpresa(v); };
    ui::GridColumn produto = editavel("CODIGO_PRODUTO", "Produto", ui::GridColumn::Editor::Button);
    produto.onButton = [this] { pesquisaProduto(); };
    ui::GridColumn valor = editavel("VALOR", "Valor", ui::GridColumn::Editor::PickList, ",0.00000");
    valor.pickListEditable = true;
    valor.listSource = Q_LocalizaItem;
    valor.listField = QStringLiteral("VALOR");
    valor.postAtOnce = true;
    // Reloads the list each time it drops down, so the prices follow the product of the row now
    // focused, even after a mere scroll.
    valor.onPopup = [this] { reabreLocaliza(*Q_LocalizaItem); };
    ui::GridColumn fob = editavel("VALOR_UNITARIO_FOB", "Unitário FOB", ui::GridColumn::Editor::PickList, ",0.00000");
    fob.pickListEditable = true;
    fob.listSource = Q_LocalizaProduto;
    fob.listField = QStringLiteral("VALOR_UNITARIO_FOB");
    fob.onPopup = [this] { reabreLocaliza(*Q_LocalizaProduto); };
    // Quantities, weights and totals carry a footer sum; unit prices do not, as their sum would
    // mean nothing.
    return {
        empresa,
        editavel("SEQUENCIA_EMBARQUE", "Seq.", ui::GridColumn::Editor::Number),
        produto,
        colunaDaGrade("DESCRICAO_PRODUTO", "Descrição"),
        colunaDaGrade("DESCRICAO_TIPO_UNIDADE", "Und"),
        soma(editavel("QUANTIDADE", "Quantidade Pedido", ui::GridColumn::Editor::Number, ",0.000")),
        soma(colunaDaGrade("QUANTIDADE_EXPEDIDO", "Estufado (Und)", ",0.000")),
        soma(colunaDaGrade("PESO_EXPEDIDO", "Estufado (Peso Liq.)", ",0.000")),
        soma(colunaDaGrade("PESO_BRUTO_EXPEDIDO", "Estufado (Peso Bruto)", ",0.000")),
        valor,
        fob,
        soma(colunaDaGrade("VALOR_TOTAL_FOB", "Total FOB", ",0.000")),
        colunaDaGrade("VALOR_FRETE", "Frete", ",0.000"),
        soma(colunaDaGrade("VALOR_TOTAL", "Total Geral", ",0.000")),
        colunaDaGrade("CRITERIOS", "Critérios"),
    };
}

// Safe to call again for another order: the order is asked for anew and the lines are closed and
// reopened.
void LinhasContainerOrdem::abre()
{
    db::Session &s = m_ctx.sessao();
    // Older lines without a key get one before they can be told apart.
    db::Query semChave;
    // The session belongs to the context, so the shared_ptr gets a deleter that does nothing; a
    // normal one would destroy the session when this query goes out of scope.
    semChave.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
    semChave.sql() << QStringLiteral("SELECT DISTINCT CP.ID_CONTAINER FROM KOLVA_VEN.CONTAINER_PRODUTO CP "
                                     "JOIN KOLVA_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER "
                                     "JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE "
                                     "WHERE I.ID_ORDEM_VENDA = :id AND C.SEQUENCIAL_PEDIDO IS NOT NULL "
                                     "AND CP.ID_CONTAINER_PRODUTO IS NULL");
    semChave.paramByName(QStringLiteral("id")).setValue(m_ctx.idOrdem());
    semChave.open();
    for (semChave.first(); !semChave.eof(); semChave.next())
        atribuiIdContainerProduto(s, semChave.field(0).value());
    // Opened only after the keys are assigned, so the rows read here carry them; a line's update
    // is addressed by ID_CONTAINER_PRODUTO.
    Q_ContainerProduto->close();
    Q_ContainerProduto->paramByName(QStringLiteral("id_ordem_venda")).setValue(m_ctx.idOrdem());
    Q_ContainerProduto->open();
}

// Company and sequence are left as they are; only product, quantity and the two prices follow the
// container's state.
void LinhasContainerOrdem::aplicaEstado(ui::LevelGrid &grade, const EstadoContainer &estado)
{
    for (const char *c : {"CODIGO_PRODUTO", "QUANTIDADE", "VALOR_UNITARIO_FOB", "VALOR"})
        grade.setColumnReadOnly(NivelLinha, QLatin1String(c), !estado.produtoEditavel);
    // Prices the company does not let change are drawn read-only; their lists stay usable.
    const QColor cor = estado.produtoEditavel && estado.valoresCorSomenteLeitura
                           ? QApplication::palette().color(QPalette::Window)
                           : QColor();
    // An invalid QColor takes the colour off again, which matters when scrolling from a container
    // with locked prices to one without.
    for (const char *c : {"VALOR_UNITARIO_FOB", "VALOR"})
        grade.setColumnColor(NivelLinha, QLatin1String(c), cor);
}

// The comparison is exact, and the context's default gives an empty text, so without a configured
// value the column stays hidden.
void LinhasContainerOrdem::mostraSequencia(ui::LevelGrid &grade)
{
    grade.setColumnVisible(NivelLinha, QStringLiteral("SEQUENCIA_EMBARQUE"),
                           m_ctx.parametroTexto("TIPO_TRANSFERENCIA") == QLatin1String("F"));
}

// An unopened or empty line list returns before the question is asked, and any answer but Yes
// keeps the line.
void LinhasContainerOrdem::exclui()
{
    if (!Q_ContainerProduto->active() || Q_ContainerProduto->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
        return;
    Q_ContainerProduto->deleteRecord(); // written at once
}

// A row already in edit or insert is left alone, so what the user has typed so far stays.
void LinhasContainerOrdem::emEdicao()
{
    if (!editando(*Q_ContainerProduto))
        Q_ContainerProduto->edit();
}

// A null result means nothing was chosen; returning before emEdicao keeps an abandoned search from
// putting the row into edit.
void LinhasContainerOrdem::pesquisaEmpresa()
{
    const QVariant escolhida = pesquisaGlobal(QStringLiteral("SELECT /*PRG# 7313*/ CODIGO_EMPRESA AS \"Código\", "
                                                             "RAZAO_SOCIAL AS \"Razão Social\" FROM KOLVA_FIS.EMPRESA"),
                                              {}, 1);
    if (escolhida.isNull())
        return;
    emEdicao();
    f(*Q_ContainerProduto, "CODIGO_EMPRESA").setValue(escolhida);
}

// An empty or blank code is refused like an unknown one, without querying. The exception stops the
// entry, and it is silent because the warning has already been shown.
void LinhasContainerOrdem::validaEmpresa(const QVariant &codigo)
{
    const bool vazio = codigo.isNull() || codigo.toString().trimmed().isEmpty();
    if (!vazio
        && !valorSql(m_ctx.sessao(), QStringLiteral("SELECT 1 FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1"), {codigo})
                .isNull())
        return;
    ui::showWarning(QStringLiteral("Empresa informada não foi localizada!\nInforme uma empresa válida."),
                    QStringLiteral(".:: Advertência ::."));
    throw rtl::SilentAbort();
}

// Offers only products that have an item in this order; EXISTS keeps a product with several items
// from being listed more than once.
void LinhasContainerOrdem::pesquisaProduto()
{
    const QVariant escolhido =
        pesquisaGlobal(QStringLiteral("SELECT /*PRG# 7313*/ P.CODIGO_PRODUTO AS \"Código\", P.DESCRICAO AS \"Descrição\" "
                                      "FROM KOLVA_VEN.PRODUTO P WHERE EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM I "
                                      "WHERE I.ID_ORDEM_VENDA = :ordem AND I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)"),
                       {{QStringLiteral("ordem"), m_ctx.idOrdem()}}, 1);
    if (escolhido.isNull())
        return;
    emEdicao();
    f(*Q_ContainerProduto, "CODIGO_PRODUTO").setValue(escolhido); // the product entry follows
}

void LinhasContainerOrdem::BuscaDadosProduto()
{
    db::DataSet &l = *Q_ContainerProduto;
    // The change handler can also fire outside an edit, when writing to the fields would not be
    // allowed.
    if (!editando(l))
        return;
    db::Session &s = m_ctx.sessao();
    const QVariant codigo = f(l, "CODIGO_PRODUTO").value();
    f(l, "DESCRICAO_PRODUTO")
        .setValue(valorSql(s, QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"), {codigo}));
    // The sequence goes with the code and must change with it; an unknown code leaves it null,
    // like the description.
    f(l, "SEQUENCIAL_PRODUTO")
        .setValue(valorSql(s, QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"),
                           {codigo}));
    // The order item of the product: its unit and prices (a product without
    // one keeps the line's).
    db::Query item;
    item.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
    item.sql() << QStringLiteral("SELECT /*PRG# 7313*/ I.TIPO_UNIDADE, I.VALOR_UNITARIO, I.VALOR_UNITARIO_FOB, I.VALOR_FRETE "
                                 "FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P "
                                 "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                 "WHERE I.ID_ORDEM_VENDA = :ordem AND P.CODIGO_PRODUTO = :codigo");
    item.paramByName(QStringLiteral("ordem")).setValue(m_ctx.idOrdem());
    item.paramByName(QStringLiteral("codigo")).setValue(codigo);
    item.open();
    // The first row returned fills the line; a product's other prices remain available in the pick
    // lists. The item's VALOR_UNITARIO goes into the line's VALOR.
    if (!item.isEmpty()) {
        const QString tipo = item.field(0).asString();
        f(l, "TIPO_UNIDADE").setAsString(tipo);
        f(l, "VALOR").setValue(item.field(1).value());
        f(l, "VALOR_UNITARIO_FOB").setValue(item.field(2).value());
        f(l, "VALOR_FRETE").setValue(item.field(3).value());
        // Only "P" reads as weight; every other type is labelled "Unidade".
        f(l, "DESCRICAO_TIPO_UNIDADE").setAsString(tipo == QLatin1String("P") ? QStringLiteral("Peso") : QStringLiteral("Unidade"));
    }
    // Brings the "Valor" list in line with the new product at once; the FOB list is reloaded when
    // it drops down.
    reabreLocaliza(*Q_LocalizaItem);
}

// With no current line the code is 0 and the whole order's prices are listed; with code 4500 only
// that product's are.
void LinhasContainerOrdem::reabreLocaliza(db::Query &q)
{
    // The product code as a number, as the column holds it (0: every product).
    const qint64 codigo = Q_ContainerProduto->active() && !Q_ContainerProduto->isEmpty()
                              ? f(*Q_ContainerProduto, "CODIGO_PRODUTO").asInteger()
                              : 0;
    // The query is closed first so that the new parameters take effect with a fresh open.
    q.close();
    q.paramByName(QStringLiteral("id_ordem_venda")).setValue(m_ctx.idOrdem());
    q.paramByName(QStringLiteral("codigo_produto")).setAsInteger(codigo);
    q.open();
}

} // namespace kolva::exportorders
