/*
 * Runs the export order window: builds its tool bar, filters and grid, and keeps the rows in step
 * with the filters on screen. The constructor does the wiring only; FormShow loads the weeks, the
 * period and the companies, chooses a company and lists its orders. Company and radio button
 * changes, like the new and change actions, end in Atualiza, which turns the controls into query
 * parameters and reopens MainTable. The list and the editor share one context object, through
 * which the company, week and order data reach the editor. New rows get their defaults from
 * MainTableAfterInsert, and m_regras checks in before and after each post.
 */
#include "exportorders/list/TF_OrdemVendaExportacao.h"

#include "core/Kolva.h"
#include "exportorders/list/OrdemVendaSql.h"
#include "exportorders/list/TeclasListaOrdens.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {
// The orders read when the list opens: a few screens.
constexpr int OrdensPorBloco = 100;
} // namespace


// The static_cast holds because the context handed to the base list on the line before is itself a
// ContextoOrdemVenda. m_contexto is a reference into what the base holds, so the base must be
// initialized first.
TF_OrdemVendaExportacao::TF_OrdemVendaExportacao(QWidget *parent)
    : TF_EntryGrid5(std::make_shared<ContextoOrdemVenda>(), parent),
      m_contexto(static_cast<ContextoOrdemVenda &>(*contextoDaLista()))
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacao"));
    setWindowTitle(QStringLiteral("Ordem Venda de Exportação"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);

    preparaConsultaOrdens(*MainTable);
    preparaGravacaoOrdens(*MainTable);
    // A company's orders of a year or more are thousands of rows: the list
    // shows the first ones at once and reads the rest as the grid scrolls
    // (and in idle time).
    MainTable->setRowsetSize(OrdensPorBloco);
    // This hook and the beforePost one below capture this, and the destructor takes both off
    // again.
    MainTable->afterInsert = [this](db::DataSet &) { MainTableAfterInsert(); };

    // The company query belongs to the context; this member is only a second pointer to it. The
    // week table, by contrast, is owned here by m_semanas, and the context borrows it. Both have
    // to be in place before the editor is constructed on the context further down.
    Q_Empresa = m_contexto.Q_Empresa;
    preparaConsultaEmpresas(*Q_Empresa);
    DS_Empresa = new db::DataSource(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    m_semanas = std::make_unique<db::MemTable>();
    cdsSemanas = m_semanas.get();
    cdsSemanas->addField(QStringLiteral("NUMERO_SEMANA"), db::FieldType::Int32);
    cdsSemanas->addField(QStringLiteral("SEMANA"), db::FieldType::String, 10);
    dsSemanas = new db::DataSource(cdsSemanas, this);
    m_contexto.cdsSemanas = cdsSemanas;
    dsSemanas->setObjectName(QStringLiteral("dsSemanas"));

    // The order rows are the context's "MainTable" (made by the base list).
    m_contexto.MainTable = MainTable;
    m_contexto.DS_MainTable = DS_MainTable;

    // ---- tool bar: printing hidden; the advanced search, copy and move.
    B_Print->hide();
    Imprime1->setVisible(false);
    // The handler is a member pointer copied into the connection, since botao has long returned
    // when the button is clicked. ui::guard wraps every call, so handlers may throw.
    auto botao = [this](const char *nome, const char *texto, const char *dica, void (TF_OrdemVendaExportacao::*h)()) {
        QToolButton *b = ui::makeSpeedButton(this, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(dica));
        addToolButton(b, B_Print);
        connect(b, &QToolButton::clicked, this, [this, h] { ui::guard([&] { (this->*h)(); }); });
        return b;
    };
    SpeedButton1 = botao("SpeedButton1", "&Mover", "Move a ordem para outra empresa", &TF_OrdemVendaExportacao::SpeedButton1Click);
    SpeedButton2 = botao("SpeedButton2", "C&opiar", "Copia a ordem", &TF_OrdemVendaExportacao::SpeedButton2Click);
    B_LocalizaInvoice = botao("B_LocalizaInvoice", "Pes&quisa Avançada", "Localiza ordem, invoice ou container",
                              &TF_OrdemVendaExportacao::B_LocalizaInvoiceClick);

    // ---- filters
    auto *raiz = new QVBoxLayout(clientArea());
    auto *filtros = new QHBoxLayout();
    raiz->addLayout(filtros);
    auto *caixaEmpresa = new QGroupBox(QStringLiteral("Empresa"), clientArea());
    DBLookupComboBox1 = new QComboBox(caixaEmpresa);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(320);
    (new QHBoxLayout(caixaEmpresa))->addWidget(DBLookupComboBox1);
    filtros->addWidget(caixaEmpresa, 2);
    auto *caixaPeriodo = new QGroupBox(QStringLiteral("Período Criação"), clientArea());
    auto data = [caixaPeriodo](const char *nome) {
        auto *e = new QDateEdit(caixaPeriodo);
        e->setObjectName(QLatin1String(nome));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        return e;
    };
    edtDataInicial = data("edtDataInicial");
    edtDataFinal = data("edtDataFinal");
    auto *periodo = new QHBoxLayout(caixaPeriodo);
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(new QLabel(QStringLiteral("a"), caixaPeriodo));
    periodo->addWidget(edtDataFinal);
    filtros->addWidget(caixaPeriodo, 1);
    // Builds one box of mutually exclusive radio buttons. It receives the addresses of the member
    // pointers and fills them in, so the members are unset until the call returns. Names are
    // paired with buttons by position: both lists need the same length and order.
    auto grupo = [&](const char *titulo, std::initializer_list<std::pair<QRadioButton **, const char *>> itens,
                     const std::vector<const char *> &nomes) {
        auto *caixa = new QGroupBox(QString::fromUtf8(titulo), clientArea());
        auto *l = new QHBoxLayout(caixa);
        auto *exclusivos = new QButtonGroup(caixa);
        size_t i = 0;
        for (auto [alvo, texto] : itens) {
            *alvo = new QRadioButton(QString::fromUtf8(texto), caixa);
            (*alvo)->setObjectName(QLatin1String(nomes[i++]));
            exclusivos->addButton(*alvo);
            l->addWidget(*alvo);
            // clicked is used rather than toggled: a change of choice toggles two buttons, the old
            // and the new, and would read the list twice.
            connect(*alvo, &QRadioButton::clicked, this, [this] { ui::guard([this] { Atualiza(); }); });
        }
        filtros->addWidget(caixa, 1);
    };
    grupo("Situação", {{&RdBtnAbertas, "Abertas"}, {&RdBtnFechadas, "Fechadas"}, {&RdBtnAmbas, "Ambas"}},
          {"RdBtnAbertas", "RdBtnFechadas", "RdBtnAmbas"});
    grupo("Categoria", {{&RdBtnComContrato, "Com Contrato"}, {&RdBtnSemContrato, "Sem Contrato"}},
          {"RdBtnComContrato", "RdBtnSemContrato"});
    // setChecked emits toggled but not clicked, so choosing the defaults does not call Atualiza,
    // which would run here before the grid, the editor and the rules exist.
    RdBtnAbertas->setChecked(true);
    RdBtnComContrato->setChecked(true);
    // activated comes only from the user's own choice, not from setCurrentIndex. The company query
    // is moved to the chosen row before Atualiza, which asks the context for the company in use.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int indice) {
        ui::guard([this, indice] {
            Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), DBLookupComboBox1->itemData(indice));
            Atualiza();
        });
    });

    // ---- the list
    grdOV = new ui::DbGrid(clientArea());
    grdOV->setObjectName(QStringLiteral("grdOV"));
    grdOV->setReadOnly(true);
    // Column positions matter beyond this call: the widths below, ColunaProdutos (16, the last
    // one) and the hiding of column 0 in MainTableAfterOpen all go by index. Inserting a column
    // means adjusting them, for instance DESCRICAO is 2 and FECHAMENTO is 15.
    grdOV->setDataSource(DS_MainTable,
                         {{QStringLiteral("STATUS_INTEGRACAO"), QStringLiteral("Integração")},
                          {QStringLiteral("ID_ORDEM_VENDA"), QStringLiteral("Nº. Ordem V."), QStringLiteral("0")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                          {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("Cliente"), QStringLiteral("0")},
                          {QStringLiteral("RAZAO_SOCIAL_CLIENTE"), QStringLiteral("Razão Social")},
                          {QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), QStringLiteral("No. Referência Frigorifico")},
                          {QStringLiteral("NUMERO_REFERENCIA_CLIENTE"), QStringLiteral("No. Referência Cliente")},
                          {QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data Criação")},
                          {QStringLiteral("CONTAINER"), QStringLiteral("Containers"), QStringLiteral("0")},
                          {QStringLiteral("CODIGO_CONSIGNATARIO"), QStringLiteral("Consignatário"), QStringLiteral("0")},
                          {QStringLiteral("RAZAO_SOCIAL_CONSIGNATARIO"), QStringLiteral("Razão Social")},
                          {QStringLiteral("CODIGO_NOTIFICADO"), QStringLiteral("Notificado"), QStringLiteral("0")},
                          {QStringLiteral("RAZAO_SOCIAL_NOTIFICADO"), QStringLiteral("Razão Social")},
                          {QStringLiteral("DESCRICAO_PAIS"), QStringLiteral("País")},
                          {QStringLiteral("DESCRICAO_PORTO"), QStringLiteral("Porto")},
                          {QStringLiteral("FECHAMENTO"), QStringLiteral("Fechamento")},
                          {QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Produtos")}});
    raiz->addWidget(grdOV, 1);
    for (const auto &[coluna, largura] : {std::pair{2, 260}, {4, 200}, {10, 200}, {12, 200}, {15, 190}, {16, 400}})
        grdOV->setColumnWidth(coluna, largura);
    Grid = grdOV;
    // A double click is a shortcut for the change button, so it obeys the button's enabled state.
    connect(grdOV, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled())
            ui::guard([this] { B_AlteraClick(); });
    });
    teclas = new TeclasListaOrdens(edtDataInicial, edtDataFinal, RdBtnAbertas, grdOV, ColunaProdutos, this);
    connect(grdOV, &ui::DbGrid::titleClicked, this, [this](int coluna) { ui::guard([&] { CliqueTitulo(grdOV, coluna); }); });

    // ---- the editor, owned by the module's application object, and the rules
    m_editor = new TF_OrdemVendaExportacaoDetalhe(m_contexto);
    // The rules object is built on the editor, and beforePost uses the rules, so the order is
    // editor, rules, hook.
    ui::app().adopt(m_editor);
    m_regras = std::make_unique<RegrasOrdemVenda>(*m_editor);
    MainTable->beforePost = [this](db::DataSet &d) {
        m_regras->antesDeGravar(d, core::sessaoDataBase(), m_contexto.empresaEscolhida());
    };
    resize(1200, 700);
}

TF_OrdemVendaExportacao::~TF_OrdemVendaExportacao()
{
    // MainTable belongs to the base list and is still there when this class's members are gone.
    // The hooks are cleared first so that nothing done to the table from here on reaches m_regras
    // or the editor through them.
    MainTable->beforePost = nullptr;
    MainTable->afterInsert = nullptr;
    delete m_editor;
    Q_Empresa->close();
}

// Fills the week table with weeks 1 to 52. The number is padded to two digits, so week 3 becomes
// "Semana 03", nine characters in a field of ten, and the texts sort in the same order as the
// numbers.
void TF_OrdemVendaExportacao::CarregaSemanas()
{
    cdsSemanas->close();
    cdsSemanas->open();
    for (int n = 1; n <= 52; ++n) {
        cdsSemanas->append();
        cdsSemanas->fieldByName(QStringLiteral("NUMERO_SEMANA")).setAsInteger(n);
        cdsSemanas->fieldByName(QStringLiteral("SEMANA"))
            .setAsString(QStringLiteral("Semana %1").arg(n, 2, 10, QLatin1Char('0')));
        cdsSemanas->post();
    }
    cdsSemanas->first();
}

// Entries follow the row order of the query, so entry i is record i + 1; FormShow relies on this
// to select by record number. The loop leaves the query past its last row, so the caller has to
// position it again.
void TF_OrdemVendaExportacao::preencheEmpresas()
{
    DBLookupComboBox1->clear();
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        DBLookupComboBox1->addItem(Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                                   Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
}

void TF_OrdemVendaExportacao::FormShow()
{
    CarregaSemanas();
    // The key and the dates get values before the base FormShow runs; the company, situation and
    // category follow in Atualiza at the end.
    MainTable->paramByName(QStringLiteral("CHAVE")).setAsInteger(0);
    // Today comes from the server, so the clock of the workstation does not shift the period. The
    // start is 365 days back, not a calendar year: when a 29 February lies between, it falls one
    // day later than the same date a year before.
    const QDate hoje = core::BuscaDataHoraServidor().date();
    edtDataInicial->setDate(hoje.addDays(-365));
    edtDataFinal->setDate(hoje);
    MainTable->paramByName(QStringLiteral("DATA_INI")).setAsDate(edtDataInicial->date());
    MainTable->paramByName(QStringLiteral("DATA_FIM")).setAsDate(edtDataFinal->date());
    TF_EntryGrid5::FormShow();
    Q_Empresa->close();
    Q_Empresa->open();
    preencheEmpresas();
    // The session's company, or the first one the user may see.
    const QVariant atual = core::BuscaEmpresaAtual(core::sessaoDataBase());
    // The order of this test matters: with no current company there is nothing to locate, and a
    // company missing from the user's list falls back to the first row in the same way.
    if (atual.isNull() || !Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), atual))
        Q_Empresa->first();
    // recNo counts from 1 and the selector from 0: the third company is record 3 and entry 2. With
    // no company at all, -1 leaves the selector without a choice.
    DBLookupComboBox1->setCurrentIndex(Q_Empresa->isEmpty() ? -1 : Q_Empresa->recNo() - 1);
    // Setting the index emitted no activated signal, so the list has to be read explicitly.
    Atualiza();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Does from code what the selector's activated handler does for the user: setCurrentIndex alone
// would change the text on screen but neither move the company query nor reread the orders.
void TF_OrdemVendaExportacao::escolheEmpresa(int codigoEmpresa)
{
    const int indice = DBLookupComboBox1->findData(codigoEmpresa);
    DBLookupComboBox1->setCurrentIndex(indice);
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    Atualiza();
}

// Closes the table, sets every filter parameter from the controls and opens it again. The current
// row is lost in the process, so callers that want to stay on an order must keep its id and locate
// it afterwards, as B_AlteraClick does.
void TF_OrdemVendaExportacao::Atualiza()
{
    MainTable->close();
    MainTable->paramByName(QStringLiteral("codigo_empresa")).setValue(m_contexto.empresaEscolhida());
    // Open orders go as "A", closed ones as "F", and "AB" stands for both; B_LocalizaInvoiceClick
    // hands the same three values to the search dialog.
    MainTable->paramByName(QStringLiteral("Situacao"))
        .setAsString(RdBtnAbertas->isChecked() ? QStringLiteral("A") : RdBtnFechadas->isChecked() ? QStringLiteral("F")
                                                                                                 : QStringLiteral("AB"));
    MainTable->paramByName(QStringLiteral("CHAVE")).setAsInteger(0);
    MainTable->paramByName(QStringLiteral("CATEGORIA"))
        .setAsString(RdBtnComContrato->isChecked() ? QStringLiteral("C") : QStringLiteral("S"));
    MainTable->paramByName(QStringLiteral("DATA_INI")).setAsDate(edtDataInicial->date());
    // The whole last day counts.
    MainTable->paramByName(QStringLiteral("DATA_FIM")).setAsDateTime(QDateTime(edtDataFinal->date(), QTime(23, 59, 59, 999)));
    MainTable->open();
}

void TF_OrdemVendaExportacao::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    Atualiza();
}

// The list is read again after the editor returns, so a new order appears only if it fits the
// filters on screen.
void TF_OrdemVendaExportacao::B_NovoClick()
{
    m_editor->NovoRegistro(*MainTable);
    Atualiza();
}

void TF_OrdemVendaExportacao::B_AlteraClick()
{
    // The id is copied out of the row now because Atualiza closes the table it comes from.
    const QVariant id = MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
    // The editor's integration query gets the order and its company before AlteraRegistro starts,
    // while MainTable still stands on the row being changed.
    m_editor->Q_Integracao_OSGT->paramByName(QStringLiteral("chave")).setValue(id);
    m_editor->Q_Integracao_OSGT->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    m_editor->AlteraRegistro(*MainTable);
    Atualiza();
    MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id); // the person stays on the order
}

void TF_OrdemVendaExportacao::B_ExcluiClick()
{
    m_editor->ExcluiRegistro(*MainTable, true, 0);
}

// Applies what depends on the rows just read: number formats, the company's edit masks, the
// integration column and the copy and move buttons. It reads the row the table stands on after
// opening, which speaks for the whole list because the orders are all of one company.
void TF_OrdemVendaExportacao::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    for (const char *nome : {"PERCENTUAL_COMISSAO", "VALOR_ADIANTAMENTO"})
        MainTable->fieldByName(QLatin1String(nome)).setDisplayFormat(QStringLiteral(",0.00"));
    // With no rows the parameter stays null. A comparison with null matches nothing in SQL, so
    // both lookups come back empty and no mask is set.
    db::Params p;
    p.add(QStringLiteral("E")).setValue(MainTable->isEmpty() ? QVariant()
                                                             : MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    // The column name is built into the SQL text because a parameter can carry only values, not
    // identifiers. Pass nothing but fixed column names, as the two calls below do.
    auto mascara = [&](const char *coluna) {
        return core::sessaoDataBase()
            .scalar(QStringLiteral("SELECT %1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :E")
                        .arg(QLatin1String(coluna)),
                    p)
            .toString()
            .trimmed();
    };
    if (const QString m = mascara("MASCARA_REFERENCIA_FRIGORIFICO"); !m.isEmpty())
        MainTable->fieldByName(QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO")).setEditMask(m);
    if (const QString m = mascara("MASCARA_CONTRATO_CAMBIO"); !m.isEmpty())
        MainTable->fieldByName(QStringLiteral("NUMERO_CONTRATO_PREFERENCIA")).setEditMask(m + QStringLiteral(";0"));
    // The integration column shows only when the company's orders carry the flag; an empty list
    // hides it.
    const bool osgt = !MainTable->isEmpty()
                      && MainTable->fieldByName(QStringLiteral("UTILIZA_INTEGRACAO_OSGT")).asInteger() == 1;
    grdOV->setColumnHidden(0, !osgt);
    // Copy and move start from the id of the current row, so they need one.
    SpeedButton1->setEnabled(!MainTable->isEmpty());
    SpeedButton2->setEnabled(!MainTable->isEmpty());
}

// Second half of the post rules; the first half ran in the beforePost hook, before the row was
// written.
void TF_OrdemVendaExportacao::MainTableAfterPost()
{
    TF_EntryGrid5::MainTableAfterPost();
    m_regras->depoisDeGravar(*MainTable, core::sessaoDataBase());
}

// Gives a freshly inserted row its starting values while it is still unposted, so the user can
// change them in the editor before saving.
void TF_OrdemVendaExportacao::MainTableAfterInsert()
{
    db::Session &s = core::sessaoDataBase();
    auto f = [this](const char *nome) -> db::Field & { return MainTable->fieldByName(QLatin1String(nome)); };
    // The number is drawn at insertion, not at posting, so an order that is given up still uses
    // one and the numbering can have gaps.
    f("ID_ORDEM_VENDA").setAsFloat(core::ProximoSequencial(s, QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA")));
    f("CODIGO_EMPRESA").setValue(m_contexto.empresaEscolhida());
    f("TIPO_CONSIGNATARIO").setAsString(QStringLiteral("N"));
    f("TIPO_COMISSAO").setAsString(QStringLiteral("G"));
    f("PERCENTUAL_COMISSAO").setAsFloat(0);
    f("VALOR_ADIANTAMENTO").setAsFloat(0);
    f("EXIGENCIA").setAsInteger(0);
    f("USUARIO_CRIACAO").setAsString(core::BuscaUsuarioBanco(s));
    f("PRE_PAGAMENTO").setAsString(QStringLiteral("P"));
    // The same "C" that Atualiza sends for "Com Contrato", so with that button chosen the new
    // order falls in the category listed.
    f("CATEGORIA").setAsString(QStringLiteral("C"));
    f("TIPO").setAsString(QStringLiteral("ED"));
    // The flag is looked up in the parameters of the chosen company and put on the row, the place
    // where MainTableAfterOpen reads it.
    f("UTILIZA_INTEGRACAO_OSGT").setValue(core::BuscaCampo(s, QStringLiteral("KOLVA_VEN.PARAMETRO_EXPORTACAO"),
                                                           QStringLiteral("UTILIZA_INTEGRACAO_OSGT"),
                                                           QStringLiteral("CODIGO_EMPRESA"), QString(),
                                                           m_contexto.empresaEscolhida()));
    // The currency symbol comes from the general configuration; unlike the flag above, it does not
    // depend on the company.
    f("CIFRA_MOEDA_NACIONAL")
        .setValue(s.scalar(QStringLiteral("/*PROG# 7314*/ SELECT I.CIFRA FROM KOLVA.CONFIG_KOLVA C "
                                          "JOIN KOLVA_FIN.INDICE I ON I.CODIGO_INDICE = C.MOEDA_NACIONAL")));
    // Comes last, when the row already holds all its defaults.
    m_editor->reiniciaControlesTela();
}

// Looks for the order in the production plan items and in the produced lots. One row from either
// table is enough to refuse, hence UNION ALL with LIMIT 1; both halves use the same :ID.
// SpeedButton1Click asks this before it creates the move dialog.
bool TF_OrdemVendaExportacao::VerificaProducaoVinculada(qint64 idOrdemVenda)
{
    db::Params p;
    p.add(QStringLiteral("ID")).setAsInteger(idOrdemVenda);
    const QVariant linha = core::sessaoDataBase().scalar(
        QStringLiteral("SELECT 1 FROM (SELECT 1 ORDEM_PRODUCAO, 0 LOTE_ENTRADA FROM KOLVA_PCP.ITEM_TABELA_PCP "
                       "WHERE ID_ORDEM_VENDA = :ID UNION ALL SELECT 0 ORDEM_PRODUCAO, 1 LOTE_ENTRADA "
                       "FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = :ID) P LIMIT 1"),
        p);
    // No row means no production is linked, and the order may move.
    if (linha.isNull())
        return true;
    ui::showInformation(QStringLiteral("Atenção! Não é possível mover esta Ordem de venda pois existe Produção vinculada!"));
    return false;
}

} // namespace kolva::exportorders
