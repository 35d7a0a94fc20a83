/*
 * Edits one export container together with its product lines, certificates, shipping marks and
 * linked entry notes. The container dataset is supplied by the caller, while the detail queries
 * belong to the form and are reopened by the container's key. Dataset hooks route line events to
 * the shared line rules, and the product dialog works on the same line query, so its posts pass
 * through them too. Showing the form loads the details and then applies visibility and locks in a
 * fixed order, where later steps narrow earlier ones. Detail rows need a stored container, so
 * actions that add them save it first.
 */
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"

#include "core/Kolva.h"
#include "exportorders/containers/ContainerSql.h"
#include "exportorders/editor/ControlesContainer.h"
#include "exportorders/editor/ParametrosSql.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// The grey background is added to the disabled state so that a blocked field stands out. An empty
// style sheet drops the override when the field is enabled again.
void pinta(QWidget *w, bool habilitado)
{
    w->setEnabled(habilitado);
    w->setStyleSheet(habilitado ? QString() : QStringLiteral("background-color: #d4d0c8;"));
}

// Columns are read-only unless the caller passes false, because lines are mainly changed in the
// product dialog; the exceptions are typed straight into a grid.
ui::GridColumn coluna(const char *campo, const char *titulo, const char *formato = "", bool somenteLeitura = true)
{
    return colunaDaGrade(campo, titulo, formato, somenteLeitura);
}

// The column arrives by value, so the caller's copy is unchanged. The footer repeats the display
// format, which must therefore be set before this call for the total to show the same decimals.
ui::GridColumn soma(ui::GridColumn c)
{
    c.footer = ui::GridColumn::Footer::Sum;
    c.footerFormat = c.displayFormat;
    return c;
}

// Line grid columns (indices used to show and hide them).
enum ColunaLinha {
    // The positions must match the column list given to grdProdutos. For example, cQuantidade is 5
    // and QUANTIDADE is the sixth column there. A column inserted in one place and not in the
    // other would make FormShow hide the wrong one.
    cEmpresa, cSeq, cProduto, cDescricao, cUnd, cQuantidade, cExpedir, cEstUnd, cEstPeso, cEstBruto, cFob, cUnitario,
    cTotalFob, cFrete, cTotalVenda, cDesconto, cTotalFobTransf, cTotalTransf, cCriterios
};

} // namespace

// The container dataset and its source stay the property of the caller and must outlive the form.
// The steps depend on one another: the queries exist before their hooks and sources, the line
// context is filled before an event can use it, and the product dialog is created once the line
// query and its source are ready. No query is opened here; that is left to FormShow.
TF_OrdemVendaExportacaoDetalheContainer::TF_OrdemVendaExportacaoDetalheContainer(db::Query &container,
                                                                                 db::DataSource *ds,
                                                                                 ContextoContainer contexto,
                                                                                 QWidget *parent)
    : TF_DetailGrid5(parent), m_container(container), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheContainer"));
    setWindowTitle(QStringLiteral("Detalhes Container"));
    // The vector owns the queries through unique_ptr, so the raw pointers handed out stay valid
    // when it grows, and the destructor can walk over the whole set. A null preparation function
    // is accepted for a query whose text is set by hand.
    auto query = [this](void (*prepara)(db::Query &)) {
        m_queries.push_back(std::make_unique<db::Query>());
        db::Query *q = m_queries.back().get();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        if (prepara)
            prepara(*q);
        return q;
    };
    Q_ContainerProduto = query(preparaLinhasDoContainer);
    Q_ContainerCertificado = query(preparaCertificados);
    Q_ShipingMarks = query(preparaShippingMarks);
    Q_ExportIndireta = query(preparaExportIndireta);
    Q_DescricaoLocal = query(nullptr);
    // Two constant rows feed the lookup of the Expedir column. The text has no parameters, which
    // is why FormShow can open it without giving it a container.
    Q_DescricaoLocal->sql() << QStringLiteral("SELECT 'L' AS LOCAL_EXPEDICAO, 'Local' AS DESCRICAO "
                                              "UNION ALL SELECT 'A', 'Armazem'");

    // ---- the lines' rules
    m_linha.sessao = m_contexto.sessao;
    // The container's fields are read when a rule asks for them, not here, so the line rules
    // follow the record the container dataset is on at that time.
    m_linha.idContainer = [this] { return campo("ID_CONTAINER").value(); };
    m_linha.idOrdem = m_contexto.idOrdem;
    m_linha.empresaOrdem = m_contexto.empresaOrdem;
    m_linha.idInvoice = [this] { return campo("ID_INVOICE").value(); };
    m_linha.parametro = m_contexto.parametro;
    m_linha.parametroTexto = m_contexto.parametroTexto;
    // The line rules know just the key of the line; the container's key is added here, because the
    // apportionment needs both.
    m_linha.rateiaFrete = [this](const QVariant &idLinha) {
        rateiaFreteSeAtivo(m_contexto, campo("ID_CONTAINER").value(), idLinha);
    };
    m_linha.recalculaTotalInvoice = [this] { m_contexto.recalculaTotalInvoice(); };
    // The hooks hold a pointer to this form and read m_linha through it. A line posted by the
    // dialog, by the grid or by BuscaDadosProdutoNFRemessa goes through the same rules because
    // they sit on the dataset.
    Q_ContainerProduto->afterInsert = [this](db::DataSet &d) { novaLinha(d, m_linha); };
    Q_ContainerProduto->beforePost = [this](db::DataSet &d) { antesDeGravarLinha(d, m_linha); };
    Q_ContainerProduto->afterPost = [this](db::DataSet &d) { depoisDeGravarLinha(d, m_linha); };
    Q_ContainerProduto->beforeDelete = [](db::DataSet &d) { antesDeExcluirLinha(d); };
    // After a deletion there is no current line to apportion freight for, so the invoice totals
    // are the one thing redone.
    Q_ContainerProduto->afterDelete = [this](db::DataSet &) { m_contexto.recalculaTotalInvoice(); };
    // Formats are applied at each opening because reabreLinhas closes and reopens this query
    // often. Quantities and weights get three decimals, unit sale price and discount five, and
    // totals two.
    Q_ContainerProduto->afterOpen = [](db::DataSet &d) {
        for (const char *c : {"VALOR_UNITARIO_FOB", "PESO_EXPEDIDO", "PESO_BRUTO_EXPEDIDO", "QUANTIDADE_EXPEDIDO",
                              "VALOR_FRETE", "QUANTIDADE"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.000"));
        for (const char *c : {"VALOR", "VALOR_DESCONTO_TRANSFERENCIA"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00000"));
        for (const char *c : {"VALOR_TOTAL", "VALOR_TOTAL_FOB", "VALOR_TOTAL_TRANSFERENCIA", "VALOR_TOTAL_FOB_TRANSFERENCIA"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00"));
    };
    // A new certificate starts as type SA. The label is set with the code because the grid shows
    // the label and offers no editor for either.
    Q_ContainerCertificado->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_CONTAINER_CERTIFICADO"))
            .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_VEN.SQ_CONTAINER_CERTIFICADO")));
        d.fieldByName(QStringLiteral("ID_CONTAINER")).setValue(campo("ID_CONTAINER").value());
        d.fieldByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("SA"));
        d.fieldByName(QStringLiteral("DESCRICAO_TIPO")).setAsString(QStringLiteral("Sanitário"));
    };
    Q_ShipingMarks->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_CONTAINER_SHIPING"))
            .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_VEN.SQ_CONTAINER_SHIPING")));
        d.fieldByName(QStringLiteral("ID_CONTAINER")).setValue(campo("ID_CONTAINER").value());
    };
    // The text is trimmed for the test, so a mark made of blanks is refused like an empty one. The
    // abort keeps the record from being written and leaves the user in the row.
    Q_ShipingMarks->beforePost = [](db::DataSet &d) {
        if (d.fieldByName(QStringLiteral("SHIPING_MARK")).asString().trimmed().isEmpty()) {
            ui::showError(QStringLiteral("Informe o Shiping! "));
            throw rtl::SilentAbort();
        }
    };
    DS_ContainerProduto = new db::DataSource(Q_ContainerProduto, this);
    DS_ContainerProduto->setObjectName(QStringLiteral("DS_ContainerProduto"));
    DS_ContainerCertificado = new db::DataSource(Q_ContainerCertificado, this);
    DS_ShipingMarks = new db::DataSource(Q_ShipingMarks, this);
    DS_ExportIndireta = new db::DataSource(Q_ExportIndireta, this);

    // ---- main panel
    QWidget *area = clientArea();
    auto *raiz = new QVBoxLayout(area);
    Panel1 = new QWidget(area);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *painel = new QGridLayout(Panel1);
    painel->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Panel1);
    auto edit = [&](const char *nome, const char *c, bool leitura = false) { return editDoCampo(area, nome, ds, c, leitura); };
    // The helper covers date fields bound to the container source; object name and field name are
    // separate arguments because the two differ for most of the named edits.
    auto data = [&](const char *nome, const char *c) {
        auto *e = new ui::DbDateEdit(area);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, ds, QLatin1String(c));
        return e;
    };
    auto rotulo = [&](const char *texto) { return new QLabel(QString::fromUtf8(texto), area); };
    int linha = 0;
    edtNumeroContainer = edit("edtNumeroContainer", "NUMERO_CONTAINER");
    edtDataEstufagem = data("edtDataEstufagem", "DATA_CARREGAMENTO");
    painel->addWidget(rotulo("No. Container"), linha, 0);
    painel->addWidget(edtNumeroContainer, linha, 1);
    painel->addWidget(rotulo("Data Estufagem"), linha, 2);
    painel->addWidget(edtDataEstufagem, linha, 3);
    rgTipoEstufagem = new ui::DbRadioGroup(QStringLiteral("Tipo Estufagem"), area);
    rgTipoEstufagem->setObjectName(QStringLiteral("rgTipoEstufagem"));
    rgTipoEstufagem->setItems({QStringLiteral("Local"), QStringLiteral("Armazem"), QStringLiteral("Ambos")});
    // Values pair with the captions by position, so Armazem is T and Ambos is A. This coding is
    // not that of a line's LOCAL_EXPEDICAO, where A means Armazem; the two must not be compared
    // directly.
    rgTipoEstufagem->setValues({QStringLiteral("L"), QStringLiteral("T"), QStringLiteral("A")});
    ui::bindField(rgTipoEstufagem, ds, QStringLiteral("TIPO_ESTUFAGEM"));
    // The group spans three grid rows in column 4, so the warehouse and carrier rows that follow
    // have to stay within columns 0 to 3.
    painel->addWidget(rgTipoEstufagem, linha, 4, 3, 1);
    ++linha;
    edtArmazem = edit("edtArmazem", "ID_ARMAZEM_EXPORTACAO");
    btnArmazem = botaoDePesquisa(area, "btnArmazem", edtArmazem, this);
    edtDescArmazem = edit("edtDescArmazem", "DESCRICAO_ARMAZEM", true);
    painel->addWidget(rotulo("Armazem"), linha, 0);
    auto *armazem = new QHBoxLayout();
    armazem->addWidget(edtArmazem);
    armazem->addWidget(btnArmazem);
    armazem->addWidget(edtDescArmazem, 1);
    painel->addLayout(armazem, linha, 1, 1, 3);
    ++linha;
    edtTransportadora = edit("edtTransportadora", "SEQUENCIAL_TRANSPORTADORA");
    btnTransportadora = botaoDePesquisa(area, "btnTransportadora", edtTransportadora, this);
    edtRazaoTransportadora = edit("edtRazaoTransportadora", "RAZAO_SOCIAL_TRANSPORTADORA", true);
    painel->addWidget(rotulo("Transportadora"), linha, 0);
    auto *transp = new QHBoxLayout();
    transp->addWidget(edtTransportadora);
    transp->addWidget(btnTransportadora);
    transp->addWidget(edtRazaoTransportadora, 1);
    painel->addLayout(transp, linha, 1, 1, 3);
    ++linha;
    edtPlaca = edit("edtPlaca", "PLACA_VEICULO");
    edtLacre = edit("edtLacre", "LACRE");
    edtLacreSif = edit("edtLacreSif", "LACRE_SIF");
    painel->addWidget(rotulo("Placa Veículo"), linha, 0);
    painel->addWidget(edtPlaca, linha, 1);
    painel->addWidget(rotulo("Lacre"), linha, 2);
    painel->addWidget(edtLacre, linha, 3);
    painel->addWidget(rotulo("Lacre SIF"), linha, 4);
    painel->addWidget(edtLacreSif, linha, 5);
    ++linha;
    rgCambio = new ui::DbRadioGroup(QStringLiteral("Câmbio"), area);
    rgCambio->setObjectName(QStringLiteral("rgCambio"));
    rgCambio->setItems({QStringLiteral("Negociado"), QStringLiteral("Movimentação Índice")});
    // N is the value habilitaCambio tests to let the user type the rate and its date; the pairing
    // with the captions is by position.
    rgCambio->setValues({QStringLiteral("N"), QStringLiteral("M")});
    ui::bindField(rgCambio, ds, QStringLiteral("CAMBIO"));
    edtDataCambio = data("edtDataCambio", "DATA_TAXA_CAMBIO");
    edtValorCambio = edit("edtValorCambio", "VALOR_TAXA_CAMBIO");
    painel->addWidget(rgCambio, linha, 0, 1, 2);
    auto *cambio = new QGroupBox(QStringLiteral("Câmbio Faturamento"), area);
    auto *lc = new QHBoxLayout(cambio);
    lc->addWidget(edtDataCambio);
    lc->addWidget(edtValorCambio);
    painel->addWidget(cambio, linha, 2, 1, 2);
    edtRiex = edit("edtRiex", "NUMERO_RIEX");
    painel->addWidget(rotulo("Número RIEX"), linha, 4);
    painel->addWidget(edtRiex, linha, 5);
    ++linha;
    lblFrete = rotulo("Frete");
    edtFrete = edit("edtFrete", "VALOR_FRETE");
    edtValorSeguro = edit("edtValorSeguro", "VALOR_SEGURO");
    lblFreteCompanhia = rotulo("Frete Companhia");
    lblFreteCompanhia->setObjectName(QStringLiteral("lblFreteCompanhia"));
    edtFreteCompanhia = edit("edtFreteCompanhia", "FRETE_COMPANHIA");
    painel->addWidget(lblFrete, linha, 0);
    painel->addWidget(edtFrete, linha, 1);
    painel->addWidget(rotulo("Valor Seguro"), linha, 2);
    painel->addWidget(edtValorSeguro, linha, 3);
    painel->addWidget(lblFreteCompanhia, linha, 4);
    painel->addWidget(edtFreteCompanhia, linha, 5);
    ++linha;
    lblTitulo = rotulo("Título Pagar");
    lblVencimento = rotulo("Vencimento");
    edtNumeroTitulo = edit("edtNumeroTitulo", "NUMERO_TITULO", true);
    edtVencimento = edit("edtVencimento", "DATA_VENCIMENTO", true);
    edtMarca = edit("edtMarca", "MARCA");
    painel->addWidget(lblTitulo, linha, 0);
    painel->addWidget(edtNumeroTitulo, linha, 1);
    painel->addWidget(lblVencimento, linha, 2);
    painel->addWidget(edtVencimento, linha, 3);
    painel->addWidget(rotulo("Health Certificate"), linha, 4);
    painel->addWidget(edtMarca, linha, 5);
    ++linha;
    const std::tuple<const char *, const char *, const char *> datas[] = {
        {"Data Abate", "DATA_ABATE", "DATA_ABATE_FINAL"},
        {"Data Produção", "DATA_PRODUCAO", "DATA_PRODUCAO_FINAL"},
        {"Data Validade", "DATA_VALIDADE", "DATA_VALIDADE_FINAL"}};
    int coluna0 = 0;
    auto *periodos = new QHBoxLayout();
    // The six period edits are created disabled and gathered in datasProducao, so they can be
    // handled as a group.
    for (const auto &[texto, inicio, fim] : datas) {
        periodos->addWidget(rotulo(texto));
        for (const char *c : {inicio, fim}) {
            // The field name doubles as the object name for these edits, which have no member of
            // their own.
            auto *e = data(c, c);
            e->setEnabled(false);
            datasProducao.push_back(e);
            periodos->addWidget(e);
            // This compares addresses and not text. It works because the inner list is built from
            // the same two pointers, so the separator appears after the first date of each pair.
            if (c == inicio)
                periodos->addWidget(rotulo("à"));
        }
        ++coluna0;
    }
    painel->addLayout(periodos, linha, 0, 1, 6);
    ++linha;
    chkDestacaValores = new ui::DbCheckBox(QStringLiteral("Destaca Valores no DANFE"), area);
    chkDestacaValores->setObjectName(QStringLiteral("chkDestacaValores"));
    chkFaturamentoAntecipado = new ui::DbCheckBox(QStringLiteral("Faturamento Antecipado"), area);
    chkFaturamentoAntecipado->setObjectName(QStringLiteral("chkFaturamentoAntecipado"));
    for (auto [chk, c] : {std::pair{chkDestacaValores, "DESTACA_FRETE_SEGURO_NOTA"},
                          std::pair{chkFaturamentoAntecipado, "FATURAMENTO_ANTECIPADO"}}) {
        // The fields store the flags as 1 and 0, and both values are given so that clearing a box
        // writes 0.
        chk->setValueChecked(QStringLiteral("1"));
        chk->setValueUnchecked(QStringLiteral("0"));
        ui::bindField(chk, ds, QLatin1String(c));
    }
    painel->addWidget(chkDestacaValores, linha, 0, 1, 2);
    painel->addWidget(chkFaturamentoAntecipado, linha, 2, 1, 2);
    auto *faturamento = new QGroupBox(QStringLiteral("Faturamento"), area);
    auto *lf = new QGridLayout(faturamento);
    const std::pair<const char *, const char *> fat[] = {{"No. NF", "NUMERO_NOTA"},
                                                         {"Transportadora", "RAZAO_TRANSPORTADORA_CONTAINER"},
                                                         {"Motorista", "MOTORISTA"},
                                                         {"Placa Veículo", "PLACA_VEICULO_CONTAINER"},
                                                         {"Placa Carreta", "PLACA_CARRETA"}};
    // One line per text, as tall as its contents, at the top of its column.
    int i = 0;
    for (const auto &[texto, c] : fat) {
        lf->addWidget(new QLabel(QString::fromUtf8(texto), faturamento), i, 0);
        // The billing texts are display only, so the edits are created read-only and take the
        // field name as their object name.
        ui::DbEdit *valor = editDoCampo(faturamento, c, ds, c, true);
        valor->setMinimumWidth(170); // a carrier's or driver's name reads whole
        lf->addWidget(valor, i, 1);
        ++i;
    }
    faturamento->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The block starts at row 0 and spans linha + 1 rows, which is known only after the last row
    // has been placed. Adding a row above this point needs no change here, as long as linha is
    // advanced for it.
    painel->addWidget(faturamento, 0, 6, linha + 1, 1, Qt::AlignTop);

    // ---- tabs
    pcContainer = new QTabWidget(area);
    pcContainer->setObjectName(QStringLiteral("pcContainer"));
    raiz->addWidget(pcContainer, 1);
    auto aba = [this](const char *nome, const char *titulo) { return ui::makeTabPage(pcContainer, nome, titulo); };
    // Each entry carries the address of a button member, so one call creates a row of buttons and
    // fills the members that are connected further down.
    auto botoes = [](QWidget *pai, QVBoxLayout *l, std::initializer_list<std::tuple<QToolButton **, const char *, const char *>> bs) {
        auto *h = new QHBoxLayout();
        for (const auto &[b, nome, texto] : bs) {
            *b = ui::makeSpeedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(texto));
            h->addWidget(*b);
        }
        h->addStretch(1);
        l->addLayout(h);
    };
    QWidget *tabProdutos = aba("TabProdutos", "Produtos");
    auto *lp = new QVBoxLayout(tabProdutos);
    botoes(tabProdutos, lp, {{&btnIncluiItem, "btnIncluiItem", "Inclui Item"}, {&btnExcluiItem, "btnExcluiItem", "Exclui Item"},
                            {&btnAlteraItem, "btnAlteraItem", "Altera Item"}});
    grdProdutos = new ui::DbGrid(tabProdutos);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    ui::GridColumn expedir = coluna("LOCAL_EXPEDICAO", "Expedir", "", false);
    expedir.editor = ui::GridColumn::Editor::Lookup;
    // The list source and the fixed pairs below describe the same two codes, L and A. A new
    // dispatch place has to be added to both and to the SQL of Q_DescricaoLocal.
    expedir.listSource = Q_DescricaoLocal;
    expedir.listKeyField = QStringLiteral("LOCAL_EXPEDICAO");
    expedir.listField = QStringLiteral("DESCRICAO");
    expedir.lookup = {{QStringLiteral("L"), QStringLiteral("Local")}, {QStringLiteral("A"), QStringLiteral("Armazem")}};
    ui::GridColumn bruto = soma(coluna("PESO_BRUTO_EXPEDIDO", "Peso Bruto", ",0.000", false));
    bruto.editor = ui::GridColumn::Editor::Number;
    // The order of this list is the one ColunaLinha counts on. Only the dispatch place and the
    // gross weight can be typed in the grid; the other columns are changed through the dialog or
    // calculated.
    grdProdutos->setDataSource(DS_ContainerProduto,
                               {coluna("CODIGO_EMPRESA", "Empresa"), coluna("SEQUENCIA_EMBARQUE", "Seq."),
                                coluna("CODIGO_PRODUTO", "Produto"), coluna("DESCRICAO_PRODUTO", "Descrição"),
                                coluna("DESCRICAO_TIPO_UNIDADE", "Und"), soma(coluna("QUANTIDADE", "Quantidade", ",0.000")),
                                expedir, soma(coluna("QUANTIDADE_EXPEDIDO", "Und", ",0.000")),
                                soma(coluna("PESO_EXPEDIDO", "Peso Liq.", ",0.000")), bruto,
                                coluna("VALOR_UNITARIO_FOB", "Vlr Unitário FOB", ",0.000"),
                                coluna("VALOR", "Vlr Unitário", ",0.00000"),
                                soma(coluna("VALOR_TOTAL_FOB", "Vlr Total FOB", ",0.00")), coluna("VALOR_FRETE", "Vlr Frete", ",0.000"),
                                soma(coluna("VALOR_TOTAL", "Vlr Total Venda", ",0.00")),
                                coluna("VALOR_DESCONTO_TRANSFERENCIA", "Vlr Desconto", ",0.00000"),
                                soma(coluna("VALOR_TOTAL_FOB_TRANSFERENCIA", "Vlr  Total Fob", ",0.00")),
                                soma(coluna("VALOR_TOTAL_TRANSFERENCIA", "Vlr Total", ",0.00")), coluna("CRITERIOS", "Critérios")});
    grdProdutos->setColumnWidth(cDescricao, 220);
    // Bands name their columns by field, so they do not depend on positions. Their widths do not
    // follow a column being shown or hidden by itself, which is why AjustaLarguraBandas is called
    // after such changes.
    grdProdutos->setBands(
        {{QString(), {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("SEQUENCIA_EMBARQUE"), QStringLiteral("CODIGO_PRODUTO"),
                      QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("DESCRICAO_TIPO_UNIDADE"), QStringLiteral("QUANTIDADE"),
                      QStringLiteral("LOCAL_EXPEDICAO")}},
         {QStringLiteral("Estufado"),
          {QStringLiteral("QUANTIDADE_EXPEDIDO"), QStringLiteral("PESO_EXPEDIDO"), QStringLiteral("PESO_BRUTO_EXPEDIDO")}},
         {QStringLiteral("Venda"),
          {QStringLiteral("VALOR_UNITARIO_FOB"), QStringLiteral("VALOR"), QStringLiteral("VALOR_TOTAL_FOB"),
           QStringLiteral("VALOR_FRETE"), QStringLiteral("VALOR_TOTAL")}},
         {QStringLiteral("Venda (Descontos Transferência)"),
          {QStringLiteral("VALOR_DESCONTO_TRANSFERENCIA"), QStringLiteral("VALOR_TOTAL_FOB_TRANSFERENCIA"),
           QStringLiteral("VALOR_TOTAL_TRANSFERENCIA")}},
         {QString(), {QStringLiteral("CRITERIOS")}}});
    lp->addWidget(grdProdutos, 1);

    QWidget *tabObs = aba("TabObservacao", "Observação Expedição");
    memObservacao = new ui::DbMemo(tabObs);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    ui::bindField(memObservacao, ds, QStringLiteral("OBSERVACAO_EXPEDICAO"));
    (new QVBoxLayout(tabObs))->addWidget(memObservacao);

    QWidget *tabCert = aba("TabCertificados", "Certificados");
    auto *lce = new QVBoxLayout(tabCert);
    botoes(tabCert, lce, {{&btnIncluiCertificado, "btnIncluiCertificado", "Inclui Item"},
                         {&btnExcluiCertificado, "btnExcluiCertificado", "Exclui Item"}});
    grdCertificados = new ui::DbGrid(tabCert);
    grdCertificados->setObjectName(QStringLiteral("grdCertificados"));
    grdCertificados->setDataSource(DS_ContainerCertificado,
                                   {coluna("DESCRICAO_TIPO", "Tipo"), coluna("NUMERO", "Número", "", false)});
    lce->addWidget(grdCertificados, 1);

    QWidget *tabInd = aba("TabExportacaoIndireta", "Exportação Indireta");
    auto *li = new QVBoxLayout(tabInd);
    chkExportacaoIndireta = new ui::DbCheckBox(QStringLiteral("Exportação Indireta"), tabInd);
    chkExportacaoIndireta->setObjectName(QStringLiteral("chkExportacaoIndireta"));
    // The box is bound to the container, so its state is already in the field when
    // ExportacaoIndiretaClick runs after a user click.
    chkExportacaoIndireta->setValueChecked(QStringLiteral("1"));
    chkExportacaoIndireta->setValueUnchecked(QStringLiteral("0"));
    ui::bindField(chkExportacaoIndireta, ds, QStringLiteral("EXPORTACAO_INDIRETA"));
    li->addWidget(chkExportacaoIndireta);
    auto *forn = new QHBoxLayout();
    edtFornecedor = editDoCampo(tabInd, "edtFornecedor", ds, "CODIGO_FORNECEDOR_IND");
    btnFornecedor = botaoDePesquisa(tabInd, "btnFornecedor", edtFornecedor, this);
    edtRazaoFornecedor = editDoCampo(tabInd, "edtRazaoFornecedor", ds, "RAZAO_FORNECEDOR_IND", true);
    forn->addWidget(new QLabel(QStringLiteral("Fornecedor"), tabInd));
    forn->addWidget(edtFornecedor);
    forn->addWidget(btnFornecedor);
    forn->addWidget(edtRazaoFornecedor, 1);
    li->addLayout(forn);
    grpNotas = new QGroupBox(QStringLiteral("Notas Fiscais Referenciadas"), tabInd);
    grpNotas->setObjectName(QStringLiteral("grpNotas"));
    auto *ln = new QVBoxLayout(grpNotas);
    botoes(grpNotas, ln, {{&btnIncluiNota, "btnIncluiNota", "Inclui Item"}, {&btnExcluiNota, "btnExcluiNota", "Exclui Item"}});
    grdNotas = new ui::DbGrid(grpNotas);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    grdNotas->setDataSource(DS_ExportIndireta,
                            {coluna("ESPECIE", "Espécie"), coluna("SERIE", "Série"), coluna("NOTA_ENTRADA", "Documento"),
                             coluna("DATA_ENTRADA", "Data Entrada"), coluna("CODIGO_CLIENTE_FORNECEDOR", "Código"),
                             coluna("NOME_CLIENTE_FORNECEDOR", "Nome")});
    // Notes are added and removed with the buttons, because a link consists of keys chosen in a
    // search and not of text typed into cells.
    grdNotas->setReadOnly(true);
    ln->addWidget(grdNotas, 1);
    li->addWidget(grpNotas, 1);

    QWidget *tabShip = aba("TabShippingMarks", "Shipping Marks");
    auto *ls = new QVBoxLayout(tabShip);
    botoes(tabShip, ls, {{&btnIncluiShipping, "btnIncluiShipping", "Inclui Item"},
                        {&btnExcluiShipping, "btnExcluiShipping", "Exclui Item"}});
    grdShippingMarks = new ui::DbGrid(tabShip);
    grdShippingMarks->setObjectName(QStringLiteral("grdShippingMarks"));
    grdShippingMarks->setDataSource(DS_ShipingMarks, {coluna("SHIPING_MARK", "Shipping Mark", "", false)});
    grdShippingMarks->setColumnWidth(0, 400);
    ls->addWidget(grdShippingMarks, 1);

    // The dialog receives this form's own line query and source, so what it edits is the current
    // row of grdProdutos and its posts fire the hooks set above.
    F_ContainerProduto = new TF_OrdemVendaExportacaoDetalheContainerProduto(*Q_ContainerProduto, DS_ContainerProduto, *this,
                                                                            m_contexto, this);
    // The dialog is a child of this form for ownership; the window flag gives it a window of its
    // own instead of placing it inside the form.
    F_ContainerProduto->setWindowFlags(Qt::Dialog);

    // ---- actions
    auto liga = [this](QToolButton *b, void (TF_OrdemVendaExportacaoDetalheContainer::*acao)()) {
        // The action is captured by value because the connection outlives this helper. Running it
        // inside the guard gives an abort raised by a rule a place to stop, so it does not travel
        // into the Qt event loop.
        connect(b, &QToolButton::clicked, this, [this, acao] { ui::guard([this, acao] { (this->*acao)(); }); });
    };
    liga(btnIncluiItem, &TF_OrdemVendaExportacaoDetalheContainer::IncluiItemClick);
    liga(btnAlteraItem, &TF_OrdemVendaExportacaoDetalheContainer::AlteraItemClick);
    liga(btnExcluiItem, &TF_OrdemVendaExportacaoDetalheContainer::ExcluiItemClick);
    liga(btnIncluiCertificado, &TF_OrdemVendaExportacaoDetalheContainer::IncluiCertificadoClick);
    liga(btnExcluiCertificado, &TF_OrdemVendaExportacaoDetalheContainer::ExcluiCertificadoClick);
    liga(btnIncluiShipping, &TF_OrdemVendaExportacaoDetalheContainer::IncluiShippingClick);
    liga(btnExcluiShipping, &TF_OrdemVendaExportacaoDetalheContainer::ExcluiShippingClick);
    liga(btnIncluiNota, &TF_OrdemVendaExportacaoDetalheContainer::IncluiNotaClick);
    liga(btnExcluiNota, &TF_OrdemVendaExportacaoDetalheContainer::ExcluiNotaClick);
    // The numbers are positions in the table inside pesquisa: 0 for the warehouse, 1 for the
    // carrier, 2 for the supplier. Both places must change together.
    connect(btnArmazem, &QToolButton::clicked, this, [this] { ui::guard([this] { pesquisa(0); }); });
    connect(btnTransportadora, &QToolButton::clicked, this, [this] { ui::guard([this] { pesquisa(1); }); });
    connect(btnFornecedor, &QToolButton::clicked, this, [this] { ui::guard([this] { pesquisa(2); }); });
    connect(grdProdutos, &QAbstractItemView::doubleClicked, this, [this] { ui::guard([this] { AlteraItemClick(); }); });
    // Leaving an edit runs the same lookup that pesquisa calls after a choice, so a typed code and
    // a searched one end with the same name and checks.
    edtArmazem->onExit = [this](QWidget &) { saiArmazem(); };
    edtTransportadora->onExit = [this](QWidget &) { saiTransportadora(); };
    edtFornecedor->onExit = [this](QWidget &) { saiFornecedor(); };
    // The bounds equal the number of options given to each group, three here and two for the
    // exchange. The clicked signal comes from a user action and not from loading a record, so
    // opening a container does not trigger it.
    for (int b = 0; b < 3; ++b)
        connect(rgTipoEstufagem->button(b), &QRadioButton::clicked, this,
                [this] { ui::guard([this] { ConfiguraTipoEstufagem(); }); });
    for (int b = 0; b < 2; ++b)
        connect(rgCambio->button(b), &QRadioButton::clicked, this, [this] { ui::guard([this] { cambioClick(); }); });
    // Using clicked matters here: clearing the box deletes the linked notes, and a state change
    // caused by moving to a container without the flag does not emit it.
    connect(chkExportacaoIndireta, &QCheckBox::clicked, this, [this] { ui::guard([this] { ExportacaoIndiretaClick(); }); });
    FirstTabField = edtNumeroContainer;
    resize(1150, 720);
}

// The cleared hooks refer to this form, and closing a query with a record still being edited could
// otherwise call them while it is being destroyed. The container dataset is not closed, since it
// belongs to the caller.
TF_OrdemVendaExportacaoDetalheContainer::~TF_OrdemVendaExportacaoDetalheContainer()
{
    for (auto &q : m_queries) {
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
        q->afterPost = nullptr;
        q->close();
    }
}

// Gives the live field of the container's current record, so it serves for reading and for
// assignment. The assignments to it in this class are made with the container in edit or insert
// state.
db::Field &TF_OrdemVendaExportacaoDetalheContainer::campo(const char *nome) const
{
    return m_container.fieldByName(QLatin1String(nome));
}

// Asks the context at each call and does not store the session, so the form follows whatever
// session the caller has at that moment.
db::Session &TF_OrdemVendaExportacaoDetalheContainer::sessao() const
{
    return m_contexto.sessao();
}

// Closing first makes this a reload as well as an opening, and the key is taken from the
// container's current record each time. A query with parameters must have one called id_container.
// The position in the query is lost, so callers that need it have to locate the row again.
void TF_OrdemVendaExportacaoDetalheContainer::abre(db::Query *q)
{
    q->close();
    if (q->params().count() > 0)
        q->paramByName(QStringLiteral("id_container")).setValue(campo("ID_CONTAINER").value());
    q->open();
}

void TF_OrdemVendaExportacaoDetalheContainer::reabreLinhas()
{
    abre(Q_ContainerProduto);
}

// A container without an order gives an empty string, which compares unequal to any status, so
// callers need no separate test. The status is read from the database at each call and is not
// cached.
QString TF_OrdemVendaExportacaoDetalheContainer::situacaoPedido()
{
    if (campo("SEQUENCIAL_PEDIDO").isNull())
        return {};
    return valorSql(sessao(), QStringLiteral("SELECT SITUACAO FROM KOLVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :1"),
                    {campo("SEQUENCIAL_PEDIDO").value()})
        .toString();
}

// Loading comes first and locking last. The line buttons are set from the invoice, then disabled
// for a container with an order, and then disabled again under the OSGT lock. Moving a general
// enabling step after one of these restrictions would undo it.
void TF_OrdemVendaExportacaoDetalheContainer::FormShow()
{
    m_mostrando = true;
    TF_DetailGrid5::FormShow();
    // 2. The indirect export's notes.
    abre(Q_ExportIndireta);
    // Set from the stored flag without touching the notes; the deletion belongs to the user's
    // click alone.
    habilitaExportIndireta(campo("EXPORTACAO_INDIRETA").asInteger() == 1);
    // 3. Lines (older ones get their keys) and certificates; masks.
    reabreLinhas();
    // The lines must be open already, because the count of lines without a key is read from them.
    // When keys are given, the lines are loaded a second time.
    AtribuiIdContainerProduto();
    abre(Q_ContainerCertificado);
    // Set (or cleared) at every opening: another company's mask never stays.
    Q_ContainerCertificado->fieldByName(QStringLiteral("NUMERO"))
        .setEditMask(m_contexto.parametroTexto("MASCARA_CERTIFICADO_SANITARIO").trimmed());
    // An empty parameter gives an empty mask, which removes the one left from an earlier opening.
    edtNumeroContainer->setEditMaskText(m_contexto.parametroTexto("MASCARA_NUMERO_CONTAINER").trimmed());
    // 4. FOB columns or the freight edit; the embark sequence for transfer type F.
    const bool baseFob = m_contexto.parametro("UTILIZA_VALOR_BASE_FOB") == 1;
    lblFrete->setVisible(!baseFob);
    edtFrete->setVisible(!baseFob);
    for (int c : {cFob, cTotalFob, cFrete, cTotalFobTransf})
        grdProdutos->setColumnVisible(c, baseFob);
    grdProdutos->setColumnVisible(cSeq, m_contexto.parametroTexto("TIPO_TRANSFERENCIA") == QLatin1String("F"));
    abre(Q_ShipingMarks);
    // 5. to 7.
    edtDataEstufagem->setEnabled(campo("NUMERO_NOTA").isNull());
    AjustaLarguraBandas();
    ConfiguraTipoEstufagem();
    HabilitaBotoesProduto();
    // Called after the general setup because for a released container it may disable the freight
    // and insurance edits again.
    habilitaCambio();
    // 8. The carrier's freight by transport mode; its bill when there is one.
    const QString modo = m_contexto.modoTransporte();
    // The caption names the freight by transport mode: M, A and R have their own text, and a
    // missing or other mode falls back to the general one.
    lblFreteCompanhia->setText(modo == QLatin1String("M")   ? QStringLiteral("Frete Marítimo")
                               : modo == QLatin1String("A") ? QStringLiteral("Frete Aéreo")
                               : modo == QLatin1String("R") ? QStringLiteral("Frete Terrestre")
                                                            : QStringLiteral("Frete Companhia"));
    // The payable bill results from the carrier's freight, so its number and due date are hidden
    // while that freight is zero.
    const bool comTitulo = campo("FRETE_COMPANHIA").asFloat() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{lblTitulo, lblVencimento, edtNumeroTitulo, edtVencimento})
        w->setVisible(comTitulo);
    // 9. and 10.
    Q_DescricaoLocal->close();
    Q_DescricaoLocal->open();
    // HabilitaBotoesProduto looks at the invoice and the lock but not at the order, so this
    // restriction has to follow it.
    if (!campo("SEQUENCIAL_PEDIDO").isNull()) {
        btnIncluiItem->setEnabled(false);
        btnExcluiItem->setEnabled(false);
    }
    aplicaBloqueioOsgt();
    // Must come after aplicaBloqueioOsgt, which enables the New button and its menu entry whenever
    // there is no lock.
    if (semNovo) {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
    m_mostrando = false;
}

// Stores the flag and changes no widget. It takes effect at the next FormShow, or when
// aplicaBloqueioOsgt or HabilitaBotoesProduto runs.
void TF_OrdemVendaExportacaoDetalheContainer::defineBloqueioOsgt(bool bloqueia)
{
    m_bloqueioOsgt = bloqueia;
}

// Works in both directions for the panel, the New and Save commands and the tabs, so a form shown
// again without the lock is usable. The line buttons are merely disabled here and never enabled,
// because the invoice and the order also have a say in them.
void TF_OrdemVendaExportacaoDetalheContainer::aplicaBloqueioOsgt()
{
    const bool livre = !m_bloqueioOsgt;
    for (QWidget *w : std::initializer_list<QWidget *>{B_Novo, B_Grava, Panel1})
        w->setEnabled(livre);
    Novo1->setEnabled(livre);
    Grava1->setEnabled(livre);
    // The products tab stays enabled under the lock so that the lines can still be looked at and
    // opened; its buttons are dealt with below.
    for (int i = 0; i < pcContainer->count(); ++i)
        if (pcContainer->widget(i)->objectName() != QLatin1String("TabProdutos"))
            pcContainer->widget(i)->setEnabled(livre);
    if (m_bloqueioOsgt) {
        btnIncluiItem->setEnabled(false);
        btnExcluiItem->setEnabled(false);
    }
}

// Serves both the opening of the form and a click on the stuffing type. The order is fixed: the
// description is written before it is read for the Expedir column, and the bands are fitted after
// the columns have changed.
void TF_OrdemVendaExportacaoDetalheContainer::ConfiguraTipoEstufagem()
{
    // A click reaches here after the group wrote the field.
    const QString tipo = campo("TIPO_ESTUFAGEM").asString();
    // Both T and A involve a warehouse, so its code, the carrier and the truck plate are open for
    // them and greyed for L.
    const bool armazem = tipo == QLatin1String("T") || tipo == QLatin1String("A");
    for (QWidget *w : std::initializer_list<QWidget *>{edtArmazem, edtTransportadora, edtPlaca})
        pinta(w, armazem);
    btnArmazem->setEnabled(armazem);
    btnTransportadora->setEnabled(armazem);
    // The description is written only while the container is being edited and only when it
    // differs. Merely showing a container thus does not make it look changed to the test in
    // B_SairClick.
    if (emEdicao(m_container)) {
        const QString rotulo = tipo == QLatin1String("T")   ? QStringLiteral("Armazem")
                               : tipo == QLatin1String("A") ? QStringLiteral("Ambos")
                                                            : QStringLiteral("Local");
        if (campo("DESC_TIPO_ESTUFAGEM").asString() != rotulo)
            campo("DESC_TIPO_ESTUFAGEM").setAsString(rotulo);
    }
    // The ordered quantity is shown for local stuffing alone. The dispatch place is a choice per
    // line just when the container uses both places; outside editing, the stored description
    // decides that.
    grdProdutos->setColumnVisible(cQuantidade, tipo == QLatin1String("L"));
    grdProdutos->setColumnVisible(cExpedir, campo("DESC_TIPO_ESTUFAGEM").asString() == QLatin1String("Ambos"));
    // The first band follows the two columns just shown or hidden.
    AjustaLarguraBandas();
}

// Call it after showing or hiding a column of grdProdutos, because the band headers keep their old
// widths until then.
void TF_OrdemVendaExportacaoDetalheContainer::AjustaLarguraBandas()
{
    grdProdutos->bandHeader()->fitBandsToColumns();
}

// Lines can be added or removed while the container has neither an invoice number nor an outgoing
// note and is not locked. The order is not tested, so a caller that runs this for a container with
// one must disable the buttons afterwards, as FormShow does.
void TF_OrdemVendaExportacaoDetalheContainer::HabilitaBotoesProduto()
{
    const bool livre = campo("NUMERO_NOTA").isNull() && campo("NOTA_SAIDA").isNull() && !m_bloqueioOsgt;
    btnIncluiItem->setEnabled(livre);
    btnExcluiItem->setEnabled(livre);
}

// Runs at opening for lines stored without a key. The count travels in the line query itself, so a
// container whose lines have keys costs no extra query, and an empty one is left at once. The keys
// are written behind the dataset, hence the reload.
void TF_OrdemVendaExportacaoDetalheContainer::AtribuiIdContainerProduto()
{
    if (Q_ContainerProduto->isEmpty() || Q_ContainerProduto->fieldByName(QStringLiteral("TOTAL_SEM_ID")).asInteger() == 0)
        return;
    atribuiIdContainerProduto(sessao(), campo("ID_CONTAINER").value());
    reabreLinhas();
}

// Passes the FOB parameter on; the calculation ignores the call unless a line is being edited or
// inserted.
void TF_OrdemVendaExportacaoDetalheContainer::CalculaTotalProduto()
{
    calculaTotalProduto(*Q_ContainerProduto, m_contexto.parametro("UTILIZA_VALOR_BASE_FOB") == 1);
}

// Rate and date are open for negotiated exchange, value N, and greyed for M. Once the container
// has a release date, N opens them just while its order is not in status F. For example, N without
// a release date gives open fields, N released with status F gives closed ones.
void TF_OrdemVendaExportacaoDetalheContainer::habilitaCambio()
{
    const bool negociado = campo("CAMBIO").asString() == QLatin1String("N");
    const bool faturado = situacaoPedido() == QLatin1String("F");
    bool habilita = negociado;
    // The three other fields are set only in this branch; for a container without a release date,
    // or with indexed exchange, they keep the state they already had.
    if (negociado && !campo("DATA_LIBERACAO_EXPEDICAO").isNull()) {
        habilita = !faturado;
        for (QWidget *w : std::initializer_list<QWidget *>{chkDestacaValores, edtFrete, edtValorSeguro})
            w->setEnabled(!faturado);
    }
    pinta(edtDataCambio, habilita);
    pinta(edtValorCambio, habilita);
    // The choice between the two kinds of exchange follows the order's status alone, whether or
    // not there is a release date.
    rgCambio->setEnabled(!faturado);
}

void TF_OrdemVendaExportacaoDetalheContainer::cambioClick()
{
    habilitaCambio();
}

// A detail row carries the container's key, so the container has to be stored before the first one
// is added. Saving ends the insert state, and Altera puts the container back into editing so that
// the user can go on typing. A container already stored is not saved here.
void TF_OrdemVendaExportacaoDetalheContainer::gravaContainerInserindo()
{
    if (m_container.state() == db::DataSetState::Insert) {
        Grava();
        Altera();
    }
}

// The button state is tested because it carries the locks, and the method can also be reached
// without a click. The dialog's two properties are set before it starts the new record, and the
// reload afterwards shows the line as stored.
void TF_OrdemVendaExportacaoDetalheContainer::IncluiItemClick()
{
    if (!btnIncluiItem->isEnabled())
        return;
    gravaContainerInserindo();
    F_ContainerProduto->containerLiberadoExpedicao = !campo("SEQUENCIAL_PEDIDO").isNull();
    F_ContainerProduto->Parametro_OSGT = m_contexto.parametro("UTILIZA_INTEGRACAO_OSGT");
    // The query is opened only when closed, so the dialog always has an active dataset to append
    // to.
    if (!Q_ContainerProduto->active())
        reabreLinhas();
    F_ContainerProduto->NovoRegistro(*Q_ContainerProduto);
    reabreLinhas();
}

// Also runs on a double click in the grid, which may happen with no line there, hence the test.
// The key is remembered before the dialog opens because the reload moves the grid away from the
// line.
void TF_OrdemVendaExportacaoDetalheContainer::AlteraItemClick()
{
    if (!Q_ContainerProduto->active() || Q_ContainerProduto->isEmpty())
        return;
    const QVariant atual = Q_ContainerProduto->fieldByName(QStringLiteral("ID_CONTAINER_PRODUTO")).value();
    F_ContainerProduto->containerLiberadoExpedicao = !campo("SEQUENCIAL_PEDIDO").isNull();
    // Both conditions are needed: integration 1 with permission 0 locks the dialog, integration 0
    // never does. A missing parameter reads as 0, so integration without a permission setting
    // locks as well.
    const bool osgtTrava = m_contexto.parametro("UTILIZA_INTEGRACAO_OSGT") == 1
                           && m_contexto.parametro("OSGT_PERMITE_EDITAR_CONTAINER") == 0;
    // The dialog is one object reused for all lines, so these controls are set in both directions
    // at each opening and no state remains from an earlier one.
    F_ContainerProduto->edtDescricaoCliente->setEnabled(!osgtTrava);
    F_ContainerProduto->B_Grava->setEnabled(!osgtTrava);
    F_ContainerProduto->Parametro_OSGT = m_contexto.parametro("UTILIZA_INTEGRACAO_OSGT");
    F_ContainerProduto->AlteraRegistro(*Q_ContainerProduto);
    reabreLinhas();
    Q_ContainerProduto->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), atual);
}

// The dialog's deletion acts on the shared line query, so antesDeExcluirLinha can still refuse a
// line with criteria, and a completed deletion recalculates the invoice totals.
void TF_OrdemVendaExportacaoDetalheContainer::ExcluiItemClick()
{
    if (!btnExcluiItem->isEnabled() || !Q_ContainerProduto->active() || Q_ContainerProduto->isEmpty())
        return;
    F_ContainerProduto->ExcluiRegistro(*Q_ContainerProduto, true, 0);
}

// The container is stored before the row is added, since the afterInsert hook copies its key into
// the certificate. The new row is left in the grid for the user to type the number.
void TF_OrdemVendaExportacaoDetalheContainer::IncluiCertificadoClick()
{
    gravaContainerInserindo();
    if (!Q_ContainerCertificado->active())
        abre(Q_ContainerCertificado);
    grdCertificados->setFocus();
    Q_ContainerCertificado->append();
}

// Deletes the current certificate after a confirmation; with a closed or empty list there is
// nothing to ask about.
void TF_OrdemVendaExportacaoDetalheContainer::ExcluiCertificadoClick()
{
    grdCertificados->setFocus();
    if (!Q_ContainerCertificado->active() || Q_ContainerCertificado->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) == ui::Result::Yes)
        Q_ContainerCertificado->deleteRecord();
}

// Follows the same sequence as a new certificate. The text is not demanded here but when the row
// is posted, by the beforePost hook.
void TF_OrdemVendaExportacaoDetalheContainer::IncluiShippingClick()
{
    gravaContainerInserindo();
    if (!Q_ShipingMarks->active())
        abre(Q_ShipingMarks);
    grdShippingMarks->setFocus();
    Q_ShipingMarks->append();
}

// An empty list returns before the question, so the user is not asked about a mark that does not
// exist.
void TF_OrdemVendaExportacaoDetalheContainer::ExcluiShippingClick()
{
    grdShippingMarks->setFocus();
    if (!Q_ShipingMarks->active() || Q_ShipingMarks->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) == ui::Result::Yes)
        Q_ShipingMarks->deleteRecord();
}

// Changes controls only. The data of an indirect export is removed by ExportacaoIndiretaClick, so
// FormShow can call this with false without side effects.
void TF_OrdemVendaExportacaoDetalheContainer::habilitaExportIndireta(bool habilita)
{
    grpNotas->setEnabled(habilita);
    pinta(edtFornecedor, habilita);
    btnFornecedor->setEnabled(habilita);
    btnIncluiNota->setEnabled(habilita);
    btnExcluiNota->setEnabled(habilita);
}

// Checking the box just opens the fields. Clearing it saves the container without its supplier
// first and then deletes the links by SQL. This order leaves the stored container already unmarked
// when the notes go.
void TF_OrdemVendaExportacaoDetalheContainer::ExportacaoIndiretaClick()
{
    if (chkExportacaoIndireta->isChecked()) {
        habilitaExportIndireta(true);
        return;
    }
    // Unchecked: the supplier and every linked note go, with the container saved.
    if (!emEdicao(m_container))
        m_container.edit();
    campo("EXPORTACAO_INDIRETA").setAsInteger(0);
    campo("CODIGO_FORNECEDOR_IND").clear();
    campo("RAZAO_FORNECEDOR_IND").clear();
    // The save closes the edit, and Altera reopens it so the user stays in the container after the
    // links are removed.
    Grava();
    Altera();
    const QString sql = QStringLiteral("DELETE FROM KOLVA_VEN.CONTAINER_EXPORT_INDIRETA WHERE ID_CONTAINER = :1");
    // The rows are deleted in the table without passing through Q_ExportIndireta, so the query
    // must be reopened or the grid would still show them.
    sessao().execute(sql, parametrosSql(sql, {campo("ID_CONTAINER").value()}));
    abre(Q_ExportIndireta);
    habilitaExportIndireta(false);
}

// The container is saved here whenever it is being edited, not just when new, so a supplier typed
// a moment ago is stored before notes of that supplier are linked. The search then offers its
// notes, and the chosen key becomes a link row.
void TF_OrdemVendaExportacaoDetalheContainer::IncluiNotaClick()
{
    if (emEdicao(m_container)) {
        Grava();
        Altera();
    }
    // The search is limited to the notes of this supplier, so without one it could find nothing to
    // offer.
    if (campo("CODIGO_FORNECEDOR_IND").isNull()) {
        ui::showError(QStringLiteral("Fornecedor não informado! Por favor, verifique! "));
        return;
    }
    // Notes already linked to this container are excluded, which prevents the same note from being
    // chosen twice; a link to another container does not exclude it. The last argument picks the
    // fifth column, the note's key, as the result, and a null result means nothing was chosen.
    const QVariant nota = pesquisaGlobal(
        QStringLiteral("SELECT N.ESPECIE AS \"Espécie\", N.SERIE AS \"Série\", N.NOTA_ENTRADA AS \"Documento\", "
                       "N.DATA_ENTRADA AS \"Data Entrada\", N.SEQUENCIAL_NOTA_ENTRADA AS \"Chave\" "
                       "FROM KOLVA_MAT.NOTA_ENTRADA N WHERE N.MODELO = '55' AND N.SITUACAO = 'F' "
                       "AND N.CODIGO_FORNECEDOR = :fornecedor AND N.SEQUENCIAL_NOTA_ENTRADA NOT IN "
                       "(SELECT X.SEQUENCIAL_NOTA_ENTRADA FROM KOLVA_VEN.CONTAINER_EXPORT_INDIRETA X WHERE X.ID_CONTAINER = :container) "
                       "ORDER BY N.DATA_ENTRADA DESC"),
        {{QStringLiteral("fornecedor"), campo("CODIGO_FORNECEDOR_IND").value()},
         {QStringLiteral("container"), campo("ID_CONTAINER").value()}},
        5);
    if (nota.isNull())
        return;
    if (!Q_ExportIndireta->active())
        abre(Q_ExportIndireta);
    // This query has no afterInsert hook, so the row's own key and the container's key are filled
    // here before the post.
    Q_ExportIndireta->append();
    Q_ExportIndireta->fieldByName(QStringLiteral("ID_CONTAINER_EXPORT_INDIRETA"))
        .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_VEN.SQ_CONTAINER_EXPORT_INDIRETA")));
    Q_ExportIndireta->fieldByName(QStringLiteral("ID_CONTAINER")).setValue(campo("ID_CONTAINER").value());
    Q_ExportIndireta->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(nota);
    Q_ExportIndireta->post();
    // The row holds just keys at this point; species, series, date and name appear in the grid
    // after the query is read again.
    abre(Q_ExportIndireta);
}

// The container is saved first, as when a note is added, so both actions start from a stored
// container. The deletion needs a confirmation and acts on the current row of the notes grid.
void TF_OrdemVendaExportacaoDetalheContainer::ExcluiNotaClick()
{
    if (emEdicao(m_container)) {
        Grava();
        Altera();
    }
    if (!Q_ExportIndireta->active() || Q_ExportIndireta->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) == ui::Result::Yes)
        Q_ExportIndireta->deleteRecord();
}

// One routine serves the three code fields. It opens the search, stores the chosen code and runs
// the field's own exit routine to fill the name and check the entry. The argument must be 0, 1 or
// 2, as it indexes the table without a range test.
void TF_OrdemVendaExportacaoDetalheContainer::pesquisa(int qual)
{
    struct Busca {
        ui::DbEdit *edit;
        QToolButton *botao;
        const char *campo;
        const char *sql;
        void (TF_OrdemVendaExportacaoDetalheContainer::*sai)();
    };
    // Each row ties an edit to its button, container field, search text and exit routine. The code
    // is the first column of the three queries, matching the 1 passed to the search below.
    const Busca buscas[] = {
        {edtArmazem, btnArmazem, "ID_ARMAZEM_EXPORTACAO",
         "SELECT /*PRG# 7312*/ ID_ARMAZEM_EXPORTACAO AS \"Código\", NOME AS \"Armazem Exportação\" "
         "FROM KOLVA_VEN.ARMAZEM_EXPORTACAO",
         &TF_OrdemVendaExportacaoDetalheContainer::saiArmazem},
        {edtTransportadora, btnTransportadora, "SEQUENCIAL_TRANSPORTADORA",
         "SELECT /*PRG# 7312*/ T.SEQUENCIAL_TRANSPORTADORA AS \"Transportadora\", T.RAZAO_SOCIAL AS \"Razão Social\" "
         "FROM KOLVA_VEN.TRANSPORTADORA T JOIN KOLVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE",
         &TF_OrdemVendaExportacaoDetalheContainer::saiTransportadora},
        {edtFornecedor, btnFornecedor, "CODIGO_FORNECEDOR_IND",
         "SELECT /*PRG# 7312*/ F.CODIGO_FORNECEDOR AS \"Fornecedor\", F.RAZAO_SOCIAL AS \"Razão Social\" "
         "FROM KOLVA_MAT.FORNECEDOR F JOIN KOLVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE",
         &TF_OrdemVendaExportacaoDetalheContainer::saiFornecedor},
    };
    const Busca &b = buscas[qual];
    // A disabled button means the field is blocked, for instance the warehouse with local
    // stuffing, and a call that does not come from the button has to respect that too.
    if (!b.botao->isEnabled())
        return;
    b.edit->setFocus();
    const QVariant escolhido = pesquisaGlobal(QString::fromUtf8(b.sql), {}, 1);
    if (escolhido.isNull())
        return;
    // The choice is written straight into the field, so the container must be in edit state first;
    // an insert already under way is left as it is.
    if (!emEdicao(m_container))
        m_container.edit();
    campo(b.campo).setValue(escolhido);
    (this->*b.sai)();
}

// Fills the warehouse name from its code. Unlike the carrier and supplier routines it makes no
// test of whether the entry is active.
void TF_OrdemVendaExportacaoDetalheContainer::saiArmazem()
{
    if (campo("ID_ARMAZEM_EXPORTACAO").isNull())
        return;
    campo("DESCRICAO_ARMAZEM")
        .setValue(valorSql(sessao(), QStringLiteral("SELECT NOME FROM KOLVA_VEN.ARMAZEM_EXPORTACAO WHERE ID_ARMAZEM_EXPORTACAO = :1"),
                           {campo("ID_ARMAZEM_EXPORTACAO").value()}));
}

// Fills the carrier's name and then refuses an inactive one. The name is assigned before the
// check, so after a refusal the code and the name are both still in the fields for the user to
// correct.
void TF_OrdemVendaExportacaoDetalheContainer::saiTransportadora()
{
    if (campo("SEQUENCIAL_TRANSPORTADORA").isNull())
        return;
    const QVariant codigo = campo("SEQUENCIAL_TRANSPORTADORA").value();
    const QVariant nome = valorSql(
        sessao(), QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :1"), {codigo});
    campo("RAZAO_SOCIAL_TRANSPORTADORA").setValue(nome);
    // Code 0 and codes without a register name skip the test, because there is no carrier entity
    // to look up.
    if (codigo.toDouble() != 0 && !nome.isNull()) {
        const QVariant entidade = valorSql(
            sessao(), QStringLiteral("SELECT ID_ENTIDADE FROM KOLVA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :1"), {codigo});
        // Activity is recorded on the entity and not on the carrier, so the entity's key is
        // fetched first; a result other than 1 is treated as inactive.
        if (core::BuscaEntidadeAtiva(sessao(), entidade.toDouble()) != 1) {
            ui::showError(QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. "
                                         "Verificar o Cadastro de Entidades! "));
            throw rtl::SilentAbort();
        }
    }
}

// Works like the carrier's routine, except that the activity test runs for any code that is not
// null. If the supplier has no row, the entity is passed on as 0.
void TF_OrdemVendaExportacaoDetalheContainer::saiFornecedor()
{
    if (campo("CODIGO_FORNECEDOR_IND").isNull())
        return;
    const QVariant codigo = campo("CODIGO_FORNECEDOR_IND").value();
    campo("RAZAO_FORNECEDOR_IND")
        .setValue(valorSql(sessao(), QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1"),
                           {codigo}));
    const QVariant entidade =
        valorSql(sessao(), QStringLiteral("SELECT ID_ENTIDADE FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1"), {codigo});
    if (core::BuscaEntidadeAtiva(sessao(), entidade.toDouble()) != 1) {
        ui::showError(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. "
                                     "Verificar o Cadastro de Entidades! "));
        throw rtl::SilentAbort();
    }
}

// Creates container lines from the items of a remittance note. The order and the note are fixed
// before the loop, and each item becomes one appended and posted line. The item's loaded amounts
// come from the note, the planned quantity from the remittance and the prices from the order.
void TF_OrdemVendaExportacaoDetalheContainer::BuscaDadosProdutoNFRemessa()
{
    db::Query nota;
    nota.setDatabaseName(QStringLiteral("Data_Base"));
    // The join with the order's items leaves out products that the order does not contain. The
    // remittance item is joined loosely, so an item without one still gives a line, with a null
    // QUANTIDADE.
    nota.sql() << QStringLiteral(
        "/*PRG# 7313*/ SELECT R.CODIGO_EMPRESA_ARMAZENAGEM, IT.SEQUENCIAL_PRODUTO, OI.TIPO_UNIDADE AS TIPO_UNIDADE_MEDIDA,\n"
        "  IT.QUANTIDADE, IT.PESO, P.CODIGO_PRODUTO, P.DESCRICAO, OI.VALOR_UNITARIO_FOB, OI.VALOR_FRETE, OI.VALOR_UNITARIO,\n"
        "  RI.QUANTIDADE AS QUANTIDADE_REMESSA\n"
        "FROM KOLVA_VEN.REMESSA_ARMAZENAGEM R\n"
        "JOIN KOLVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO\n"
        "JOIN KOLVA_VEN.ITEM_SAIDA_PRODUTO IT ON IT.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
        "LEFT JOIN KOLVA_VEN.REMESSA_ARMAZENAGEM_ITEM RI ON RI.ID_REMESSA_ARMAZENAGEM = R.ID_REMESSA_ARMAZENAGEM\n"
        "  AND RI.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
        "JOIN KOLVA_VEN.ORDEM_VENDA_ITEM OI ON OI.ID_ORDEM_VENDA = R.ID_ORDEM_VENDA AND OI.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
        "JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
        "WHERE R.ID_ORDEM_VENDA = :ordem AND N.SEQUENCIAL_NOTA_SAIDA = :nota\n"
        "ORDER BY IT.SEQUENCIAL_ITEM_SAIDA");
    nota.paramByName(QStringLiteral("ordem")).setValue(m_contexto.idOrdem());
    nota.paramByName(QStringLiteral("nota")).setValue(campo("SEQUENCIAL_NOTA_REMESSA").value());
    nota.open();
    // The lines are opened before the loop because the appends go into this query, and opening
    // them for the current container discards what it held for another.
    reabreLinhas();
    auto n = [&nota](const char *c) { return nota.fieldByName(QLatin1String(c)).value(); };
    for (nota.first(); !nota.eof(); nota.next()) {
        db::Query &l = *Q_ContainerProduto;
        // The append fires novaLinha, which supplies the key, the invoice and the defaults. The
        // assignments have to follow it, since they replace its company, sequence and unit type.
        l.append();
        auto f = [&l](const char *c) -> db::Field & { return l.fieldByName(QLatin1String(c)); };
        f("CODIGO_EMPRESA").setValue(n("CODIGO_EMPRESA_ARMAZENAGEM"));
        f("SEQUENCIA_EMBARQUE").setAsInteger(1);
        f("SEQUENCIAL_PRODUTO").setValue(n("SEQUENCIAL_PRODUTO"));
        f("CODIGO_PRODUTO").setValue(n("CODIGO_PRODUTO"));
        f("DESCRICAO_PRODUTO").setValue(n("DESCRICAO"));
        f("TIPO_UNIDADE").setValue(n("TIPO_UNIDADE_MEDIDA"));
        f("QUANTIDADE").setValue(n("QUANTIDADE_REMESSA"));
        f("VALOR").setValue(n("VALOR_UNITARIO"));
        f("VALOR_UNITARIO_FOB").setValue(n("VALOR_UNITARIO_FOB"));
        f("VALOR_FRETE").setValue(n("VALOR_FRETE"));
        // The label has to match the unit type because posting derives the code from it: P gives
        // Peso and is stored as P, another value gives Unidade and is stored as U.
        f("DESCRICAO_TIPO_UNIDADE")
            .setAsString(n("TIPO_UNIDADE_MEDIDA").toString() == QLatin1String("P") ? QStringLiteral("Peso") : QStringLiteral("Unidade"));
        f("ID_CONTAINER").setValue(campo("ID_CONTAINER").value());
        f("QUANTIDADE_EXPEDIDO").setValue(n("QUANTIDADE"));
        f("PESO_EXPEDIDO").setValue(n("PESO"));
        // Called once quantities, prices and unit type are in place and while the line is still
        // being inserted; after the post the calculation would do nothing.
        CalculaTotalProduto();
        // The price, company and sequence rules apply here as for a typed line. A refusal throws
        // out of the loop, so later items are not created, while those posted before it remain.
        l.post(); // written at once, through the line rules
    }
    reabreLinhas();
}

// The base form decides first, and its refusal ends the matter. A container marked as indirect
// export cannot be left without a note; the test needs an open query, because a closed one says
// nothing about the links.
bool TF_OrdemVendaExportacaoDetalheContainer::FormClose()
{
    if (!TF_DetailGrid5::FormClose())
        return false;
    if (campo("EXPORTACAO_INDIRETA").asInteger() == 1 && Q_ExportIndireta->active() && Q_ExportIndireta->isEmpty()) {
        ui::showError(QStringLiteral("Este Container está marcado como Exportação Indireta e não foi informado nenhuma "
                                     "Nota de Entrada! Por favor, verifique!"));
        return false;
    }
    return true;
}

// Focus is moved before saving so that the edit the user was typing in is left and its exit
// routine runs. A pending shipping mark is posted next, and an empty one aborts there, before the
// container is saved.
void TF_OrdemVendaExportacaoDetalheContainer::B_GravaClick()
{
    setActiveControl(edtNumeroContainer);
    if (emEdicao(*Q_ShipingMarks))
        Q_ShipingMarks->post();
    TF_DetailGrid5::B_GravaClick();
}

// Pending updates or a changed current record are each enough to require the exchange check, so it
// covers both changes still being typed and those posted but not yet applied.
void TF_OrdemVendaExportacaoDetalheContainer::B_SairClick()
{
    // Locked, nothing of the container can be typed or saved: the exchange
    // check would keep a person in the editor with no way to satisfy it.
    // Nor does it keep one who only looked: a container left as stored is
    // not being saved.
    if (!m_bloqueioOsgt && (m_container.updatesPending() || registroAlterado(&m_container)))
        validaCambio(m_container);
    TF_DetailGrid5::B_SairClick();
}

// The F3 key is offered to the search handling first; returning true consumes the event, so the
// watched edit does not receive it as well.
bool TF_OrdemVendaExportacaoDetalheContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (teclaF3(watched, event))
        return true;
    return TF_DetailGrid5::eventFilter(watched, event);
}

} // namespace kolva::exportorders
