/*
 * Edits one product line of a container directly on the line dataset it receives, so what the user
 * types goes straight into the current row. The constructor builds and binds the controls, and
 * FormShow then decides what may be edited from the container row, read through the editor's
 * MainTable, and from the context parameters. Leaving a field looks up or checks its value, and
 * the searches write the chosen value and then run the same follow-up steps. Totals are left to
 * the container editor's CalculaTotalProduto. A rejected value shows a warning and throws
 * SilentAbort, so nothing after the check runs.
 */
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainerProduto.h"

#include "exportorders/editor/ControlesContainer.h"
#include "exportorders/editor/ParametrosSql.h"
#include "exportorders/containers/RegrasLinhaContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoCriterioExpedicaoContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// Insert counts as editing too, so a caller testing this does not call edit() on a row that is
// still being added.
bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// Sets the enabled state as well as the colour, so it overrides what habilitaCampos decided for
// the widget. The empty style sheet brings back the default look when the dialog is shown again
// with the field open.
void pinta(QWidget *w, bool habilitado)
{
    w->setEnabled(habilitado);
    w->setStyleSheet(habilitado ? QString() : QStringLiteral("background-color: #d4d0c8;"));
}

} // namespace

// Builds, binds and connects only, without reading the line or the container. Whatever depends on
// their values is decided in FormShow, each time the dialog is shown.
TF_OrdemVendaExportacaoDetalheContainerProduto::TF_OrdemVendaExportacaoDetalheContainerProduto(
    db::Query &linhas, db::DataSource *ds, TF_OrdemVendaExportacaoDetalheContainer &editor, const ContextoContainer &contexto,
    QWidget *parent)
    : TF_DetailGrid5(parent), m_linhas(linhas), m_ds(ds), m_editor(editor), m_contexto(contexto)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheContainerProduto"));
    setWindowTitle(QStringLiteral("Item do Container"));
    QWidget *area = clientArea();
    auto *g = new QGridLayout(area);
    auto edit = [&](QWidget *pai, const char *nome, const char *c, bool leitura = false) {
        return editDoCampo(pai, nome, ds, c, leitura);
    };
    int linha = 0;
    // Lays out one grid row: code, search button and read-only description. The controls are
    // handed back through the reference parameters, and the row counter advances at the end, so
    // the order of the calls is the order on screen.
    auto codigo = [&](const char *rotulo, ui::DbEdit *&e, QToolButton *&b, ui::DbEdit *&d, const char *nome, const char *c,
                      const char *nomeBotao, const char *nomeDesc, const char *campoDesc) {
        e = edit(area, nome, c);
        b = botaoDePesquisa(area, nomeBotao, e, this);
        d = edit(area, nomeDesc, campoDesc, true);
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), area), linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(b, linha, 2);
        g->addWidget(d, linha, 3, 1, 3);
        ++linha;
    };
    codigo("Empresa", edtEmpresa, btnEmpresa, edtRazaoEmpresa, "edtEmpresa", "CODIGO_EMPRESA", "btnEmpresa",
           "edtRazaoEmpresa", "RAZAO_SOCIAL_EMPRESA");
    codigo("Produto", edtProduto, btnProduto, edtDescProduto, "edtProduto", "CODIGO_PRODUTO", "btnProduto", "edtDescProduto",
           "DESCRICAO_PRODUTO");
    // Label and edit share a panel so that FormShow can hide both with one call.
    pnlSequencia = new QWidget(area);
    pnlSequencia->setObjectName(QStringLiteral("pnlSequencia"));
    auto *ls = new QHBoxLayout(pnlSequencia);
    ls->setContentsMargins(0, 0, 0, 0);
    edtSequencia = edit(pnlSequencia, "edtSequencia", "SEQUENCIAL_ITEM_PEDIDO");
    ls->addWidget(new QLabel(QStringLiteral("Sequência"), pnlSequencia));
    ls->addWidget(edtSequencia);
    g->addWidget(pnlSequencia, linha, 0, 1, 2);
    rgUnidade = new ui::DbRadioGroup(QStringLiteral("Unidade"), area);
    rgUnidade->setObjectName(QStringLiteral("rgUnidade"));
    rgUnidade->setItems({QStringLiteral("Peso"), QStringLiteral("Unidade")});
    // Values pair with the items by position: "Peso" stores P and "Unidade" stores U. Reordering
    // one list without the other would change what is stored.
    rgUnidade->setValues({QStringLiteral("P"), QStringLiteral("U")});
    ui::bindField(rgUnidade, ds, QStringLiteral("TIPO_UNIDADE"));
    // The unit is shown but not chosen here; BuscaDadosProdutoOrdem copies it from the order item.
    rgUnidade->setEnabled(false);
    // Spans two grid rows, as does the dispatch place beside it, which is why the quantity can
    // take the next row in the left columns.
    g->addWidget(rgUnidade, linha, 2, 2, 2);
    rgLocalExpedicao = new ui::DbRadioGroup(QStringLiteral("Local Expedição"), area);
    rgLocalExpedicao->setObjectName(QStringLiteral("rgLocalExpedicao"));
    rgLocalExpedicao->setItems({QStringLiteral("Local"), QStringLiteral("Armazem")});
    rgLocalExpedicao->setValues({QStringLiteral("L"), QStringLiteral("A")});
    ui::bindField(rgLocalExpedicao, ds, QStringLiteral("LOCAL_EXPEDICAO"));
    g->addWidget(rgLocalExpedicao, linha, 4, 2, 2);
    ++linha;
    edtQuantidade = edit(area, "edtQuantidade", "QUANTIDADE");
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), area), linha, 0);
    g->addWidget(edtQuantidade, linha, 1);
    ++linha;
    edtValor = edit(area, "edtValor", "VALOR");
    btnValor = botaoDePesquisa(area, "btnValor", edtValor, this);
    g->addWidget(new QLabel(QStringLiteral("Vlr Venda Unitário"), area), linha, 0);
    g->addWidget(edtValor, linha, 1);
    g->addWidget(btnValor, linha, 2);
    edtDesconto = edit(area, "edtDesconto", "VALOR_DESCONTO_TRANSFERENCIA");
    g->addWidget(new QLabel(QStringLiteral("Vlr Desconto Unitário"), area), linha, 3);
    g->addWidget(edtDesconto, linha, 4);
    ++linha;
    // The FOB price, its search button and the freight sit in one panel, because FormShow shows or
    // hides them together.
    pnlFob = new QWidget(area);
    pnlFob->setObjectName(QStringLiteral("pnlFob"));
    auto *lf = new QHBoxLayout(pnlFob);
    lf->setContentsMargins(0, 0, 0, 0);
    edtValorFob = edit(pnlFob, "edtValorFob", "VALOR_UNITARIO_FOB");
    btnValorFob = botaoDePesquisa(pnlFob, "btnValorFob", edtValorFob, this);
    edtFrete = edit(pnlFob, "edtFrete", "VALOR_FRETE");
    lf->addWidget(new QLabel(QStringLiteral("Vlr FOB Unitário"), pnlFob));
    lf->addWidget(edtValorFob);
    lf->addWidget(btnValorFob);
    lf->addWidget(new QLabel(QStringLiteral("Vlr Frete"), pnlFob));
    lf->addWidget(edtFrete);
    g->addWidget(pnlFob, linha, 0, 1, 6);
    ++linha;
    grpEstufado = new QGroupBox(QStringLiteral("Estufado"), area);
    grpEstufado->setObjectName(QStringLiteral("grpEstufado"));
    auto *le = new QHBoxLayout(grpEstufado);
    edtEstufadoUnd = edit(grpEstufado, "edtEstufadoUnd", "QUANTIDADE_EXPEDIDO");
    edtEstufadoPeso = edit(grpEstufado, "edtEstufadoPeso", "PESO_EXPEDIDO");
    le->addWidget(new QLabel(QStringLiteral("Und"), grpEstufado));
    le->addWidget(edtEstufadoUnd);
    le->addWidget(new QLabel(QStringLiteral("Peso"), grpEstufado));
    le->addWidget(edtEstufadoPeso);
    g->addWidget(grpEstufado, linha, 0, 1, 6);
    ++linha;
    edtDescricaoCliente = edit(area, "edtDescricaoCliente", "DESCRICAO_CLIENTE");
    g->addWidget(new QLabel(QStringLiteral("Descrição do Produto no Cliente"), area), linha, 0, 1, 2);
    g->addWidget(edtDescricaoCliente, linha, 2, 1, 4);
    ++linha;
    auto *venda = new QGroupBox(QStringLiteral("Venda"), area);
    auto *lv = new QHBoxLayout(venda);
    edtTotal = edit(venda, "edtTotal", "VALOR_TOTAL", true);
    edtTotalFob = edit(venda, "edtTotalFob", "VALOR_TOTAL_FOB", true);
    lv->addWidget(new QLabel(QStringLiteral("Valor Total"), venda));
    lv->addWidget(edtTotal);
    lv->addWidget(new QLabel(QStringLiteral("Valor Total(FOB)"), venda));
    lv->addWidget(edtTotalFob);
    auto *transf = new QGroupBox(QStringLiteral("Venda (Descontos Transferência)"), area);
    auto *lt = new QHBoxLayout(transf);
    edtTotalTransferencia = edit(transf, "edtTotalTransferencia", "VALOR_TOTAL_TRANSFERENCIA", true);
    edtTotalFobTransferencia = edit(transf, "edtTotalFobTransferencia", "VALOR_TOTAL_FOB_TRANSFERENCIA", true);
    lt->addWidget(edtTotalTransferencia);
    lt->addWidget(edtTotalFobTransferencia);
    g->addWidget(venda, linha, 0, 1, 3);
    g->addWidget(transf, linha, 3, 1, 3);

    B_Criterios = ui::makeSpeedButton(this, QStringLiteral("B_Criterios"), QStringLiteral("&Critérios Expedição"),
                                      QStringLiteral("Critérios de expedição do item"));
    addToolButton(B_Criterios);
    connect(B_Criterios, &QToolButton::clicked, this, [this] { ui::guard([this] { B_CriteriosClick(); }); });
    // The position in the array is the number passed to pesquisa: 0 company, 1 product, 2 unit
    // value, 3 FOB unit value. A button added or moved here needs the matching case there.
    for (int q = 0; q < 4; ++q) {
        QToolButton *b = std::array{btnEmpresa, btnProduto, btnValor, btnValorFob}[size_t(q)];
        connect(b, &QToolButton::clicked, this, [this, q] { ui::guard([this, q] { pesquisa(q); }); });
    }
    edtEmpresa->onExit = [this](QWidget &) { saiEmpresa(); };
    edtProduto->onExit = [this](QWidget &) { saiProduto(); };
    edtValor->onExit = [this](QWidget &) { saiValor(false); };
    edtValorFob->onExit = [this](QWidget &) { saiValor(true); };
    // Quantity and discount have nothing to look up or check on leaving; they only change the
    // totals.
    for (ui::DbEdit *e : {edtQuantidade, edtDesconto})
        e->onExit = [this](QWidget &) { m_editor.CalculaTotalProduto(); };
    FirstTabField = edtEmpresa;
    resize(820, 460);
}

// Fields of the product line. Those of the container are read through m_editor.MainTable instead,
// so the two must not be mixed up.
db::Field &TF_OrdemVendaExportacaoDetalheContainerProduto::campo(const char *nome) const
{
    return m_linhas.fieldByName(QLatin1String(nome));
}

db::Session &TF_OrdemVendaExportacaoDetalheContainerProduto::sessao() const
{
    return m_contexto.sessao();
}

// Can be called before any write: a row already in edit or insert is left in its state.
void TF_OrdemVendaExportacaoDetalheContainerProduto::edita()
{
    if (!emEdicao(m_linhas))
        m_linhas.edit();
}

// The line is open only while the container has neither NUMERO_NOTA nor NOTA_SAIDA; either one
// being filled locks it. The customer's description is not in the list, so this lock leaves it
// alone.
void TF_OrdemVendaExportacaoDetalheContainerProduto::habilitaCampos()
{
    db::Query &c = *m_editor.MainTable;
    const bool livre = c.fieldByName(QStringLiteral("NUMERO_NOTA")).isNull() && c.fieldByName(QStringLiteral("NOTA_SAIDA")).isNull();
    for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, B_Criterios, edtEmpresa, btnEmpresa, edtProduto, btnProduto,
                                                        pnlSequencia, grpEstufado, edtQuantidade, edtValor, btnValor,
                                                        edtValorFob, edtFrete, edtDesconto})
        w->setEnabled(livre);
    // Only stuffing type 'A' leaves the dispatch place to the user. For 'L' and 'T' FormShow sets
    // it, so the choice stays closed even without a note.
    rgLocalExpedicao->setEnabled(livre && c.fieldByName(QStringLiteral("TIPO_ESTUFAGEM")).asString() == QLatin1String("A"));
    // Must come after the loop, since it reopens the criteria button even when a note has locked
    // the rest of the line.
    if (Parametro_OSGT == 1)
        B_Criterios->setEnabled(true);
}

// Closes the same fields whatever the notes say. The criteria button is not in the list and keeps
// the state habilitaCampos gave it.
void TF_OrdemVendaExportacaoDetalheContainerProduto::desabilitarCampos()
{
    for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, edtEmpresa, btnEmpresa, edtProduto, btnProduto, pnlSequencia,
                                                        grpEstufado, edtQuantidade, edtValor, btnValor, edtValorFob,
                                                        edtFrete, edtDesconto, rgLocalExpedicao})
        w->setEnabled(false);
}

// The order matters: habilitaCampos gives the base state, the parameters then narrow it, and the
// lock for a released container comes last so that no earlier step can reopen a field.
void TF_OrdemVendaExportacaoDetalheContainerProduto::FormShow()
{
    TF_DetailGrid5::FormShow();
    db::Query &c = *m_editor.MainTable;
    const QString tipo = c.fieldByName(QStringLiteral("TIPO_ESTUFAGEM")).asString();
    habilitaCampos();
    pnlSequencia->setVisible(m_contexto.parametroTexto("TIPO_TRANSFERENCIA") == QLatin1String("F"));
    const bool alteraValor = m_contexto.parametro("PERMITE_ALTERAR_VLR_CONTAINER") == 1;
    // Reads the state habilitaCampos has just set, so the parameter can close a price but never
    // reopen one locked by a note. With the parameter at 0 and no note, the unit value's edit is
    // closed while its search button stays enabled, and a price can still be picked from the
    // order.
    pinta(edtValor, alteraValor && edtValor->isEnabled());
    pinta(edtValorFob, alteraValor && edtValorFob->isEnabled());
    const bool baseFob = m_contexto.parametro("UTILIZA_VALOR_BASE_FOB") == 1;
    pnlFob->setVisible(baseFob);
    edtTotalFob->setVisible(baseFob);
    edtTotalFobTransferencia->setVisible(baseFob);
    const bool livre = c.fieldByName(QStringLiteral("NUMERO_NOTA")).isNull() && c.fieldByName(QStringLiteral("NOTA_SAIDA")).isNull();
    // The stuffed quantity and weight are typed only for stuffing type 'T' and while the container
    // has no note; with 'L' or 'A' both are greyed.
    pinta(edtEstufadoUnd, livre && tipo == QLatin1String("T"));
    pinta(edtEstufadoPeso, livre && tipo == QLatin1String("T"));
    // Locked when the integration is on, with any value but 0, and the company does not allow
    // container editing, with any value but 1. Focus is then left where it is.
    const bool osgtTrava = m_contexto.parametro("UTILIZA_INTEGRACAO_OSGT") != 0
                           && m_contexto.parametro("OSGT_PERMITE_EDITAR_CONTAINER") != 1;
    // With the company field closed, focus goes to the customer's description, which
    // habilitaCampos does not lock.
    if (!osgtTrava)
        (edtEmpresa->isEnabled() ? static_cast<QWidget *>(edtEmpresa) : edtDescricaoCliente)->setFocus();
    const QString mascara = m_contexto.parametroTexto("MASCARA_NUMERO_RE").trimmed();
    if (!mascara.isEmpty())
        campo("NUMERO_RE").setEditMask(mascara);
    // The dispatch place follows the container's stuffing type ('A' leaves it).
    if (tipo == QLatin1String("L") || tipo == QLatin1String("T")) {
        // Type 'L' requires place 'L' and type 'T' requires 'A'. A 'T' container whose line holds
        // 'L' is put in edit and changed to 'A'; a line that already holds 'A' is not touched, so
        // merely opening it starts no edit here.
        const QString local = tipo == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("A");
        if (campo("LOCAL_EXPEDICAO").asString() != local) {
            edita();
            campo("LOCAL_EXPEDICAO").setAsString(local);
        }
    }
    // Kept at the end: run earlier, the calls to pinta above could enable fields again.
    if (containerLiberadoExpedicao)
        desabilitarCampos();
}

// Refreshes the company name from its code, a null code giving a null name. On a new line it also
// settles the shipment sequence, which depends on the company.
void TF_OrdemVendaExportacaoDetalheContainerProduto::saiEmpresa()
{
    campo("RAZAO_SOCIAL_EMPRESA")
        .setValue(campo("CODIGO_EMPRESA").isNull()
                      ? QVariant()
                      : valorSql(sessao(), QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1"),
                                 {campo("CODIGO_EMPRESA").value()}));
    // A line already stored keeps its SEQUENCIA_EMBARQUE even if the company changes; only a line
    // being inserted gets one assigned or cleared.
    if (m_linhas.state() != db::DataSetState::Insert)
        return;
    if (campo("CODIGO_EMPRESA").isNull())
        campo("SEQUENCIA_EMBARQUE").clear();
    else
        setaSequenciaEmbarque(m_linhas, m_editor.contextoLinha());
}

// Checks the product and then fills the line from the order. The order of the steps counts: the
// criteria check comes before any field is changed, and the order's data is fetched only for a
// product that was found.
void TF_OrdemVendaExportacaoDetalheContainerProduto::saiProduto()
{
    const QString codigo = campo("CODIGO_PRODUTO").asString().trimmed();
    // Criteria already entered tie a stored line to its product. With "100" stored, typing "200"
    // warns and aborts, while "100" with stray spaces passes because both sides are trimmed. A
    // line still being inserted is not held back.
    if (campo("CRITERIOS").asString().toUpper() == QLatin1String("SIM") && m_linhas.state() == db::DataSetState::Edit
        && codigo != campo("CODIGO_PRODUTO").oldValue().toString().trimmed()) {
        ui::showWarning(QStringLiteral("Existe \"critério de expedição\" lançado para esse Item!\n"
                                       "Remova os critérios para poder alterar o produto ou a empresa."),
                        QStringLiteral(".:: advertência ::."));
        throw rtl::SilentAbort();
    }
    if (codigo.isEmpty()) {
        campo("DESCRICAO_PRODUTO").clear();
        return;
    }
    const QVariant descricao =
        valorSql(sessao(), QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"), {codigo});
    // A null description is taken as product not found, and the abort happens before the line's
    // description or prices are touched.
    if (descricao.isNull()) {
        ui::showWarning(QStringLiteral("Produto não localizado."), QStringLiteral(".:: advertência ::."));
        throw rtl::SilentAbort();
    }
    campo("DESCRICAO_PRODUTO").setValue(descricao);
    BuscaDadosProdutoOrdem(codigo, campo("ID_ORDEM_VENDA").value());
}

// Copies product key, unit, prices, freight and customer description from the order's item into
// the line. Values typed before are replaced each time it finds an item, even if the product code
// did not change.
void TF_OrdemVendaExportacaoDetalheContainerProduto::BuscaDadosProdutoOrdem(const QString &codigoProduto, const QVariant &idOrdem)
{
    db::Query item;
    item.setDatabaseName(QStringLiteral("Data_Base"));
    // The left join keeps the item when the product has no description in the order's language;
    // the customer's description then becomes null. If the order has the product in several items,
    // the lowest ID_ORDEM_VENDA_ITEM is used, since only the first row is read.
    item.sql() << QStringLiteral("SELECT I.SEQUENCIAL_PRODUTO, I.TIPO_UNIDADE, I.VALOR_UNITARIO, I.VALOR_UNITARIO_FOB, I.VALOR_FRETE,\n"
                                 "  PP.DESCRICAO AS DESCRICAO_IDIOMA\n"
                                 "FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
                                 "LEFT JOIN KOLVA_VEN.PRODUTO_PCP PP ON PP.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND PP.ID_IDIOMA = :idioma\n"
                                 "WHERE I.ID_ORDEM_VENDA = :ordem AND P.CODIGO_PRODUTO = :codigo ORDER BY I.ID_ORDEM_VENDA_ITEM");
    item.paramByName(QStringLiteral("idioma")).setValue(m_contexto.idiomaOrdem());
    item.paramByName(QStringLiteral("ordem")).setValue(idOrdem);
    item.paramByName(QStringLiteral("codigo")).setValue(codigoProduto);
    item.open();
    // Returns before edita, so an order without this product leaves the unit, prices and totals as
    // they were.
    if (item.isEmpty())
        return;
    edita();
    auto i = [&item](const char *c) { return item.fieldByName(QLatin1String(c)).value(); };
    campo("SEQUENCIAL_PRODUTO").setValue(i("SEQUENCIAL_PRODUTO"));
    campo("TIPO_UNIDADE").setValue(i("TIPO_UNIDADE"));
    campo("VALOR").setValue(i("VALOR_UNITARIO"));
    campo("VALOR_UNITARIO_FOB").setValue(i("VALOR_UNITARIO_FOB"));
    campo("VALOR_FRETE").setValue(i("VALOR_FRETE"));
    // Anything but 'P', a null unit included, is described as "Unidade".
    campo("DESCRICAO_TIPO_UNIDADE")
        .setAsString(i("TIPO_UNIDADE").toString() == QLatin1String("P") ? QStringLiteral("Peso") : QStringLiteral("Unidade"));
    campo("DESCRICAO_CLIENTE").setValue(i("DESCRICAO_IDIOMA"));
    // Comes last because the totals must be worked out from the prices just copied.
    m_editor.CalculaTotalProduto();
}

// Checks a price against the order's items only when the parameter is 0. The line and the order
// name the column differently: VALOR is compared with valor_unitario, and VALOR_UNITARIO_FOB with
// valor_unitario_fob.
void TF_OrdemVendaExportacaoDetalheContainerProduto::saiValor(bool fob)
{
    if (m_contexto.parametro("PERMITE_ALTERAR_VLR_CONTAINER") != 0)
        return;
    const char *nome = fob ? "VALOR_UNITARIO_FOB" : "VALOR";
    if (verificaValorCampoOVItem(sessao(), campo("ID_ORDEM_VENDA").value(), campo("CODIGO_PRODUTO").asString(),
                                 fob ? QStringLiteral("valor_unitario_fob") : QStringLiteral("valor_unitario"),
                                 campo(nome).value()))
        return;
    ui::showWarning(QStringLiteral("Valor digitado não pertence ao produto desta Ordem de Venda."), kAdvertencia);
    edita();
    // Zeroed before the abort so that the refused price does not stay in the line.
    campo(nome).setAsFloat(0);
    throw rtl::SilentAbort();
}

// Each case only picks the target field, the edit and the query; the writing is shared at the end.
// Products are limited to those of the line's order, and prices to the order's items for the
// line's product.
void TF_OrdemVendaExportacaoDetalheContainerProduto::pesquisa(int qual)
{
    QVariant escolhido;
    const char *destino = nullptr;
    QWidget *edit = nullptr;
    switch (qual) {
    case 0:
        edit = edtEmpresa;
        destino = "CODIGO_EMPRESA";
        escolhido = pesquisaGlobal(QStringLiteral("SELECT CODIGO_EMPRESA AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\" "
                                                  "FROM KOLVA_FIS.EMPRESA"),
                                   {}, 1);
        break;
    case 1:
        edit = edtProduto;
        destino = "CODIGO_PRODUTO";
        escolhido = pesquisaGlobal(QStringLiteral("SELECT P.CODIGO_PRODUTO AS \"Código\", P.DESCRICAO AS \"Descrição\" "
                                                  "FROM KOLVA_VEN.PRODUTO P WHERE EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM I "
                                                  "WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND I.ID_ORDEM_VENDA = :ordem)"),
                                   {{QStringLiteral("ordem"), campo("ID_ORDEM_VENDA").value()}}, 1);
        break;
    default: {
        // Cases 2 and 3 share one query. The column name is put in as text because a bind
        // parameter can only carry a value; product and order go as parameters.
        const bool fob = qual == 3;
        edit = fob ? edtValorFob : edtValor;
        destino = fob ? "VALOR_UNITARIO_FOB" : "VALOR";
        escolhido = pesquisaGlobal(QStringLiteral("SELECT I.%1 AS \"Valor Unitário\", P.CODIGO_PRODUTO AS \"Código\", "
                                                  "P.DESCRICAO AS \"Descrição\" FROM KOLVA_VEN.ORDEM_VENDA_ITEM I "
                                                  "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                                  "WHERE I.SEQUENCIAL_PRODUTO = :produto AND I.ID_ORDEM_VENDA = :ordem")
                                       .arg(fob ? QStringLiteral("VALOR_UNITARIO_FOB") : QStringLiteral("VALOR_UNITARIO")),
                                   {{QStringLiteral("produto"), campo("SEQUENCIAL_PRODUTO").value()},
                                    {QStringLiteral("ordem"), campo("ID_ORDEM_VENDA").value()}},
                                   1);
        break;
    }
    }
    // Nothing chosen leaves the line untouched and does not put it in edit.
    if (escolhido.isNull())
        return;
    edit->setFocus();
    edita();
    campo(destino).setValue(escolhido);
    // A picked code goes through the same lookups and refusals as a typed one. A picked price
    // skips saiValor, since it was read from the order's own items, and only the totals are
    // redone.
    if (qual == 0)
        saiEmpresa();
    else if (qual == 1)
        saiProduto();
    else
        m_editor.CalculaTotalProduto();
}

// Opens the dispatch criteria on the same line dataset and data source as this dialog. A pending
// line is written first, so the criteria window starts from a stored row.
void TF_OrdemVendaExportacaoDetalheContainerProduto::B_CriteriosClick()
{
    if (!B_Criterios->isEnabled())
        return;
    if (emEdicao(m_linhas)) {
        Grava(); // the line rules run; the line is written
        Altera();
    }
    // The previous window is kept until the next click and freed here; deleting a null pointer
    // does nothing.
    delete F_Criterios;
    F_Criterios = new TF_OrdemVendaExportacaoCriterioExpedicaoContainer(m_linhas, m_ds, m_contexto.sessao, this);
    // Having a parent, the form would otherwise be embedded in this dialog; the flag makes it a
    // window of its own.
    F_Criterios->setWindowFlags(Qt::Dialog);
    try {
        F_Criterios->showModal();
    } catch (...) {
        // The line goes back to edit even when the criteria window fails, so this dialog can go on
        // changing it; the exception is then passed on.
        if (!emEdicao(m_linhas))
            m_linhas.edit();
        throw;
    }
    if (!emEdicao(m_linhas))
        m_linhas.edit();
}

bool TF_OrdemVendaExportacaoDetalheContainerProduto::eventFilter(QObject *watched, QEvent *event)
{
    // The search key is tried before the base class, and an event it handles goes no further.
    if (teclaF3(watched, event))
        return true;
    return TF_DetailGrid5::eventFilter(watched, event);
}

} // namespace kolva::exportorders
