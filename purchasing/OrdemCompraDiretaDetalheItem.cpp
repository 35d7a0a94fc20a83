/*
 * Lets the user edit one item of a direct purchase and, for direct application, spread its value
 * over cost rows in ITEM_COMPRA_CUSTO. The dialog works on the editor's own item query, so the
 * bound controls, the calculated totals and the checks share one current record. TIPO_APLICACAO
 * steers the rest: it restricts the material search and decides whether the distribution group and
 * its line dialog exist. Cost rows depend on a stored item, so the item is written before rows are
 * added, altered or generated. Closing, starting a new item and saving each pass through
 * ValidaDistribuicaoItem, which compares the item's total with the stored rows.
 */
#include "purchasing/OrdemCompraDiretaDetalheItem.h"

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
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"
#include "purchasing/OrdemCompraDiretaDetalheItemDistribuicao.h"
#include "purchasing/EventosEdit.h"
#include "purchasing/TotalItemCompra.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::purchasing {

namespace {

// Gives the two total labels the same picture as the grid's VALOR column. The pattern keeps at
// least one digit before and two after the decimal separator, so half a unit shows as 0.50 and
// zero as 0.00.
QString dinheiro(double v) { return rtl::FormatFloat(QStringLiteral("###,###,##0.00"), v); }

// The materials a direct purchase may buy: available, bought directly
// ('DI'/'AM') and of a family and group granted to the database user for
// direct purchases. A stock item may take any available material.
const char *const kCondicaoMaterial =
    "M.SITUACAO = 'D' AND (COALESCE(%1, 'E') <> 'A' OR (M.FORMA_COMPRA IN ('DI', 'AM') AND EXISTS ("
    "SELECT 1 FROM KOLVA_MAT.GRUPO_USUARIO U WHERE U.USUARIO = :USUARIO_BANCO AND U.CODIGO_FAMILIA = M.CODIGO_FAMILIA "
    "AND U.CODIGO_GRUPO = M.CODIGO_GRUPO AND U.PERMITE_COMPRA_DIRETA = 1)))";

} // namespace

// The order of the steps matters: the queries and data sources come first because montaTela hands
// DS_Distrib to the grid, and montaPesquisaMaterial needs the edtMaterial and btnMaterial that
// montaTela creates. The editor must already have its list connection, Q_ItemCompra and
// DS_ItemCompra, and must outlive this dialog, which keeps a plain pointer to it.
TF_OrdemCompraDiretaDetalheItem::TF_OrdemCompraDiretaDetalheItem(TF_OrdemCompraDiretaDetalhe *editor)
    : TCF_DetailGridXE(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalheItem"));
    setWindowTitle(QStringLiteral("Detalhes Itens Compra Direta"));
    db::Connection &conexao = *editor->lista().connection();
    setConnection(&conexao);
    m_distrib = std::make_unique<db::Query>(conexao);
    // m_distrib owns the query; Q_Distrib is only a second pointer to it and must not be deleted.
    // Q_TotalDistrib and m_totalDistrib are paired the same way.
    Q_Distrib = m_distrib.get();
    // Left joins keep a cost row visible even when its cost object or its EMPENHO entry is absent;
    // the description is then null.
    Q_Distrib->sql() << QStringLiteral("SELECT C.*, O.DESCRICAO AS DESCRICAO_OBJ, E.DESCRICAO AS DESCRICAO_EMPENHO")
                     << QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA_CUSTO C")
                     << QStringLiteral("LEFT JOIN KOLVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO")
                     << QStringLiteral("LEFT JOIN KOLVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO")
                     << QStringLiteral("WHERE C.ID_ITEM_COMPRA = :ID_ITEM_COMPRA")
                     << QStringLiteral("ORDER BY C.ID_ITEM_COMPRA_CUSTO");
    Q_Distrib->setCachedUpdates(true);
    // The SELECT reads three tables, so the one to be written and its key are named explicitly.
    // The two joined descriptions are for display only.
    Q_Distrib->setUpdateTableName(QStringLiteral("KOLVA_MAT.ITEM_COMPRA_CUSTO"));
    Q_Distrib->setKeyFields({QStringLiteral("ID_ITEM_COMPRA_CUSTO")});
    // Done on each opening, not once here, because ConfiguraDistribuicao and
    // btnGerarDistribuicaoClick close and reopen the query.
    Q_Distrib->afterOpen = [this](db::DataSet &) {
        SetFlagField(*Q_Distrib, {QStringLiteral("DESCRICAO_OBJ"), QStringLiteral("DESCRICAO_EMPENHO")}, SemFlags);
        Q_Distrib->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    };
    DS_Distrib = new db::DataSource(Q_Distrib, this);
    m_totalDistrib = std::make_unique<db::Query>(conexao);
    Q_TotalDistrib = m_totalDistrib.get();
    // Both figures come from stored data, so an item edit that was not saved yet does not count.
    // With a stored total of 100.00 and rows of 60.00 and 25.00 the result is 85.00 distributed
    // and 15.00 left. The sum has no GROUP BY, so there is one result row even without cost rows,
    // and COALESCE turns the null sum into 0: the same item then gives 0.00 and 100.00. An item
    // not stored yet counts as a total of 0.
    Q_TotalDistrib->sql() << QStringLiteral("SELECT COALESCE(SUM(C.VALOR), 0) AS VALOR_DISTRIBUIDO,")
                          << QStringLiteral("       COALESCE((SELECT I.VALOR_TOTAL FROM KOLVA_MAT.ITEM_COMPRA I")
                          << QStringLiteral("                  WHERE I.ID_ITEM_COMPRA = :ID_ITEM_COMPRA), 0)")
                          << QStringLiteral("       - COALESCE(SUM(C.VALOR), 0) AS VALOR_A_DISTRIBUIR")
                          << QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA_CUSTO C WHERE C.ID_ITEM_COMPRA = :ID_ITEM_COMPRA");
    DS_TotalDistrib = new db::DataSource(Q_TotalDistrib, this);
    montaTela();
    montaPesquisaMaterial();
    // Both heights are taken once, while the group is still part of the layout.
    // ConfiguraDistribuicao works from these and not from the current height, so switching back
    // and forth does not shrink the window a little more each time.
    tamanhoOriginalTela = height();
    tamanhoOriginalGrupoDistribuicao = gbDistribuicao->sizeHint().height();
}

TF_OrdemCompraDiretaDetalheItem::~TF_OrdemCompraDiretaDetalheItem()
{
    // The line dialog was created with this object and works on Q_Distrib, so it goes before the
    // queries are closed. For a stock item the pointer is null and the delete does nothing.
    delete F_OrdemCompraDiretaDetalheItemDistribuicao;
    Q_Distrib->close();
    Q_TotalDistrib->close();
}

db::Connection *TF_OrdemCompraDiretaDetalheItem::conexao() const { return m_editor->lista().connection(); }

// Short access to a field of the editor's current item. The reference belongs to the editor's
// query, not to this dialog, and follows that query's current record.
db::Field &TF_OrdemCompraDiretaDetalheItem::item(const char *nome) const
{
    return m_editor->Q_ItemCompra->fieldByName(QString::fromLatin1(nome));
}

// Fields may be written only in these two states, so methods that set item values on their own
// test this first.
bool TF_OrdemCompraDiretaDetalheItem::itemEditando() const
{
    const auto estado = m_editor->Q_ItemCompra->state();
    return estado == db::DataSetState::Edit || estado == db::DataSetState::Insert;
}

// An item being inserted counts as changed even if nothing was typed, because it has no stored row
// yet. For an existing one any single sign is enough: cached updates waiting, a changed record, or
// an edit still pending in the dialog.
bool TF_OrdemCompraDiretaDetalheItem::itemAlterado() const
{
    db::Query &itens = *m_editor->Q_ItemCompra;
    return itens.state() == db::DataSetState::Insert || (itens.cachedUpdates() && itens.updatesPending())
           || registroAlterado(&itens) || edicoesPendentes();
}

// Only the exact value "A" counts as direct application. A null or empty field is treated as
// stock, in line with the COALESCE to 'E' in the material condition.
bool TF_OrdemCompraDiretaDetalheItem::aplicacaoDireta() const
{
    return item("TIPO_APLICACAO").asString() == QLatin1String("A");
}

// Builds the controls and binds them to the editor's DS_ItemCompra, so what is typed goes into the
// shared item record. Only the distribution part uses this dialog's own queries. Whether the
// fields may be edited is decided later, in HabilitaEdicaoItem, at each show.
void TF_OrdemCompraDiretaDetalheItem::montaTela()
{
    resize(760, 560);
    db::DataSource *ds = m_editor->DS_ItemCompra;
    auto *raiz = new QVBoxLayout(clientArea());
    rgAplicacao = new ui::DbRadioGroup(QStringLiteral("Aplicação"), clientArea());
    rgAplicacao->setObjectName(QStringLiteral("rgAplicacao"));
    rgAplicacao->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    rgAplicacao->setValues({QStringLiteral("E"), QStringLiteral("A")});
    ui::bindField(rgAplicacao, ds, QStringLiteral("TIPO_APLICACAO"));
    // Changing the application shows or hides the distribution and switches the material search,
    // but only when the focus leaves the radio group.
    rgAplicacao->onExit = [this](QWidget &) { ConfiguraDistribuicao(); };
    raiz->addWidget(rgAplicacao);

    auto *grade = new QGridLayout;
    edtMaterial = new ui::DbEdit(clientArea());
    edtMaterial->setObjectName(QStringLiteral("edtMaterial"));
    edtMaterial->setMaximumWidth(90);
    ui::bindField(edtMaterial, ds, QStringLiteral("CODIGO_MATERIAL"));
    // Makes a display-only field. The member pointer is passed by reference because the lambda
    // assigns it; without focus the field is also skipped when tabbing.
    auto texto = [&](ui::DbLineEdit *&t, const char *nome, const char *campo) {
        t = new ui::DbLineEdit(clientArea());
        t->setObjectName(QString::fromLatin1(nome));
        ui::bindField(t, ds, QString::fromLatin1(campo));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        return t;
    };
    grade->addWidget(new QLabel(QStringLiteral("Material"), clientArea()), 0, 0);
    auto *material = new QHBoxLayout;
    material->addWidget(edtMaterial);
    btnMaterial = ui::makeSpeedButton(clientArea(), QStringLiteral("btnMaterial"), QStringLiteral("..."),
                                      QStringLiteral("Pesquisa Material"));
    material->addWidget(btnMaterial);
    material->addWidget(texto(txtMaterial, "txtMaterial", "DESCRICAO_MATERIAL"), 1);
    material->addWidget(texto(txtUnidade, "txtUnidade", "CODIGO_UNIDADE_MEDIDA"));
    grade->addLayout(material, 0, 1, 1, 5);
    // Places a label at the given column and its editor one column to the right, so each call
    // takes two cells: IPI at 2, 0 fills columns 0 and 1, cmbTipo takes column 2, and ST starts at
    // 3. Labels go through fromUtf8 because of accented letters; field names are plain ASCII.
    auto numero = [&](ui::DbNumericEdit *&e, const char *nome, const char *campo, const char *rotulo, int linha, int coluna) {
        e = new ui::DbNumericEdit(clientArea());
        e->setObjectName(QString::fromLatin1(nome));
        ui::bindField(e, ds, QString::fromLatin1(campo));
        e->onExit = [this](QWidget &) { CalculaTotalItem(); };
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), clientArea()), linha, coluna);
        grade->addWidget(e, linha, coluna + 1);
    };
    numero(edtQuantidade, "edtQuantidade", "QUANTIDADE", "Quantidade", 1, 0);
    numero(edtValorUnitario, "edtValorUnitario", "VALOR_UNITARIO", "Valor Unitário", 1, 2);
    numero(edtIPI, "edtIPI", "IPI", "IPI", 2, 0);
    cmbTipo = new ui::DbLookupComboBox(clientArea());
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setRows({{QStringLiteral("P"), QStringLiteral("%")}, {QStringLiteral("V"), QStringLiteral("$")}});
    ui::bindField(cmbTipo, ds, QStringLiteral("TIPO_IPI"));
    cmbTipo->onExit = [this](QWidget &) { CalculaTotalItem(); };
    // Picking a row recalculates at once; the exit handler above covers a value changed in another
    // way, such as by keyboard, before the focus moves on.
    connect(cmbTipo, &QComboBox::activated, this, [this](int) { ui::guard([&] { CalculaTotalItem(); }); });
    grade->addWidget(cmbTipo, 2, 2);
    numero(edtST, "edtST", "VALOR_ICMS_ST", "ST", 2, 3);
    numero(edtAcrescimo, "edtAcrescimo", "ACRESCIMO_VALOR", "Acréscimo", 3, 0);
    numero(edtDesconto, "edtDesconto", "DESCONTO_VALOR", "Desconto", 3, 2);
    txtValorTotal = new ui::DbEdit(clientArea());
    txtValorTotal->setObjectName(QStringLiteral("txtValorTotal"));
    ui::bindField(txtValorTotal, ds, QStringLiteral("VALOR_TOTAL"));
    txtValorTotal->setReadOnly(true);
    txtValorTotal->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(new QLabel(QStringLiteral("Valor Total"), clientArea()), 4, 0);
    grade->addWidget(txtValorTotal, 4, 1);
    raiz->addLayout(grade);

    gbDistribuicao = new QGroupBox(QStringLiteral("Distribuição Financeira"), clientArea());
    gbDistribuicao->setObjectName(QStringLiteral("gbDistribuicao"));
    auto *dl = new QVBoxLayout(gbDistribuicao);
    auto *botoes = new QHBoxLayout;
    B_ExcluiDistribuicao = ui::makeSpeedButton(gbDistribuicao, QStringLiteral("B_Exclui"), QStringLiteral("Excluir"),
                                               QStringLiteral("Exclui Itens Pedido"));
    connect(B_ExcluiDistribuicao, &QToolButton::clicked, this, [this] {
        ui::guard([&] {
            // A query that was not opened, or has no rows, has no current row to delete. After a
            // deletion the totals are read again.
            if (Q_Distrib->active() && !Q_Distrib->isEmpty()) {
                ExcluiRegistro(*Q_Distrib, true, 0);
                AbreTotalDistribuicao();
            }
        });
    });
    B_AdicionaDistribuicao = ui::makeSpeedButton(gbDistribuicao, QStringLiteral("B_Adiciona"), QStringLiteral("Incluir"),
                                                 QStringLiteral("Inclui Itens Pedido"));
    B_AlteraDistribuicao = ui::makeSpeedButton(gbDistribuicao, QStringLiteral("B_Altera"), QStringLiteral("Alterar"),
                                               QStringLiteral("Altera Itens Pedido"));
    connect(B_AdicionaDistribuicao, &QToolButton::clicked, this, [this] { ui::guard([&] { abreLinhaCusto(true); }); });
    connect(B_AlteraDistribuicao, &QToolButton::clicked, this, [this] { ui::guard([&] { abreLinhaCusto(false); }); });
    botoes->addWidget(B_AdicionaDistribuicao);
    botoes->addWidget(B_AlteraDistribuicao);
    botoes->addWidget(B_ExcluiDistribuicao);
    botoes->addStretch();
    txtDistribuido = new QLabel(clientArea());
    txtDistribuido->setObjectName(QStringLiteral("txtDistribuido"));
    txtADistribuir = new QLabel(clientArea());
    txtADistribuir->setObjectName(QStringLiteral("txtADistribuir"));
    botoes->addWidget(new QLabel(QStringLiteral("Distribuído"), gbDistribuicao));
    botoes->addWidget(txtDistribuido);
    botoes->addWidget(new QLabel(QStringLiteral("A Distribuir"), gbDistribuicao));
    botoes->addWidget(txtADistribuir);
    auto *tabela = new QHBoxLayout;
    edtTabelaDistribuicao = new QLineEdit(gbDistribuicao);
    edtTabelaDistribuicao->setObjectName(QStringLiteral("edtTabelaDistribuicao"));
    edtTabelaDistribuicao->setMaximumWidth(90);
    // This edit is a plain QLineEdit without an onExit member, so AoSair supplies the exit call
    // and TeclaF3 ties the edit to its search button.
    new AoSair(edtTabelaDistribuicao, [this] { edtTabelaDistribuicaoExit(); });
    btnTabelaDistribuicao = ui::makeSpeedButton(gbDistribuicao, QStringLiteral("btnTabelaDistribuicao"), QStringLiteral("..."),
                                                QStringLiteral("Pesquisa Tabela Distribuição"));
    new TeclaF3(edtTabelaDistribuicao, btnTabelaDistribuicao);
    connect(btnTabelaDistribuicao, &QToolButton::clicked, this, [this] { ui::guard([&] { btnTabelaDistribuicaoClick(); }); });
    txtTabelaDistribuicao = new QLabel(gbDistribuicao);
    txtTabelaDistribuicao->setObjectName(QStringLiteral("txtTabelaDistribuicao"));
    btnGerarDistribuicao = ui::makeSpeedButton(gbDistribuicao, QStringLiteral("btnGerarDistribuicao"), QStringLiteral("Gerar"),
                                               QStringLiteral("Gerar Distribuição pela Tabela"));
    connect(btnGerarDistribuicao, &QToolButton::clicked, this, [this] { ui::guard([&] { btnGerarDistribuicaoClick(); }); });
    tabela->addWidget(new QLabel(QStringLiteral("Tabela Distribuição"), gbDistribuicao));
    tabela->addWidget(edtTabelaDistribuicao);
    tabela->addWidget(btnTabelaDistribuicao);
    tabela->addWidget(txtTabelaDistribuicao, 1);
    tabela->addWidget(btnGerarDistribuicao);
    dl->addLayout(tabela);
    dl->addLayout(botoes);
    cxGridDistribuicao = new ui::DbGrid(gbDistribuicao, ui::DbGrid::Kind::Library);
    cxGridDistribuicao->setObjectName(QStringLiteral("cxGridDistribuicao"));
    cxGridDistribuicao->setReadOnly(true);
    auto col = [](const char *campo, const char *titulo) {
        ui::GridColumn c;
        c.fieldName = QString::fromLatin1(campo);
        c.caption = QString::fromUtf8(titulo);
        c.readOnly = true;
        return c;
    };
    ui::GridColumn valor = col("VALOR", "Valor");
    valor.displayFormat = QStringLiteral("###,###,##0.00");
    valor.alignment = Qt::AlignRight | Qt::AlignVCenter;
    cxGridDistribuicao->setDataSource(DS_Distrib, {col("CODIGO_OBJETO_CUSTO", "Objeto Custo"), col("DESCRICAO_OBJ", "Descrição"),
                                                   col("CODIGO_EMPENHO", "Conta Contábil"),
                                                   col("DESCRICAO_EMPENHO", "Descrição"), valor});
    dl->addWidget(cxGridDistribuicao, 1);
    raiz->addWidget(gbDistribuicao, 1);
    FirstTabField = edtMaterial;
}

// Runs at each show, since the item, its category and the right to edit may differ from the last
// time. The order counts: the application is settled first, ConfiguraDistribuicao then reads it,
// and HabilitaEdicaoItem comes last so that it can lock what was enabled before.
void TF_OrdemCompraDiretaDetalheItem::FormShow()
{
    FirstTabField = edtMaterial;
    TCF_DetailGridXE::FormShow();
    vNaoValidarDistribuicao = false;
    // The category's application by its first letter ("A"/"Ambos": both,
    // "E"/"Estoque": stock, anything else direct application).
    const QString aplicacao =
        m_editor->lista().MainTable->fieldByName(QStringLiteral("APLICACAO")).asString().trimmed().left(1).toUpper();
    // The letter "A" has two meanings here: in the category it stands for both applications, in
    // TIPO_APLICACAO for direct application. "Ambos" leaves the choice open, "Estoque" forces "E",
    // and a text such as "Direta", or an empty one, forces "A".
    if (aplicacao == QLatin1String("A")) {
        rgAplicacao->setEnabled(true);
    } else {
        if (itemEditando())
            item("TIPO_APLICACAO").setAsString(aplicacao == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("A"));
        rgAplicacao->setEnabled(false);
    }
    ConfiguraDistribuicao();
    HabilitaEdicaoItem();
}

// Sets up the material search and the check of a typed code. Both use the same condition, so a
// code that the search would not offer is refused when typed as well. The global search dialog
// must exist before this one is created.
void TF_OrdemCompraDiretaDetalheItem::montaPesquisaMaterial()
{
    if (!framework::F_PesquisaGlobalXE)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    const QString usuario = conexao()->session()->user();
    framework::LookupSetup s;
    s.field = QStringLiteral("CODIGO_MATERIAL");
    s.searchSql = QStringLiteral("SELECT M.CODIGO_MATERIAL AS \"Código\", M.NOME AS \"Descrição\", "
                                 "M.CODIGO_UNIDADE_MEDIDA AS \"Unidade Medida\" FROM KOLVA_MAT.MATERIAL M "
                                 "JOIN KOLVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA "
                                 "JOIN KOLVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO "
                                 "WHERE ")
                  + QString::fromLatin1(kCondicaoMaterial).arg(QStringLiteral(":APLICACAO"));
    // The "E" is only a starting value; ConfiguraDistribuicao replaces it with the item's
    // application.
    s.searchParams = {{QStringLiteral("USUARIO_BANCO"), usuario}, {QStringLiteral("APLICACAO"), QStringLiteral("E")}};
    s.orderBy = QStringLiteral("Descrição");
    // A material without a type still yields a row, with 0 and '-' in place of the type, because
    // that table is left joined. Family and group are inner joined, so a material lacking either
    // is not found.
    s.lookupSql = QStringLiteral("SELECT M.NOME, M.CODIGO_UNIDADE_MEDIDA, COALESCE(M.ID_TIPO_MATERIAL_BRC, 0) AS ID_TIPO, "
                                 "COALESCE(B.DESCRICAO, '-') AS DESCRICAO_TIPO FROM KOLVA_MAT.MATERIAL M "
                                 "JOIN KOLVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA "
                                 "JOIN KOLVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO "
                                 "LEFT JOIN KOLVA_MAT.BRC_TIPO_MATERIAL B ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC "
                                 "WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND ")
                  + QString::fromLatin1(kCondicaoMaterial).arg(QStringLiteral(":TIPO_APLICACAO"));
    // Only the user is fixed here. The other two parameters, CODIGO_MATERIAL and TIPO_APLICACAO,
    // carry the names of item fields.
    s.lookupParams = {{QStringLiteral("USUARIO_BANCO"), usuario}};
    // Each pair is a column of the lookup and the item field that receives it. ID_TIPO and
    // DESCRICAO_TIPO are aliases and must match the SELECT above.
    s.fills = {{QStringLiteral("NOME"), QStringLiteral("DESCRICAO_MATERIAL")},
               {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("CODIGO_UNIDADE_MEDIDA")},
               {QStringLiteral("ID_TIPO"), QStringLiteral("ID_TIPO_MATERIAL_BRC")},
               {QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("DESCRICAO_TIPO_MATERIAL_BRC")}};
    s.notFound = QStringLiteral("ATENÇÃO! Material não localizada. Por favor verifique.");
    m_material = std::make_unique<framework::LookupBinding>(*edtMaterial, btnMaterial, *framework::F_PesquisaGlobalXE,
                                                            *m_editor->Q_ItemCompra, *conexao(), std::move(s));
    // The lookup runs only while the item is being inserted or edited.
    edtMaterial->onExit = [this](QWidget &) { edtMaterialExit(); };
}

// Brings the search, the cost rows and the window into line with TIPO_APLICACAO. Called at each
// show and on leaving the radio group, so it must give the same result when run again with nothing
// changed.
void TF_OrdemCompraDiretaDetalheItem::ConfiguraDistribuicao()
{
    // The material search follows the item's application.
    m_material->setup().searchParams[QStringLiteral("APLICACAO")] = aplicacaoDireta() ? QStringLiteral("A") : QStringLiteral("E");
    if (aplicacaoDireta()) {
        // The new item id takes effect only at the next opening, hence close, set, open.
        Q_Distrib->close();
        Q_Distrib->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setValue(item("ID_ITEM_COMPRA").value());
        Q_Distrib->open();
        AbreTotalDistribuicao();
        // The line dialog is rebuilt on each call, so a pointer to it must not be kept across this
        // method.
        delete F_OrdemCompraDiretaDetalheItemDistribuicao;
        F_OrdemCompraDiretaDetalheItemDistribuicao = new TF_OrdemCompraDiretaDetalheItemDistribuicao(this);
        gbDistribuicao->show();
        resize(width(), tamanhoOriginalTela);
    } else {
        delete F_OrdemCompraDiretaDetalheItemDistribuicao;
        // Null tells abreLinhaCusto that there is no distribution, and keeps the destructor and
        // the next call from deleting the dialog twice.
        F_OrdemCompraDiretaDetalheItemDistribuicao = nullptr;
        gbDistribuicao->hide();
        // The width stays as the user left it. With an original height of 560 and a group height
        // of 200, a stock item asks for 360.
        resize(width(), tamanhoOriginalTela - tamanhoOriginalGrupoDistribuicao);
    }
    // Handles waiting events now, so the new layout is drawn before the caller goes on. Other
    // event handlers may therefore run inside this call.
    QApplication::processEvents();
}

// Runs the totals query again for the current item and refreshes the labels. To be called after
// each change to the stored cost rows, as the labels do not follow the grid by themselves.
void TF_OrdemCompraDiretaDetalheItem::AbreTotalDistribuicao()
{
    Q_TotalDistrib->close();
    Q_TotalDistrib->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setValue(item("ID_ITEM_COMPRA").value());
    Q_TotalDistrib->open();
    mostraTotais();
}

// The item is stored before its cost rows; the line dialog then works on
// the item's cost rows with what is left to distribute.
void TF_OrdemCompraDiretaDetalheItem::abreLinhaCusto(bool nova)
{
    if (!F_OrdemCompraDiretaDetalheItemDistribuicao)
        return;
    // Must come before the totals: VALOR_A_DISTRIBUIR is computed from the stored item, so a total
    // just typed would otherwise be missing from it.
    gravaAntesDaDistribuicao();
    AbreTotalDistribuicao();
    if (nova)
        F_OrdemCompraDiretaDetalheItemDistribuicao->NovoRegistro(*Q_Distrib);
    else if (!Q_Distrib->isEmpty())
        F_OrdemCompraDiretaDetalheItemDistribuicao->AlteraRegistro(*Q_Distrib);
    // The line dialog may have changed the rows, so the totals shown before it are out of date.
    AbreTotalDistribuicao();
}

void TF_OrdemCompraDiretaDetalheItem::mostraTotais()
{
    txtDistribuido->setText(dinheiro(Q_TotalDistrib->fieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).asFloat()));
    txtADistribuir->setText(dinheiro(Q_TotalDistrib->fieldByName(QStringLiteral("VALOR_A_DISTRIBUIR")).asFloat()));
}

// Applies the editor's permiteAlteracao to the whole dialog. Edits become read-only rather than
// disabled, so their text can still be selected and copied, and take the button colour as a sign
// of it.
void TF_OrdemCompraDiretaDetalheItem::HabilitaEdicaoItem()
{
    const bool pode = m_editor->permiteAlteracao;
    // Only ever locks the group. When editing is allowed, the state that FormShow chose from the
    // category must stand.
    if (!pode)
        rgAplicacao->setEnabled(false);
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{edtMaterial, edtQuantidade, edtValorUnitario, edtIPI, edtST,
                                                           edtAcrescimo, edtDesconto, edtTabelaDistribuicao}) {
        e->setReadOnly(!pode);
        QPalette cores = e->palette();
        cores.setColor(QPalette::Base, palette().color(pode ? QPalette::Base : QPalette::Button));
        e->setPalette(cores);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{cmbTipo, btnMaterial, btnTabelaDistribuicao, btnGerarDistribuicao,
                                                       B_AdicionaDistribuicao, B_AlteraDistribuicao, B_ExcluiDistribuicao,
                                                       B_Novo, B_Grava})
        w->setEnabled(pode);
}

// Passes the item's values to calculaTotalItem and writes back the IPI as amount and as
// percentage, plus the item total. TIPO_IPI tells whether the typed IPI is a percentage ("P") or
// an amount ("V").
void TF_OrdemCompraDiretaDetalheItem::CalculaTotalItem()
{
    if (!m_editor->permiteAlteracao)
        return;
    ValoresItem v;
    v.quantidade = item("QUANTIDADE").asFloat();
    v.valorUnitario = item("VALOR_UNITARIO").asFloat();
    v.ipi = item("IPI").asFloat();
    v.tipoIpi = item("TIPO_IPI").asString();
    v.acrescimo = item("ACRESCIMO_VALOR").asFloat();
    v.desconto = item("DESCONTO_VALOR").asFloat();
    const TotalItem t = calculaTotalItem(v);
    // The results are dropped when the item is merely being viewed, since its fields cannot be set
    // in that state.
    if (!itemEditando())
        return;
    item("VALOR_IPI").setAsFloat(t.valorIpi);
    item("PERCENTUAL_IPI").setAsFloat(t.percentualIpi);
    item("VALOR_TOTAL").setAsFloat(t.valorTotal);
}

void TF_OrdemCompraDiretaDetalheItem::edtMaterialExit()
{
    if (itemEditando())
        m_material->lookup();
}

// ---- distribution table -------------------------------------------------------

void TF_OrdemCompraDiretaDetalheItem::btnTabelaDistribuicaoClick()
{
    edtTabelaDistribuicao->setFocus();
    const QVariant id = framework::F_PesquisaGlobalXE->Open(
        QStringLiteral("SELECT ID_TABELA_RATEIO AS \"Tabela\", DESCRICAO AS \"Descrição\" FROM KOLVA_GER.TABELA_RATEIO"), {}, 1, 2,
        1, framework::pgWordSearch, QString());
    // A null id means nothing was chosen; the number already typed stays.
    if (id.isNull())
        return;
    edtTabelaDistribuicao->setText(id.toString());
    // Setting the text does not move the focus, so the exit handler is called directly to load the
    // description.
    edtTabelaDistribuicaoExit();
}

void TF_OrdemCompraDiretaDetalheItem::edtTabelaDistribuicaoExit()
{
    // HabilitaEdicaoItem disables this button when the item may not be altered, so its state also
    // serves here as the right to edit.
    if (!btnTabelaDistribuicao->isEnabled())
        return;
    // Cleared before any check, so an old description never stands beside a number that is empty,
    // invalid or not found.
    txtTabelaDistribuicao->clear();
    const QString texto = edtTabelaDistribuicao->text().trimmed();
    if (texto.isEmpty())
        return;
    bool numero = false;
    const qlonglong id = texto.toLongLong(&numero);
    if (!numero)
        return; // not a table number: the description stays empty
    db::Query q(*conexao());
    q.sql() << QStringLiteral("SELECT DESCRICAO FROM KOLVA_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :ID");
    q.paramByName(QStringLiteral("ID")).setValue(id);
    q.open();
    if (q.isEmpty()) {
        ui::showError(QStringLiteral("ATENÇÃO! Tabela Distribuição não localizada. Por favor verifique."));
        return;
    }
    txtTabelaDistribuicao->setText(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
}

// The cost rows written by the database from the table's percentages; the
// item is stored first.
// A new item is saved first (its cost lines refer to it), and so is a
// changed one (the line's checks read the item as stored); an item only
// looked at is not written. The person is told: what was typed is kept now,
// leaving the dialog no longer drops it.
void TF_OrdemCompraDiretaDetalheItem::gravaAntesDaDistribuicao()
{
    if (!itemEditando() || !itemAlterado())
        return;
    Grava();
    // Saving ends the edit, so the item is put back into edit mode and the user can go on typing
    // in it.
    Altera();
    ui::showInformation(QStringLiteral("O item foi gravado antes da distribuição financeira."));
}

void TF_OrdemCompraDiretaDetalheItem::btnGerarDistribuicaoClick()
{
    // The database procedure receives only the item's id, so the item and its current total have
    // to be stored before the call.
    gravaAntesDaDistribuicao();
    const QString texto = edtTabelaDistribuicao->text().trimmed();
    if (texto.isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") + txtTabelaDistribuicao->text()
                + QStringLiteral("?"))
        != ui::Result::Yes)
        return;
    bool numero = false;
    const qlonglong tabela = texto.toLongLong(&numero);
    // Unlike on leaving the field, a text such as "12a" stops the action with an error here,
    // because the procedure needs a real number.
    if (!numero)
        throw db::DbError(QStringLiteral("'%1' não é um número de tabela válido.").arg(texto));
    db::Session &s = *conexao()->session();
    s.call(QStringLiteral("KOLVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA"), {tabela, item("ID_ITEM_COMPRA").value()});
    if (s.inTransaction())
        s.commit();
    // The procedure writes the rows directly in the database; the grid shows them only after a new
    // read. The item parameter set in ConfiguraDistribuicao still applies.
    Q_Distrib->close();
    Q_Distrib->open();
    AbreTotalDistribuicao();
}

// Tells the caller whether it may go on; on false the message has already been shown. Direct
// application requires the stored rows to agree with the total, while any other application has
// its rows deleted. Calling it is thus not a pure test.
bool TF_OrdemCompraDiretaDetalheItem::ValidaDistribuicaoItem()
{
    db::Session &s = *m_editor->lista().connection()->session();
    db::Params p;
    if (aplicacaoDireta()) {
        // An item that cannot be altered is not checked, otherwise a difference the user has no
        // means to correct would keep the dialog open.
        if (!m_editor->permiteAlteracao)
            return true;
        const QString soma = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO "
                                            "WHERE ID_ITEM_COMPRA = :ID");
        p.parse(soma);
        p[0].setValue(item("ID_ITEM_COMPRA").value());
        // Compares the total held in the dialog with the sum in the database. For a total of
        // 100.00 and rows of 60.00 and 25.00 it passes 100.00 and 85.00; without rows the sum is
        // 0. A result with content is the message to show.
        const auto erro = divergenciaDistribuicao(item("VALOR_TOTAL").asFloat(), s.scalar(soma, p).toDouble());
        if (erro) {
            ui::showError(*erro);
            return false;
        }
        return true;
    }
    // Any other application has no cost rows; removed at once.
    const QString apaga = QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ID");
    p.parse(apaga);
    p[0].setValue(item("ID_ITEM_COMPRA").value());
    // The commit closes the transaction that was already open, so other work pending in it becomes
    // permanent together with the deletion.
    const bool transacao = s.inTransaction();
    s.execute(apaga, p);
    if (transacao)
        s.commit();
    return true;
}

// Returns true when the dialog may close. Items in insertion are settled here with their own
// question; others are validated and then left to the base class.
bool TF_OrdemCompraDiretaDetalheItem::FormClose()
{
    if (vNaoValidarDistribuicao)
        return TCF_DetailGridXE::FormClose();
    // A new item not stored yet has no cost rows: it may be left without
    // keeping it. Kept, its distribution must agree as any item's.
    if (m_editor->Q_ItemCompra->state() == db::DataSetState::Insert) {
        // Comes before the question and the check, as VALOR_TOTAL is recalculated by the fields'
        // exit handlers and the check compares it.
        ExecutaOnExit();
        switch (ui::ask(textoGravar(), ui::Buttons::YesNoCancel)) {
        case ui::Result::No:
            Cancela();
            cancelaEdicoesPendentes();
            return true;
        case ui::Result::Yes:
            // Checked before Grava, so a refused distribution leaves the item unsaved and the
            // dialog open for correction.
            if (!ValidaDistribuicaoItem())
                return false;
            Grava();
            return true;
        // Cancel, or any answer other than yes and no, keeps the dialog open with the item still
        // in insertion.
        default:
            return false;
        }
    }
    if (!ValidaDistribuicaoItem())
        return false;
    return TCF_DetailGridXE::FormClose();
}

// The current item must pass the check before the base class moves on to a new one; if it fails,
// the dialog stays on it.
void TF_OrdemCompraDiretaDetalheItem::B_NovoClick()
{
    ExecutaOnExit();
    if (ValidaDistribuicaoItem())
        TCF_DetailGridXE::B_NovoClick();
}

// Same order as for a new item: exit handlers first, then the check, and the base class saves only
// when the check passes.
void TF_OrdemCompraDiretaDetalheItem::B_GravaClick()
{
    ExecutaOnExit();
    if (ValidaDistribuicaoItem())
        TCF_DetailGridXE::B_GravaClick();
}

} // namespace kolva::purchasing
