/*
 * Provides two list screens for stored texts, each paired with an editor for one record. The list
 * holds the query, its insert, update and delete statements and the key generation; the editor
 * works on that same query, so both share one current row. Before adding or changing a record, the
 * list calls the editor's ligaA, which binds the controls once, and then hands over the query.
 * Field names tie the parts together: the SELECT's columns must match the grid columns, the bound
 * fields and the statement parameters.
 */
#include "exportorders/items/TextosPadrao.h"

#include "core/Kolva.h"
#include "exportorders/editor/ContextoOrdemVenda.h"
#include "framework/search/LookupBinding.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The list's grid over its main table; a double click changes the row.
ui::DbGrid *gradeDaLista(framework::TF_EntryGrid5 &lista, const char *nome, std::vector<ui::GridColumn> colunas)
{
    auto *g = new ui::DbGrid(lista.clientArea());
    g->setObjectName(QLatin1String(nome));
    g->setDataSource(lista.DS_MainTable, colunas);
    g->setReadOnly(true);
    auto *raiz = new QVBoxLayout(lista.clientArea());
    raiz->addWidget(g);
    lista.Grid = g;
    // Goes through the button, so a double click takes the same path as a press and does nothing
    // while B_Altera is disabled. With the list as context object, the connection ends with the
    // list whose reference it captures.
    QObject::connect(g, &QAbstractItemView::doubleClicked, &lista, [&lista] {
        if (lista.B_Altera->isEnabled())
            lista.B_Altera->click();
    });
    return g;
}

} // namespace

// ---- bank observations -------------------------------------------------------

TF_OrdemVendaExportacaoObservacaoBancoDetalhe::TF_OrdemVendaExportacaoObservacaoBancoDetalhe(QWidget *parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoObservacaoBancoDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Observação Banco Exportação"));
    auto *g = new QGridLayout(clientArea());
    DBEdit16 = new ui::DbEdit(clientArea());
    DBEdit16->setObjectName(QStringLiteral("DBEdit16"));
    b_banco = ui::makeSpeedButton(clientArea(), QStringLiteral("b_banco"), QStringLiteral("..."),
                                  QStringLiteral("Pesquisa Banco"));
    edtNomeBanco = new ui::DbEdit(clientArea());
    edtNomeBanco->setObjectName(QStringLiteral("edtNomeBanco"));
    edtNomeBanco->setReadOnly(true);
    // The bank lookup fills this name, so it is read-only and Tab passes over it.
    edtNomeBanco->setFocusPolicy(Qt::NoFocus);
    mmoObservacao = new ui::DbMemo(clientArea());
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    g->addWidget(new QLabel(QStringLiteral("Banco"), clientArea()), 0, 0);
    g->addWidget(DBEdit16, 0, 1);
    g->addWidget(b_banco, 0, 2);
    g->addWidget(edtNomeBanco, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Observação"), clientArea()), 1, 0, Qt::AlignTop);
    g->addWidget(mmoObservacao, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(1, 1);
    FirstTabField = DBEdit16;
    resize(620, 360);
}

// Defined here and not in the header, which only forward-declares LookupBinding: the unique_ptr
// needs the complete type to delete it.
TF_OrdemVendaExportacaoObservacaoBancoDetalhe::~TF_OrdemVendaExportacaoObservacaoBancoDetalhe() = default;

// Called before each add or change but does its work once, with m_banco as the mark. m_banco is
// assigned last, so when the search dialog does not exist the DbError leaves it null and the next
// call starts over.
void TF_OrdemVendaExportacaoObservacaoBancoDetalhe::ligaA(db::Query &mainTable, db::DataSource *ds)
{
    if (m_banco)
        return;
    ui::bindField(DBEdit16, ds, QStringLiteral("CODIGO_BANCO"));
    ui::bindField(edtNomeBanco, ds, QStringLiteral("NOME_BANCO"));
    ui::bindField(mmoObservacao, ds, QStringLiteral("OBSERVACAO"));
    if (!framework::F_PesquisaGlobal5)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    // The search query lists the banks to pick from; the lookup query takes one code in
    // :CODIGO_BANCO and its NOME goes into NOME_BANCO. That column comes from the list's join and
    // is in neither the insert nor the update statement, so filling it keeps the name on screen in
    // step with the code without storing it.
    m_banco = std::make_unique<framework::LookupBinding>(
        *DBEdit16, b_banco, *framework::F_PesquisaGlobal5, mainTable, baseDoHost(),
        framework::LookupSetup{
            .field = QStringLiteral("CODIGO_BANCO"),
            .searchSql = QStringLiteral("SELECT /*PRG# 8213*/ CODIGO_BANCO AS \"Código\", NOME AS \"Nome\" "
                                        "FROM KOLVA_FIN.BANCO"),
            .searchOperator = 3,
            .lookupSql = QStringLiteral("SELECT NOME FROM KOLVA_FIN.BANCO WHERE CODIGO_BANCO = :CODIGO_BANCO"),
            .fills = {{QStringLiteral("NOME"), QStringLiteral("NOME_BANCO")}},
            .notFound = QStringLiteral("Banco não cadastrado!"),
        });
}

TF_OrdemVendaExportacaoObservacaoBanco::TF_OrdemVendaExportacaoObservacaoBanco(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoObservacaoBanco"));
    setWindowTitle(QStringLiteral("Observação Banco Exportação"));
    B_Localiza->hide();
    B_Print->hide();
    // The inner join leaves out an observation whose CODIGO_BANCO has no row in BANCO. Sorting by
    // bank and then by key keeps several observations of one bank together. The key is selected
    // though the grid does not show it, because the update and delete statements find the row by
    // it.
    MainTable->sql() << QStringLiteral("SELECT /*PRG# 8212*/ O.ID_ORDEM_VENDA_OBS_BANCO, O.CODIGO_BANCO, B.NOME AS NOME_BANCO,")
                     << QStringLiteral("  O.OBSERVACAO")
                     << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_OBS_BANCO O")
                     << QStringLiteral("JOIN KOLVA_FIN.BANCO B ON B.CODIGO_BANCO = O.CODIGO_BANCO")
                     << QStringLiteral("/* Clausula WHERE */")
                     << QStringLiteral("/* Clausula ORDER BY */ ORDER BY O.CODIGO_BANCO, O.ID_ORDEM_VENDA_OBS_BANCO");
    UPD_MainTable->insertSql() << QStringLiteral(
        "INSERT INTO KOLVA_VEN.ORDEM_VENDA_OBS_BANCO (ID_ORDEM_VENDA_OBS_BANCO, CODIGO_BANCO, OBSERVACAO) "
        "VALUES (:ID_ORDEM_VENDA_OBS_BANCO, :CODIGO_BANCO, :OBSERVACAO)");
    UPD_MainTable->modifySql() << QStringLiteral(
        "UPDATE KOLVA_VEN.ORDEM_VENDA_OBS_BANCO SET CODIGO_BANCO = :CODIGO_BANCO, OBSERVACAO = :OBSERVACAO "
        "WHERE ID_ORDEM_VENDA_OBS_BANCO = :OLD_ID_ORDEM_VENDA_OBS_BANCO");
    UPD_MainTable->deleteSql() << QStringLiteral(
        "DELETE FROM KOLVA_VEN.ORDEM_VENDA_OBS_BANCO WHERE ID_ORDEM_VENDA_OBS_BANCO = :OLD_ID_ORDEM_VENDA_OBS_BANCO");
    // Gives a new record its key when the insert starts, not when it is saved, so the insert
    // statement finds :ID_ORDEM_VENDA_OBS_BANCO already filled.
    MainTable->afterInsert = [](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_OBS_BANCO"))
            .setAsFloat(core::ProximoSequencial(QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_OBS_BANCO")));
    };
    grdObservacao = gradeDaLista(*this, "grdObservacao",
                                 {{QStringLiteral("CODIGO_BANCO"), QStringLiteral("Banco")},
                                  {QStringLiteral("NOME_BANCO"), QStringLiteral("Nome")}});
    // Columns count from 0, so this widens "Nome", the second one. The observation text has no
    // column and is read in the editor.
    grdObservacao->setColumnWidth(1, 420);
    // The editor has no owner: it lives as long as the list.
    m_detalhe = std::make_unique<TF_OrdemVendaExportacaoObservacaoBancoDetalhe>();
    resize(640, 420);
}

TF_OrdemVendaExportacaoObservacaoBanco::~TF_OrdemVendaExportacaoObservacaoBanco() = default;

// Closing and opening after the base handling runs the query again at each showing, so rows
// changed elsewhere in the meantime are picked up.
void TF_OrdemVendaExportacaoObservacaoBanco::FormShow()
{
    TF_EntryGrid5::FormShow();
    MainTable->close();
    MainTable->open();
}

// Binding comes first, so the controls already follow the main table when NovoRegistro starts the
// record.
void TF_OrdemVendaExportacaoObservacaoBanco::B_NovoClick()
{
    m_detalhe->ligaA(*MainTable, DS_MainTable);
    m_detalhe->NovoRegistro(*MainTable);
}

void TF_OrdemVendaExportacaoObservacaoBanco::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    m_detalhe->ligaA(*MainTable, DS_MainTable);
    m_detalhe->AlteraRegistro(*MainTable);
}

// Does not call ligaA, so the editor may still be unbound here; it is handed the table directly.
void TF_OrdemVendaExportacaoObservacaoBanco::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    m_detalhe->ExcluiRegistro(*MainTable, true, 0);
}

// ---- requirement texts -------------------------------------------------------

TF_OrdemVendaDetalheExigenciaDetalhe::TF_OrdemVendaDetalheExigenciaDetalhe(QWidget *parent) : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaDetalheExigenciaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Exigência Ordem de Venda"));
    auto *g = new QGridLayout(clientArea());
    edtCodigo = new ui::DbEdit(clientArea());
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    // The code comes from a sequence, so it can be neither typed nor reached by Tab, and the memo
    // below is the first field instead.
    edtCodigo->setReadOnly(true);
    edtCodigo->setFocusPolicy(Qt::NoFocus);
    mmoObservacao = new ui::DbMemo(clientArea());
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    g->addWidget(new QLabel(QStringLiteral("Código"), clientArea()), 0, 0);
    g->addWidget(edtCodigo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Observação"), clientArea()), 1, 0, Qt::AlignTop);
    g->addWidget(mmoObservacao, 1, 1, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    FirstTabField = mmoObservacao;
    resize(620, 360);
}

// The code field's link serves as the mark that binding is done, so later calls return at once.
// With no lookup to build, the data source is enough and the query is not needed.
void TF_OrdemVendaDetalheExigenciaDetalhe::ligaA(db::DataSource *ds)
{
    if (edtCodigo->fieldLink())
        return;
    ui::bindField(edtCodigo, ds, QStringLiteral("ID_ORDEM_VENDA_EXIGENCIA"));
    ui::bindField(mmoObservacao, ds, QStringLiteral("OBSERVACAO"));
}

TF_OrdemVendaDetalheExigencia::TF_OrdemVendaDetalheExigencia(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaDetalheExigencia"));
    setWindowTitle(QStringLiteral("Exigências Ordem Venda"));
    B_Localiza->hide();
    B_Filtro->hide();
    B_Print->hide();
    MainTable->sql() << QStringLiteral("SELECT O.ID_ORDEM_VENDA_EXIGENCIA, O.OBSERVACAO FROM KOLVA_VEN.ORDEM_VENDA_EXIGENCIA O")
                     << QStringLiteral("/* Clausula WHERE */")
                     << QStringLiteral("/* Clausula ORDER BY */ ORDER BY O.ID_ORDEM_VENDA_EXIGENCIA");
    UPD_MainTable->insertSql() << QStringLiteral(
        "INSERT INTO KOLVA_VEN.ORDEM_VENDA_EXIGENCIA (ID_ORDEM_VENDA_EXIGENCIA, OBSERVACAO) "
        "VALUES (:ID_ORDEM_VENDA_EXIGENCIA, :OBSERVACAO)");
    // Writes the key as well, while the OLD_ value finds the row. The editor keeps the code
    // read-only, so an edit of record 12 sets 12 again.
    UPD_MainTable->modifySql() << QStringLiteral(
        "UPDATE KOLVA_VEN.ORDEM_VENDA_EXIGENCIA SET ID_ORDEM_VENDA_EXIGENCIA = :ID_ORDEM_VENDA_EXIGENCIA, "
        "OBSERVACAO = :OBSERVACAO WHERE ID_ORDEM_VENDA_EXIGENCIA = :OLD_ID_ORDEM_VENDA_EXIGENCIA");
    UPD_MainTable->deleteSql() << QStringLiteral(
        "DELETE FROM KOLVA_VEN.ORDEM_VENDA_EXIGENCIA WHERE ID_ORDEM_VENDA_EXIGENCIA = :OLD_ID_ORDEM_VENDA_EXIGENCIA");
    // The key comes from a sequence another table shares: codes need not be consecutive.
    MainTable->afterInsert = [](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_EXIGENCIA"))
            .setAsFloat(core::ProximoSequencial(QStringLiteral("KOLVA_VEN.SQ_PERMISSAO_PRODUTO")));
    };
    grdExigencia = gradeDaLista(*this, "grdExigencia",
                                {{QStringLiteral("ID_ORDEM_VENDA_EXIGENCIA"), QStringLiteral("Código")},
                                 {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")}});
    // The list is the parent and deletes the editor with itself, hence the plain pointer. A child
    // widget is normally drawn inside its parent; the Qt::Dialog flag makes this one a window of
    // its own.
    m_detalhe = new TF_OrdemVendaDetalheExigenciaDetalhe(this);
    m_detalhe->setWindowFlags(Qt::Dialog);
    resize(680, 420);
}

void TF_OrdemVendaDetalheExigencia::FormShow()
{
    TF_EntryGrid5::FormShow();
    // The texts are read whole: the list is as wide as they ask, within the screen.
    grdExigencia->fitWindowToContents();
}

void TF_OrdemVendaDetalheExigencia::B_NovoClick()
{
    m_detalhe->ligaA(DS_MainTable);
    m_detalhe->NovoRegistro(*MainTable);
}

void TF_OrdemVendaDetalheExigencia::B_AlteraClick()
{
    // Keeps the order used for bank observations: base handling, then binding, then the edit of
    // the current row.
    TF_EntryGrid5::B_AlteraClick();
    m_detalhe->ligaA(DS_MainTable);
    m_detalhe->AlteraRegistro(*MainTable);
}

void TF_OrdemVendaDetalheExigencia::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    m_detalhe->ExcluiRegistro(*MainTable, true, 0);
}

} // namespace kolva::exportorders
