/*
 * Edits how much of each order item belongs to one counter-mark, working on cached rows until the
 * editor saves. FormShow opens the saved shares, carregaItens merges the order's items into them,
 * and regraNome then decides whether the name can be typed. A tick posts its row and runs
 * regraNome again, except while m_carregando is set. On saving, validaItens must run before
 * gravaItens: it removes the unticked rows from the cache, gives new rows their ids and checks the
 * quantities, and gravaItens sends what remains. Closing the dialog cancels updates still in the
 * cache.
 */
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheContraMarca.h"

#include "core/Kolva.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Shows the message and then throws, so callers need no return after it and the rest of the save
// does not run.
[[noreturn]] void recusa(const QString &texto)
{
    ui::showError(texto);
    throw rtl::SilentAbort();
}

bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

} // namespace

TF_OrdemVendaExportacaoDetalheContraMarca::TF_OrdemVendaExportacaoDetalheContraMarca(ContextoOrdemVenda &contexto,
                                                                                     db::DataSource *dsContraMarca,
                                                                                     QWidget *parent)
    : TF_DetailGrid5(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheContraMarca"));
    setWindowTitle(QStringLiteral("Detalhes Contra Marca"));

    m_itens = std::make_unique<db::Query>();
    Q_ContraMarcaItem = m_itens.get();
    Q_ContraMarcaItem->setDatabaseName(QStringLiteral("Data_Base"));
    // VOLUME starts as a copy of QUANTIDADE, but carregaItens overwrites it with the quantity
    // still free for the item. SELECIONADO is a constant 0 here, and carregaItens sets it to 1 for
    // the shares already saved.
    Q_ContraMarcaItem->sql()
        << QStringLiteral("SELECT CI.ID_OV_CONTRA_MARCA_ITEM, CI.ID_ORDEM_VENDA_CONTRA_MARCA, CI.ID_ORDEM_VENDA_ITEM, CI.QUANTIDADE,")
        << QStringLiteral("  P.CODIGO_PRODUTO, I.SEQUENCIAL_PRODUTO, P.DESCRICAO AS DESCRICAO_PRODUTO,")
        << QStringLiteral("  CASE WHEN I.TIPO_UNIDADE = 'P' THEN 'Peso' ELSE 'Unidade' END AS DESC_TIPO_UNIDADE,")
        << QStringLiteral("  CI.QUANTIDADE AS VOLUME, CI.QUANTIDADE AS PESO, 0 AS SELECIONADO")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI")
        << QStringLiteral("JOIN KOLVA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA_ITEM = CI.ID_ORDEM_VENDA_ITEM")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO")
        << QStringLiteral("WHERE CI.ID_ORDEM_VENDA_CONTRA_MARCA = :id_ordem_venda_contra_marca")
        << QStringLiteral("ORDER BY P.CODIGO_PRODUTO, I.SEQUENCIAL_PRODUTO");
    m_updItens = std::make_unique<db::UpdateSql>();
    upd_ContraMarcaItem = m_updItens.get();
    // The insert and update statements name just the four columns of the item table. The tick,
    // VOLUME and the product columns that carregaItens fills in therefore stay in the cache and
    // are not written.
    upd_ContraMarcaItem->insertSql()
        << QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM (ID_OV_CONTRA_MARCA_ITEM, "
                          "ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA_ITEM, QUANTIDADE)")
        << QStringLiteral("VALUES (:ID_OV_CONTRA_MARCA_ITEM, :ID_ORDEM_VENDA_CONTRA_MARCA, :ID_ORDEM_VENDA_ITEM, :QUANTIDADE)");
    upd_ContraMarcaItem->modifySql()
        << QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM SET ID_ORDEM_VENDA_CONTRA_MARCA = "
                          ":ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA_ITEM = :ID_ORDEM_VENDA_ITEM, QUANTIDADE = :QUANTIDADE")
        << QStringLiteral("WHERE ID_OV_CONTRA_MARCA_ITEM = :OLD_ID_OV_CONTRA_MARCA_ITEM");
    upd_ContraMarcaItem->deleteSql()
        << QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM WHERE ID_OV_CONTRA_MARCA_ITEM = "
                          ":OLD_ID_OV_CONTRA_MARCA_ITEM");
    Q_ContraMarcaItem->setUpdateObject(upd_ContraMarcaItem);
    // Edits, appended rows and deletions wait in the cache until gravaItens applies them or
    // FormClose cancels them.
    Q_ContraMarcaItem->setCachedUpdates(true);
    // A new row draws its id only when it is saved (validaItens): the
    // dialog lists every item the counter-mark may take, and a row merely
    // listed must not use up a number.
    Q_ContraMarcaItem->afterInsert = [this](db::DataSet &d) {
        // carregaItens appends rows without setting this key itself, so the link to the
        // counter-mark comes from here.
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_CONTRA_MARCA")).setValue(contraMarca("ID_ORDEM_VENDA_CONTRA_MARCA").value());
    };
    Q_ContraMarcaItem->afterOpen = [this](db::DataSet &d) {
        // A tick is posted at once and decides whether the name may change.
        d.fieldByName(QStringLiteral("SELECIONADO")).onChange = [this](db::Field &) {
            // carregaItens sets the tick before the other columns. Without this test the handler
            // would post a located row half filled, and regraNome would move the cursor in the
            // middle of the load.
            if (m_carregando)
                return;
            if (Q_ContraMarcaItem->state() == db::DataSetState::Edit)
                Q_ContraMarcaItem->post();
            regraNome();
        };
    };
    dsContraMarcaItem = new db::DataSource(Q_ContraMarcaItem, this);
    dsContraMarcaItem->setObjectName(QStringLiteral("dsContraMarcaItem"));

    m_itensOrdem = std::make_unique<db::Query>();
    Q_ItensOrdem = m_itensOrdem.get();
    Q_ItensOrdem->setDatabaseName(QStringLiteral("Data_Base"));
    // The LEFT JOIN keeps items whose product is not found. The same result serves twice:
    // carregaItens builds the rows from it, and validaItens takes the upper limit of each share
    // from it.
    Q_ItensOrdem->sql()
        << QStringLiteral("SELECT I.ID_ORDEM_VENDA_ITEM, I.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO AS DESC_PRODUTO,")
        << QStringLiteral("  CASE WHEN I.TIPO_UNIDADE = 'P' THEN 'Peso' ELSE 'Unidade' END AS DESCRICAO_TIPO_UNIDADE, I.QUANTIDADE")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_ITEM I LEFT JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO")
        << QStringLiteral("WHERE I.ID_ORDEM_VENDA = :id_ordem_venda ORDER BY P.CODIGO_PRODUTO, I.SEQUENCIAL_PRODUTO, I.ID_ORDEM_VENDA_ITEM");

    auto *raiz = new QVBoxLayout(clientArea());
    auto *nome = new QFormLayout();
    edtContraMarca = new ui::DbEdit(clientArea());
    edtContraMarca->setObjectName(QStringLiteral("edtContraMarca"));
    // The box is bound to the editor's counter-mark row, so a typed name goes there and not into
    // this dialog's item query.
    ui::bindField(edtContraMarca, dsContraMarca, QStringLiteral("CONTRA_MARCA"));
    nome->addRow(QStringLiteral("Contra Marca"), edtContraMarca);
    raiz->addLayout(nome);
    // The columns are set later, in carregaItens, because the caption and the number format depend
    // on the items' unit.
    grdItens = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    raiz->addWidget(grdItens, 1);
    FirstTabField = edtContraMarca;
    resize(800, 460);
}

TF_OrdemVendaExportacaoDetalheContraMarca::~TF_OrdemVendaExportacaoDetalheContraMarca()
{
    // The hooks capture this dialog, so they are removed before the queries close and are
    // destroyed.
    Q_ContraMarcaItem->afterInsert = nullptr;
    Q_ContraMarcaItem->afterOpen = nullptr;
    Q_ContraMarcaItem->close();
    Q_ItensOrdem->close();
}

db::Session &TF_OrdemVendaExportacaoDetalheContraMarca::sessao() const
{
    return core::sessaoDataBase();
}

db::Field &TF_OrdemVendaExportacaoDetalheContraMarca::contraMarca(const char *campo) const
{
    return MainTable->fieldByName(QLatin1String(campo));
}

void TF_OrdemVendaExportacaoDetalheContraMarca::FormShow()
{
    TF_DetailGrid5::FormShow();
    // The saved shares must be open before carregaItens, which looks each item up in them.
    // regraNome comes last because the tick handler is silent during the load and has not yet
    // judged the name.
    Q_ContraMarcaItem->close();
    Q_ContraMarcaItem->paramByName(QStringLiteral("id_ordem_venda_contra_marca"))
        .setValue(contraMarca("ID_ORDEM_VENDA_CONTRA_MARCA").value());
    Q_ContraMarcaItem->open();
    carregaItens();
    regraNome();
}

bool TF_OrdemVendaExportacaoDetalheContraMarca::FormClose()
{
    // When the base class refuses to close, the cached rows are left untouched and editing can go
    // on.
    if (!TF_DetailGrid5::FormClose())
        return false;
    // Rows not saved stay behind only until the next showing.
    Q_ContraMarcaItem->cancelUpdates();
    Q_ContraMarcaItem->close();
    return true;
}

// Quantity of the product held by the order's saved counter-mark rows,
// leaving out the rows of the counter-mark being edited (or one row).
double TF_OrdemVendaExportacaoDetalheContraMarca::reservado(const QVariant &sequencialProduto,
                                                            const QVariant &excluirItem) const
{
    // Works in two ways. Without excluirItem the whole counter-mark is left out, through CM; with
    // it just that one row is left out, through ITEM. The filter not in use gets -1 as an id that
    // should match nothing. If 30 of a product are saved in this counter-mark and 20 and 10 in
    // others, the first way gives 30, the sum of the others.
    db::Params p;
    p.add(QStringLiteral("OV")).setValue(m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value());
    p.add(QStringLiteral("PRODUTO")).setValue(sequencialProduto);
    p.add(QStringLiteral("CM")).setValue(excluirItem.isValid() ? QVariant(-1) : contraMarca("ID_ORDEM_VENDA_CONTRA_MARCA").value());
    p.add(QStringLiteral("ITEM")).setValue(excluirItem.isValid() ? excluirItem : QVariant(-1));
    // COALESCE turns the null sum of no rows into 0. The sum comes from the database, so shares
    // changed in this dialog but not yet applied are not in it.
    return sessao()
        .scalar(QStringLiteral("SELECT COALESCE(SUM(CI.QUANTIDADE), 0) FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM CI "
                               "JOIN KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA M ON M.ID_ORDEM_VENDA_CONTRA_MARCA = CI.ID_ORDEM_VENDA_CONTRA_MARCA "
                               "JOIN KOLVA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA_ITEM = CI.ID_ORDEM_VENDA_ITEM "
                               "WHERE M.ID_ORDEM_VENDA = :OV AND I.SEQUENCIAL_PRODUTO = :PRODUTO "
                               "AND M.ID_ORDEM_VENDA_CONTRA_MARCA <> :CM AND CI.ID_OV_CONTRA_MARCA_ITEM <> :ITEM"),
                p)
        .toDouble();
}

void TF_OrdemVendaExportacaoDetalheContraMarca::carregaItens()
{
    // The state of the counter-mark row decides the defaults: a new one starts with all that is
    // free already ticked, while an existing one gets its missing items listed but unticked.
    const bool novo = MainTable->state() == db::DataSetState::Insert;
    Q_ItensOrdem->close();
    Q_ItensOrdem->paramByName(QStringLiteral("id_ordem_venda"))
        .setValue(m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value());
    Q_ItensOrdem->open();
    // Keeps this text when the order has no items; otherwise it ends up as the unit of the last
    // item read.
    QString unidade = QStringLiteral("Quantidade");
    m_carregando = true;
    struct Fim {
        bool &f;
        // Resets the flag on an exception too. Left at true, it would make the dialog ignore ticks
        // from then on.
        ~Fim() { f = false; }
    } fim{m_carregando};
    auto item = [this](const char *c) -> db::Field & { return Q_ItensOrdem->fieldByName(QLatin1String(c)); };
    for (Q_ItensOrdem->first(); !Q_ItensOrdem->eof(); Q_ItensOrdem->next()) {
        unidade = item("DESCRICAO_TIPO_UNIDADE").asString();
        const QVariant produto = item("SEQUENCIAL_PRODUTO").value();
        // For an item of 100 with 60 held by other counter-marks, livre is 40. This counter-mark's
        // own saved share is not subtracted, so 40 is the most it may hold, not what it could
        // still add.
        const double livre = item("QUANTIDADE").asFloat() - reservado(produto, QVariant());
        if (Q_ContraMarcaItem->locate(QStringLiteral("SEQUENCIAL_PRODUTO"), produto)) {
            Q_ContraMarcaItem->edit();
            // A saved share keeps its own quantity. With 25 saved and 40 free, the row shows 25
            // and VOLUME becomes 40.
            Q_ContraMarcaItem->fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1);
        } else {
            // On an existing counter-mark an item with nothing left is still listed, unticked.
            if (novo && livre <= 0)
                continue; // nothing left of this item
            Q_ContraMarcaItem->append();
            Q_ContraMarcaItem->fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(livre);
            // The tick alone decides whether the row outlives the save, since validaItens deletes
            // the rows left at 0.
            Q_ContraMarcaItem->fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(novo ? 1 : 0);
        }
        auto linha = [this](const char *c) -> db::Field & { return Q_ContraMarcaItem->fieldByName(QLatin1String(c)); };
        linha("CODIGO_PRODUTO").setValue(item("CODIGO_PRODUTO").value());
        linha("ID_ORDEM_VENDA_ITEM").setValue(item("ID_ORDEM_VENDA_ITEM").value());
        linha("SEQUENCIAL_PRODUTO").setValue(produto);
        linha("DESCRICAO_PRODUTO").setValue(item("DESC_PRODUTO").value());
        linha("DESC_TIPO_UNIDADE").setValue(item("DESCRICAO_TIPO_UNIDADE").value());
        linha("VOLUME").setAsFloat(livre);
        // The tick handler is silent during the load, so the row is posted here, once its columns
        // are filled.
        Q_ContraMarcaItem->post();
    }
    Q_ContraMarcaItem->first();
    // The grid: the tick, the product and, in the band "Quantidade", the
    // unit type and the share, captioned with the items' unit; its footer
    // sums what the items leave free. The share is shown with decimals when
    // the item current in the order's item list is sold by weight.
    const QString formato = unidadeDoItemAtual(unidade) == QLatin1String("Peso") ? QStringLiteral(",0.00") : QStringLiteral(",0");
    // One format serves the whole column, so the weight or unit choice is made once for the grid
    // and not row by row.
    Q_ContraMarcaItem->fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(formato);
    ui::GridColumn habilitar{QStringLiteral("SELECIONADO"), QStringLiteral("Habilitar")};
    habilitar.checkBox = true;
    ui::GridColumn produto{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto")};
    ui::GridColumn descricao{QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Descrição")};
    ui::GridColumn tipo{QStringLiteral("DESC_TIPO_UNIDADE"), QStringLiteral("Tipo")};
    ui::GridColumn quantidade{QStringLiteral("QUANTIDADE"), unidade, formato};
    quantidade.alignment = Qt::AlignRight | Qt::AlignVCenter;
    quantidade.editor = ui::GridColumn::Editor::Number;
    quantidade.footer = ui::GridColumn::Footer::Sum;
    // VOLUME is filled while loading, so the footer does not move when a share is typed.
    quantidade.footerFieldName = QStringLiteral("VOLUME");
    quantidade.footerFormat = QStringLiteral("#,##0.00");
    produto.readOnly = descricao.readOnly = tipo.readOnly = true;
    grdItens->setDataSource(dsContraMarcaItem, {habilitar, produto, descricao, tipo, quantidade});
    int i = 0;
    // Widths follow the order of the columns given just above, from the tick to the quantity.
    for (int largura : {70, 70, 280, 70, 120})
        grdItens->setColumnWidth(i++, largura);
    grdItens->setBands({{QStringLiteral("Quantidade"), {QStringLiteral("DESC_TIPO_UNIDADE"), QStringLiteral("QUANTIDADE")}}});
}

QString TF_OrdemVendaExportacaoDetalheContraMarca::unidadeDoItemAtual(const QString &semItem) const
{
    db::Query &produtos = m_contexto.query(QStringLiteral("Q_Produto"));
    if (!produtos.active() || produtos.isEmpty())
        return semItem;
    return produtos.fieldByName(QStringLiteral("DESCRICAO_TIPO_UNIDADE")).asString();
}

void TF_OrdemVendaExportacaoDetalheContraMarca::regraNome()
{
    bool algum = false;
    // A new counter-mark skips the search and keeps its name editable even with ticked rows, which
    // is how carregaItens starts it.
    if (MainTable->state() != db::DataSetState::Insert && Q_ContraMarcaItem->active()) {
        const int atual = Q_ContraMarcaItem->recNo();
        Q_ContraMarcaItem->disableControls();
        // Stops soon after the first tick found, since one is enough to lock the name.
        for (Q_ContraMarcaItem->first(); !Q_ContraMarcaItem->eof() && !algum; Q_ContraMarcaItem->next())
            algum = Q_ContraMarcaItem->fieldByName(QStringLiteral("SELECIONADO")).asInteger() == 1;
        // The tick handler calls this method while the user is on a row, so the cursor has to
        // return there.
        Q_ContraMarcaItem->setRecNo(atual);
        Q_ContraMarcaItem->enableControls();
    }
    // validaItens reads this state back: it asks for a name just when the box can be typed in.
    edtContraMarca->setReadOnly(algum);
    edtContraMarca->setStyleSheet(algum ? QStringLiteral("background-color: palette(button);") : QString());
}

// Checks the name, then row by row the share, the production and the item's limit, and at last the
// total. A refusal leaves by an exception, so gravaItens must not be reached after one. On success
// the cache holds ticked rows only, all of them with an id.
void TF_OrdemVendaExportacaoDetalheContraMarca::validaItens()
{
    // A counter-mark is known by its name: one the person can still type is
    // not saved without it.
    if (!edtContraMarca->isReadOnly()
        && contraMarca("CONTRA_MARCA").asString().trimmed().isEmpty()) {
        ui::showWarning(QStringLiteral("ATENÇÃO: É necessário informar a Contra Marca."));
        edtContraMarca->setFocus();
        throw rtl::SilentAbort();
    }
    // A quantity still being typed is posted first, otherwise the loop would move off an open
    // edit.
    if (emEdicao(*Q_ContraMarcaItem))
        Q_ContraMarcaItem->post();
    const QVariant ordem = m_contexto.MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
    double total = 0;
    QString unidade;
    Q_ContraMarcaItem->first();
    while (!Q_ContraMarcaItem->eof()) {
        auto linha = [this](const char *c) -> db::Field & { return Q_ContraMarcaItem->fieldByName(QLatin1String(c)); };
        if (linha("SELECIONADO").asInteger() == 0) {
            // No next() here: with A unticked and B ticked, deleting A makes B current, and a
            // further step would leave B unchecked. Unticking a saved share is also how it is
            // removed, as gravaItens sends the deletion.
            Q_ContraMarcaItem->deleteRecord(); // the next row becomes current
            continue;
        }
        const double quantidade = linha("QUANTIDADE").asFloat();
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(quantidade > 0))
            recusa(QStringLiteral("Atenção! É Necessário informar a quantidade!"));
        // The id is needed before the checks below, which bind it, and a valid one makes reservado
        // leave out just this row. It stays in the cached row, so a new try after a refusal does
        // not draw another number.
        if (linha("ID_OV_CONTRA_MARCA_ITEM").isNull()) {
            Q_ContraMarcaItem->edit();
            linha("ID_OV_CONTRA_MARCA_ITEM")
                .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_VEN.SQ_OV_CONTRA_MARCA_ITEM")));
            Q_ContraMarcaItem->post();
        }
        // Production already programmed for this share.
        db::Query op;
        op.setDatabaseName(QStringLiteral("Data_Base"));
        op.sql() << QStringLiteral("SELECT ID_TABELA_PCP, QUANTIDADE_PRODUZIR FROM KOLVA_PCP.ITEM_TABELA_PCP "
                                   "WHERE ID_OV_CONTRA_MARCA_ITEM = :ITEM ORDER BY ID_TABELA_PCP");
        op.paramByName(QStringLiteral("ITEM")).setValue(linha("ID_OV_CONTRA_MARCA_ITEM").value());
        op.open();
        // Adds up the production rows of this share. With 30 and 20 programmed, a share of 45 is
        // refused and one of 50 passes. The order numbers are gathered for the message, which cuts
        // their list at 100 characters.
        double programado = 0;
        QStringList ordens;
        for (op.first(); !op.eof(); op.next()) {
            programado += op.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIR")).asFloat();
            ordens << QStringLiteral("OP ") + op.fieldByName(QStringLiteral("ID_TABELA_PCP")).asString();
        }
        if (quantidade < programado)
            recusa(QStringLiteral("Atenção! A Quantidade da Contra Marca não pode ser menor que a programada na Ordem de Produção (")
                   + ordens.join(QStringLiteral(", ")).left(100) + QStringLiteral(") ! "));
        // The item's quantity bounds this share and the other counter-marks' together.
        const QVariant produto = linha("SEQUENCIAL_PRODUTO").value();
        if (Q_ItensOrdem->locate(QStringLiteral("SEQUENCIAL_PRODUTO"), produto)) {
            unidade = Q_ItensOrdem->fieldByName(QStringLiteral("DESCRICAO_TIPO_UNIDADE")).asString();
            // Takes the saved shares of the product without this row, because the quantity now in
            // the grid replaces what the row had saved.
            const double outras = reservado(produto, linha("ID_OV_CONTRA_MARCA_ITEM").value());
            // For an item of 100 with 60 elsewhere, 40 passes and 41 is refused. The small
            // tolerance absorbs binary rounding: 0.1 + 0.2 comes out slightly above 0.3 and would
            // otherwise fail against an item of 0.3.
            if (quantidade + outras > Q_ItensOrdem->fieldByName(QStringLiteral("QUANTIDADE")).asFloat() + 1e-9)
                recusa(QStringLiteral("Atenção! Peso programado nas contra marcas (") + contraMarca("CONTRA_MARCA").asString()
                       + QStringLiteral("), é maior que o informado para o item da O.V, produto (")
                       + linha("CODIGO_PRODUTO").asString() + QStringLiteral(" - ")
                       + Q_ItensOrdem->fieldByName(QStringLiteral("DESC_PRODUTO")).asString() + QStringLiteral(")! "));
        }
        // Unticked rows have left the loop before this point, so the total covers ticked shares
        // only.
        total += quantidade;
        Q_ContraMarcaItem->next();
    }
    // The market of destination's limit (none when the market sets none).
    auto ordemCampo = [this](const char *c) -> db::Field & { return m_contexto.MainTable->fieldByName(QLatin1String(c)); };
    const QString destino = ordemCampo("ID_DESTINO_ABATE").asString() + QStringLiteral(" - ")
                            + ordemCampo("DESCRICAO_DESTINO_ABATE").asString();
    db::Field &maxPeso = contraMarca("QUANTIDADE_MAXIMA_PESO");
    db::Field &maxVolume = contraMarca("QUANTIDADE_MAXIMA_VOLUME");
    // unidade picks which of the two limits applies, and a null limit is not checked. A total
    // equal to the limit passes: with a maximum of 24000, 24000 is accepted and 24001 refused.
    // With no ticked row unidade stays empty and neither test applies.
    if (unidade == QLatin1String("Peso") && !maxPeso.isNull() && total > maxPeso.asFloat())
        recusa(QStringLiteral("Atenção! A soma do Peso dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino ")
               + destino + QStringLiteral(", ") + rtl::FormatFloat(QStringLiteral("#,##0"), maxPeso.asFloat())
               + QStringLiteral(" Kg! "));
    if (unidade == QLatin1String("Unidade") && !maxVolume.isNull() && total > maxVolume.asFloat())
        recusa(QStringLiteral("Atenção! A soma do valume dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino ")
               + destino + QStringLiteral(", ") + rtl::FormatFloat(QStringLiteral("##0"), maxVolume.asFloat())
               + QStringLiteral(" Caixas! "));
    // The loop ends past the last row, so the cursor is put back on the first one for the grid.
    Q_ContraMarcaItem->first();
}

void TF_OrdemVendaExportacaoDetalheContraMarca::gravaItens()
{
    // Does nothing when the item query is closed. Otherwise the cached inserts, changes and
    // deletions go out through upd_ContraMarcaItem. It needs validaItens to have run first,
    // because appended rows have no id until then.
    if (Q_ContraMarcaItem->active())
        Q_ContraMarcaItem->applyUpdates();
}

} // namespace kolva::exportorders
