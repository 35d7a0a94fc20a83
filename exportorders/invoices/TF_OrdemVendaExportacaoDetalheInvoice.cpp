/*
 * Builds and runs the editor window of one export invoice: the constructor creates the queries and
 * tab pages, with the edits bound to the invoice dataset through DS_Invoice, so typed values go
 * straight to that row. FormShow prepares each opening: it applies the parameter-driven locks,
 * opens the installed tab contents, then computes the totals from their sums and fills in a
 * default agent. A coded field has one path: F3 or its button runs pesquisa, which writes the
 * chosen code and calls sai; leaving the edit calls sai as well, and sai fills in the description.
 * Shipments and generated orders are read when their tab is selected, and FormClose closes the
 * contents again.
 */
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"

#include "core/Kolva.h"
#include "exportorders/invoices/InvoicesOrdem.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/LevelGrid.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The searches of the lookups: statement, result and search columns, the
// order of the list, the code field and its description field.
struct DefBusca {
    // When the text contains :modo, pesquisa binds the invoice's transport mode to it; a statement
    // without that marker runs without parameters.
    const char *sql;
    // Either empty or the caption of a result column, so it has to match an alias in sql: "Razão
    // Social" here is the alias of RAZAO_SOCIAL in the statement.
    const char *ordem;
    // A field of the invoice dataset, not a column of the searched table: the origin port search
    // reads SEQUENCIAL_PORTO but its code goes into PORTO_ORIGEM.
    const char *campo;
    const char *descricao;
};

// This one table serves three users: the constructor binds the edits to campo and descricao,
// pesquisa runs sql and stores into campo, and sai refreshes descricao. Changing a field name here
// therefore moves the display, the search and the check together.
DefBusca defBusca(TF_OrdemVendaExportacaoDetalheInvoice::Busca b)
{
    using B = TF_OrdemVendaExportacaoDetalheInvoice::Busca;
    switch (b) {
    case B::Companhia:
        return {"/*PROG# 7309*/ SELECT ID_COMPANHIA_TRANSPORTE AS \"Código\", DESCRICAO AS \"Companhia de Transporte\" "
                "FROM KOLVA_VEN.COMPANHIA_TRANSPORTE WHERE TIPO = :modo",
                "", "ID_COMPANHIA_TRANSPORTE", "COMPANHIA_TRANSPORTE"};
    case B::PortoOrigem:
    case B::PortoDestino:
        // Both ports share one statement, limited to the invoice's mode, and differ just in the
        // pair of invoice fields they fill: PORTO_ORIGEM with DESC_PORTO_ORIGEM, or PORTO_DESTINO
        // with DESC_PORTO_DESTINO.
        return {"/*PROG# 7309*/ SELECT SEQUENCIAL_PORTO AS \"Código\", DESCRICAO AS \"Porto\" "
                "FROM KOLVA_VEN.PORTO WHERE MODO_TRANSPORTE = :modo",
                "", b == B::PortoOrigem ? "PORTO_ORIGEM" : "PORTO_DESTINO",
                b == B::PortoOrigem ? "DESC_PORTO_ORIGEM" : "DESC_PORTO_DESTINO"};
    case B::Despachante:
        // The EXISTS keeps suppliers whose entity appears in V_ENTIDADE without joining it, so an
        // entity with several rows in the view does not repeat the supplier in the list.
        return {"/*PRG# 7309*/ SELECT F.CODIGO_FORNECEDOR AS \"Código\", F.RAZAO_SOCIAL AS \"Razão Social\" "
                "FROM KOLVA_MAT.FORNECEDOR F WHERE EXISTS (SELECT 1 FROM KOLVA_VEN.V_ENTIDADE E "
                "WHERE E.ID_ENTIDADE = F.ID_ENTIDADE)",
                "", "CODIGO_DESPACHANTE", "RAZAO_SOCIAL_DESPACHANTE"};
    case B::EmpresaFaturamento:
        // The permission function is evaluated per company, so the list offers those for which it
        // returns 1.
        return {"/*PROG# 7309*/ SELECT CODIGO_EMPRESA AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\" "
                "FROM KOLVA_FIS.EMPRESA WHERE KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1",
                "Razão Social", "CODIGO_EMPRESA_FATURAMENTO", "DESC_EMPRESA_FATURAMENTO"};
    case B::Agente:
        return {"/*PRG# 7313*/ SELECT R.CODIGO_REPRESENTANTE AS \"Código\", R.RAZAO_SOCIAL AS \"Razão Social\" "
                "FROM KOLVA_FIN.REPRESENTANTE R WHERE EXISTS (SELECT 1 FROM KOLVA_VEN.V_ENTIDADE E "
                "WHERE E.ID_ENTIDADE = R.ID_ENTIDADE)",
                "Razão Social", "CODIGO_AGENTE", "RAZAO_SOCIAL"};
    }
    // Reached for a value outside the cases above; the result then holds four null pointers, so a
    // new Busca value needs its own case before an edit is built from it.
    return {};
}

// The transport captions by mode.
struct Rotulos {
    // The strings are filled by position in kRotulos, so a caption added here has to be added at
    // the same place in each of its rows.
    const char *modo, *companhia, *origem, *destino, *navio, *numero, *data;
    // Whether the cargo deadline applies to the mode; atualiza_labels shows or hides both the edit
    // and its label by it.
    bool deadLine;
};
// The first string of a row is the stored MODO_TRANSPORTE value and must stay equal to the values
// of cxDBRadioGroup1, since atualiza_labels finds the row by comparing the two.
constexpr Rotulos kRotulos[] = {
    {"M", "Companhia Marítima", "Porto Origem", "Porto Destino", "Navio", "Número BL", "Data BL", true},
    {"A", "Companhia Aérea", "Aeroporto Origem", "Aeroporto Destino", "No. Vôo", "Número AWB", "Data AWB", true},
    {"R", "Transportadora", "Local Embarque", "Local Desembarque", "No. Veículo", "Número Doc. Transporte",
     "Data Doc. Transporte", false},
};

// Changes only the background and not the read-only state, so callers set both. With
// somenteLeitura the Base colour is taken from the application palette's papel role, otherwise
// from its own Base role, which makes the change reversible.
void pintaLeitura(QWidget *w, bool somenteLeitura, QPalette::ColorRole papel = QPalette::Button)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, somenteLeitura ? QApplication::palette().color(papel)
                                              : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

// Amounts of the totals panel, with digit grouping and two decimals.
QString dinheiro(double v)
{
    return rtl::FormatFloat(QStringLiteral(",0.00"), v);
}

} // namespace

TF_OrdemVendaExportacaoDetalheInvoice::TF_OrdemVendaExportacaoDetalheInvoice(db::DataSource *dsInvoice,
                                                                             ContextoEditorInvoice contexto,
                                                                             QWidget *parent)
    : TF_DetailGrid5(parent), DS_Invoice(dsInvoice), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheInvoice"));
    setWindowTitle(QStringLiteral("Detalhes Invoice"));
    // Creates a query that m_queries owns; the Q_ members are plain pointers into that list, valid
    // until the destructor has run and the list is released.
    auto query = [this] {
        m_queries.push_back(std::make_unique<db::Query>());
        m_queries.back()->setDatabaseName(QStringLiteral("Data_Base"));
        return m_queries.back().get();
    };
    // The heading data of the order shown at the right of "Geral". The company is an inner join,
    // so an order whose company has no row returns nothing and FormShow then leaves these labels
    // blank.
    Q_OrdemVenda = query();
    Q_OrdemVenda->sql() << QStringLiteral("/*PRG #7309*/ SELECT E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL AS EMPRESA,")
                        << QStringLiteral("  O.CODIGO_EMPRESA, O.ID_ORDEM_VENDA, O.DESCRICAO, O.NUMERO_REFERENCIA_FRIGORIFICO,")
                        << QStringLiteral("  O.NUMERO_REFERENCIA_CLIENTE, O.SHIPPING_MARKS")
                        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA O JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA")
                        << QStringLiteral("WHERE O.ID_ORDEM_VENDA = :id_ordem_venda");
    Q_InvoiceEnvioBanco = query();
    Q_InvoiceEnvioBanco->sql() << QStringLiteral("/*PROG# 7309*/ SELECT ID_INVOICE_ENVIO_BANCO, ID_INVOICE, NUMERO_COURRIER, "
                                                 "DETALHES FROM KOLVA_VEN.INVOICE_ENVIO_BANCO WHERE ID_INVOICE = :Id_Invoice "
                                                 "ORDER BY ID_INVOICE_ENVIO_BANCO");
    // The update table and key let the grid's rows be written back: the statement names its
    // columns plainly, and ID_INVOICE_ENVIO_BANCO identifies the row to change or delete.
    Q_InvoiceEnvioBanco->setUpdateTableName(QStringLiteral("KOLVA_VEN.INVOICE_ENVIO_BANCO"));
    Q_InvoiceEnvioBanco->setKeyFields({QStringLiteral("ID_INVOICE_ENVIO_BANCO")});
    Q_InvoiceEnvioBanco->setCachedUpdates(true);
    // Each posted row is applied on its own, so the shipments do not wait for the invoice's save.
    // This is why b_adicionaClick insists on a stored invoice first.
    Q_InvoiceEnvioBanco->setApplyOnPost(true);
    // Gives a new shipment its key from the database sequence and ties it to the invoice now in
    // the editor. It captures this, which is why the destructor removes the handler before closing
    // the query.
    Q_InvoiceEnvioBanco->onNewRecord = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_INVOICE_ENVIO_BANCO"))
            .setValue(qlonglong(core::ProximoSequencial(sessao(), QStringLiteral("kolva_ven.sq_invoice_envio_banco"))));
        d.fieldByName(QStringLiteral("ID_INVOICE")).setValue(campo("ID_INVOICE").value());
    };
    // The orders generated from the invoice's containers are found along two paths: through the
    // container's product lines, which name an order and an item, and through the order recorded
    // on the container itself, which brings in that order's items. UNION merges the two and drops
    // rows that are equal in both.
    Q_PedidosGerados = query();
    // Both halves of the UNION use this same list, because they must return the same columns in
    // the same order. The leading space separates it from the SELECT it is appended to.
    const QString pedidos = QStringLiteral(
        " C.ID_CONTAINER, C.NUMERO_CONTAINER, NS.NOTA_SAIDA, NS.DATA_EMISSAO, P.SEQUENCIAL_ROMANEIO, P.CODIGO_EMPRESA,"
        " P.SEQUENCIAL_PEDIDO, R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL AS RAZAO_SOCIAL_REPRESENTANTE, P.CODIGO_CLIENTE,"
        " CL.RAZAO_SOCIAL AS RAZAO_SOCIAL_CLIENTE, IP.SEQUENCIAL_ITEM_PEDIDO, PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO,"
        " PR.DESCRICAO AS DESCRICAO_PRODUTO, IP.QUANTIDADE, IP.QUANTIDADE_EXPEDIDO, IP.QUANTIDADE_PESO,"
        " IP.TIPO_UNIDADE_MEDIDA");
    // The product is required, while client, representative and outgoing note are left joins: an
    // item whose order has no note yet still appears, with NOTA_SAIDA and DATA_EMISSAO null. An
    // order with two notes gives two rows per item.
    const QString juncoes = QStringLiteral(
        " JOIN KOLVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO"
        " LEFT JOIN KOLVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
        " LEFT JOIN KOLVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
        " LEFT JOIN KOLVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO");
    // The + binds tighter than <<, so the column list and the joins become part of the line before
    // them. ID_INVOICE occurs once in each half under one name, and PageControl1Change sets it by
    // that name.
    Q_PedidosGerados->sql()
        << QStringLiteral("/*PRG #7309*/ SELECT * FROM (SELECT DISTINCT") + pedidos
        << QStringLiteral("FROM KOLVA_VEN.CONTAINER_PRODUTO CP JOIN KOLVA_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER")
        << QStringLiteral("JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = CP.SEQUENCIAL_PEDIDO")
        << QStringLiteral("JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = CP.SEQUENCIAL_ITEM_PEDIDO") + juncoes
        << QStringLiteral("WHERE C.ID_INVOICE = :ID_INVOICE")
        << QStringLiteral("UNION SELECT") + pedidos
        << QStringLiteral("FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO")
        << QStringLiteral("JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO") + juncoes
        << QStringLiteral("WHERE C.ID_INVOICE = :ID_INVOICE) PEDIDOS ORDER BY DATA_EMISSAO");
    // Holds no invoice data of its own: AtualizaTotais passes four numbers in and reads the
    // computed row back.
    Q_Total = query();
    preparaTotalInvoice(*Q_Total);

    auto *raiz = new QVBoxLayout(clientArea());
    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1);
    // Pages appear in the order of these calls, and the object names given here are what a search
    // by name will find.
    auto aba = [this](const char *nome, const char *titulo) { return ui::makeTabPage(PageControl1, nome, titulo); };
    TabSheet1 = aba("TabSheet1", "Geral");
    TabSheet2 = aba("TabSheet2", "Comissão");
    TabSheet5 = aba("TabSheet5", "Contrato de Câmbio");
    TS_EnvioDocumentos = aba("TS_EnvioDocumentos", "Envio de Documentos");
    TabSheet3 = aba("TabSheet3", "Histórico");
    tbPedidosGerados = aba("tbPedidosGerados", "Pedidos Gerados");
    TabSheet4 = aba("TabSheet4", "Despesas");
    // These three pages get nothing but an empty layout in this constructor; their widgets come
    // from the installed contents.
    for (QWidget *hospedeira : {TabSheet5, TabSheet3, TabSheet4})
        new QVBoxLayout(hospedeira);

    // ---- "Geral"
    auto *geral = new QHBoxLayout(TabSheet1);
    auto *esquerda = new QGridLayout();
    geral->addLayout(esquerda, 1);
    // Creates an edit bound to one invoice column. The object name matters beyond styling, since
    // aplicaEstadosOsgt looks widgets up by name.
    auto edit = [this](QWidget *pai, const char *nome, const char *campoInvoice) {
        auto *e = new ui::DbEdit(pai);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, DS_Invoice, QLatin1String(campoInvoice));
        return e;
    };
    auto data = [this](QWidget *pai, const char *nome, const char *campoInvoice) {
        auto *e = new ui::DbDateEdit(pai);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, DS_Invoice, QLatin1String(campoInvoice));
        return e;
    };
    // A description follows its code and is never typed: it is read-only and skipped by the Tab
    // key, and sai writes its field.
    auto descricao = [&](QWidget *pai, const char *nome, const char *campoInvoice) {
        ui::DbEdit *e = edit(pai, nome, campoInvoice);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    // The button takes no focus, so clicking it does not by itself leave the edit being typed in;
    // pesquisa moves the focus to the coded edit explicitly. Handlers may throw and Qt does not
    // support an exception escaping a slot, hence the call through ui::guard.
    auto botaoBusca = [this](QWidget *pai, const char *nome, Busca b) {
        auto *t = new QToolButton(pai);
        t->setObjectName(QLatin1String(nome));
        t->setText(QStringLiteral("..."));
        t->setFocusPolicy(Qt::NoFocus);
        connect(t, &QToolButton::clicked, this, [this, b] { ui::guard([this, b] { pesquisa(b); }); });
        return t;
    };
    // The current grid row, shared by reference by the helpers below. The helper that completes a
    // row advances it, so the order of the calls is the order on screen.
    int linha = 0;
    // Places a caption on the current row without advancing linha, because the caller still has to
    // put the edit beside it.
    auto rotulo = [&](const char *texto) {
        auto *l = new QLabel(QString::fromUtf8(texto), TabSheet1);
        esquerda->addWidget(l, linha, 0);
        return l;
    };
    // The edit spans columns 1 to 3, the width that comBusca divides among code, button and
    // description, so both kinds of row line up.
    auto simples = [&](const char *texto, QWidget *w) {
        QLabel *l = rotulo(texto);
        esquerda->addWidget(w, linha++, 1, 1, 3);
        return l;
    };
    auto comBusca = [&](const char *texto, ui::DbEdit *codigo, QToolButton *botao, ui::DbEdit *desc) {
        QLabel *l = rotulo(texto);
        esquerda->addWidget(codigo, linha, 1);
        esquerda->addWidget(botao, linha, 2);
        esquerda->addWidget(desc, linha++, 3);
        return l;
    };
    DBEdit3 = edit(TabSheet1, "DBEdit3", "NUMERO_INVOICE");
    simples("Invoice", DBEdit3);
    DBEdit1 = edit(TabSheet1, "DBEdit1", "NUMERO_RESERVA");
    simples("No. Reserva", DBEdit1);
    // Items and values are matched by position: choosing "Aéreo" stores "A". The captions, the
    // lookups in sai and the :modo searches all depend on these three letters.
    cxDBRadioGroup1 = new ui::DbRadioGroup(QStringLiteral("Modo de Transporte"), TabSheet1);
    cxDBRadioGroup1->setObjectName(QStringLiteral("cxDBRadioGroup1"));
    cxDBRadioGroup1->setItems({QStringLiteral("Marítimo"), QStringLiteral("Aéreo"), QStringLiteral("Rodoviário")});
    cxDBRadioGroup1->setValues({QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("R")});
    cxDBRadioGroup1->setColumns(3); // on one row: the editor fits a 768-pixel screen
    ui::bindField(cxDBRadioGroup1, DS_Invoice, QStringLiteral("MODO_TRANSPORTE"));
    // clicked is emitted when the person uses a button and not when the group is set from the
    // dataset, so moving to another row does not run modoTransporteClick.
    for (int i = 0; i < 3; ++i)
        connect(cxDBRadioGroup1->button(i), &QRadioButton::clicked, this,
                [this] { ui::guard([this] { modoTransporteClick(); }); });
    esquerda->addWidget(cxDBRadioGroup1, linha++, 0, 1, 4);
    // A coded field: its edit, search button and description, on one row.
    auto linhaBusca = [&](const char *texto, Busca b, const char *nomeEdit, const char *nomeBotao, const char *nomeDesc,
                          ui::DbEdit *&codigo, QToolButton *&botao, ui::DbEdit *&desc) {
        // Binds the code and the description to the very fields that pesquisa and sai write, so a
        // search result shows up without copying text between widgets.
        const DefBusca def = defBusca(b);
        codigo = edit(TabSheet1, nomeEdit, def.campo);
        botao = botaoBusca(TabSheet1, nomeBotao, b);
        desc = descricao(TabSheet1, nomeDesc, def.descricao);
        return comBusca(texto, codigo, botao, desc);
    };
    // The labels of carrier, ports, ship, document number and date are kept as members because
    // their text changes with the transport mode; the starting captions are those of "M".
    lblCompanhia = linhaBusca("Companhia Marítima", Busca::Companhia, "DBEdit7", "SpeedButton1", "edtCompanhia", DBEdit7,
                              SpeedButton1, edtCompanhia);
    lblOrigem = linhaBusca("Porto Origem", Busca::PortoOrigem, "DBEdit8", "SpeedButton2", "edtPortoOrigem", DBEdit8,
                           SpeedButton2, edtPortoOrigem);
    lblDestino = linhaBusca("Porto Destino", Busca::PortoDestino, "DBEdit9", "SpeedButton3", "edtPortoDestino", DBEdit9,
                            SpeedButton3, edtPortoDestino);
    linhaBusca("Empresa Faturamento", Busca::EmpresaFaturamento, "DBEdit10", "SpeedButton4", "edtEmpresaFaturamento",
               DBEdit10, SpeedButton4, edtEmpresaFaturamento);
    DBEdit2 = edit(TabSheet1, "DBEdit2", "NOME_NAVIO");
    lblNavio = simples("Navio", DBEdit2);
    linhaBusca("Despachante", Busca::Despachante, "DBEdit14", "b_despachante", "edtDespachante", DBEdit14, b_despachante,
               edtDespachante);
    edtDeadLineDraft = data(TabSheet1, "edtDeadLineDraft", "DEAD_LINE_DRAFT");
    simples("Dead Line Draft", edtDeadLineDraft);
    edtDeadLineCarga = data(TabSheet1, "edtDeadLineCarga", "DEAD_LINE_CARGA");
    lblDeadLineCarga = simples("Dead Line Carga", edtDeadLineCarga);
    edtNumeroBL = edit(TabSheet1, "edtNumeroBL", "NUMERO_BL");
    lblNumeroBL = simples("Número BL", edtNumeroBL);
    edtDataBL = data(TabSheet1, "edtDataBL", "DATA_BL");
    lblDataBL = simples("Data BL", edtDataBL);
    edtExpectativaSaida = data(TabSheet1, "edtExpectativaSaida", "DATA_EXPECTATIVA_SAIDA");
    simples("Expectativa Saída", edtExpectativaSaida);
    edtExpectativaChegada = data(TabSheet1, "edtExpectativaChegada", "DATA_EXPECTATIVA_CHEGADA");
    simples("Expectativa Chegada", edtExpectativaChegada);
    edtEntregaDocumento = data(TabSheet1, "edtEntregaDocumento", "DATA_ENTREGA_DOCUMENTO");
    simples("Entrega Documento", edtEntregaDocumento);
    edtValorPrevisto = edit(TabSheet1, "edtValorPrevisto", "VALOR_PREVISTO");
    simples("Valor Previsto", edtValorPrevisto);
    memoObservacao = new ui::DbMemo(TabSheet1);
    memoObservacao->setObjectName(QStringLiteral("memoObservacao"));
    ui::bindField(memoObservacao, DS_Invoice, QStringLiteral("OBSERVACAO"));
    memoObservacao->setMaximumHeight(70);
    simples("Observações", memoObservacao);
    edtSituacao = descricao(TabSheet1, "edtSituacao", "DESCRICAO_SITUACAO");
    simples("Situação Invoice", edtSituacao);

    auto *direita = new QVBoxLayout();
    geral->addLayout(direita);
    grpOrdemVenda = new QGroupBox(QStringLiteral("Dados da Ordem de Venda"), TabSheet1);
    grpOrdemVenda->setObjectName(QStringLiteral("grpOrdemVenda"));
    auto *gOrdem = new QGridLayout(grpOrdemVenda);
    // rowCount is read before anything is added, so it gives a free row, and the rows follow the
    // order of the calls. The value label is returned through destino for FormShow to fill.
    auto valorOrdem = [&](const char *texto, QLabel *&destino, const char *nome) {
        const int r = gOrdem->rowCount();
        gOrdem->addWidget(new QLabel(QString::fromUtf8(texto), grpOrdemVenda), r, 0);
        destino = new QLabel(grpOrdemVenda);
        destino->setObjectName(QLatin1String(nome));
        gOrdem->addWidget(destino, r, 1);
    };
    valorOrdem("N°", lblOrdem, "lblOrdem");
    valorOrdem("Descrição", lblDescricaoOrdem, "lblDescricaoOrdem");
    valorOrdem("Empresa", lblEmpresaOrdem, "lblEmpresaOrdem");
    valorOrdem("N° Ref. Frigorífico", lblRefFrigorifico, "lblRefFrigorifico");
    valorOrdem("N° Ref. Cliente", lblRefCliente, "lblRefCliente");
    valorOrdem("Shipping Marks", lblShippingMarks, "lblShippingMarks");
    direita->addWidget(grpOrdemVenda);

    auto *grpDeclaracao = new QGroupBox(QStringLiteral("Declaração Exportação"), TabSheet1);
    grpDeclaracao->setObjectName(QStringLiteral("grpDeclaracao"));
    auto *gDecl = new QGridLayout(grpDeclaracao);
    // The rows are fixed here and no query is involved; the number is what goes into
    // TIPO_DECLARACAO_EXP, so existing codes must keep their meaning.
    cbTipoExportacao = new ui::DbLookupComboBox(grpDeclaracao);
    cbTipoExportacao->setObjectName(QStringLiteral("cbTipoExportacao"));
    // Q_TipoExportacao: the three kinds of declaration, by code.
    cbTipoExportacao->setRows({{0, QStringLiteral("Declaração de Exportação")},
                               {1, QStringLiteral("Declaração Simplificada de Exportação")},
                               {2, QStringLiteral("Declaração Única de Exportação")}});
    ui::bindField(cbTipoExportacao, DS_Invoice, QStringLiteral("TIPO_DECLARACAO_EXP"));
    edtNumeroDE = edit(grpDeclaracao, "edtNumeroDE", "NUMERO_DECLARACAO_EXP");
    edtDataDE = data(grpDeclaracao, "edtDataDE", "DATA_DECLARACAO_EXP");
    edtDataAverbacao = data(grpDeclaracao, "edtDataAverbacao", "DATA_AVERBACAO_SD");
    edtNumeroRUC = edit(grpDeclaracao, "edtNumeroRUC", "NUMERO_RUC");
    const std::pair<const char *, QWidget *> declaracao[] = {{"Tipo Exportação", cbTipoExportacao},
                                                             {"Número DE", edtNumeroDE},
                                                             {"Data DE", edtDataDE},
                                                             {"Data Averbação", edtDataAverbacao},
                                                             {"Número RUC", edtNumeroRUC}};
    for (const auto &[texto, w] : declaracao) {
        const int r = gDecl->rowCount();
        gDecl->addWidget(new QLabel(QString::fromUtf8(texto), grpDeclaracao), r, 0);
        gDecl->addWidget(w, r, 1);
    }
    direita->addWidget(grpDeclaracao);

    auto *grpTotais = new QGroupBox(QStringLiteral("Totais"), TabSheet1);
    grpTotais->setObjectName(QStringLiteral("grpTotais"));
    auto *gTot = new QGridLayout(grpTotais);
    // Passes the value label out through destino and returns the caption. The caller keeps the
    // caption only for "Valor", because FormShow rewrites that one with the order's currency
    // symbol.
    auto total = [&](const char *texto, QLabel *&destino, const char *nome) {
        const int r = gTot->rowCount();
        auto *l = new QLabel(QString::fromUtf8(texto), grpTotais);
        gTot->addWidget(l, r, 0);
        destino = new QLabel(grpTotais);
        destino->setObjectName(QLatin1String(nome));
        destino->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        destino->setMinimumWidth(110);
        gTot->addWidget(destino, r, 1);
        return l;
    };
    total("Frete", lblFrete, "lblFrete");
    lblValorMoeda = total("Valor", lblValor, "lblValor");
    lblValorMoeda->setObjectName(QStringLiteral("lblValorMoeda"));
    total("Adiantamento", lblAdiantamento, "lblAdiantamento");
    total("Valor Líquido", lblLiquido, "lblLiquido");
    total("Comissão", lblComissao, "lblComissao");
    total("Valor Total", lblValorTotal, "lblValorTotal");
    total("Saldo a Aplicar", lblSaldo, "lblSaldo");
    direita->addWidget(grpTotais);
    direita->addStretch(1);

    // ---- "Comissão"
    auto *gCom = new QGridLayout(TabSheet2);
    DBEditPercentInvoice = edit(TabSheet2, "DBEditPercentInvoice", "PERCENTUAL_COMISSAO");
    gCom->addWidget(new QLabel(QStringLiteral("Percentual"), TabSheet2), 0, 0);
    gCom->addWidget(DBEditPercentInvoice, 0, 1);
    RadioGroupTipoComissao = new ui::DbRadioGroup(QStringLiteral("Tipo"), TabSheet2);
    RadioGroupTipoComissao->setObjectName(QStringLiteral("RadioGroupTipoComissao"));
    RadioGroupTipoComissao->setItems({QStringLiteral("Conta Gráfica"), QStringLiteral("Remeter"),
                                      QStringLiteral("Sem Comissão"), QStringLiteral("Pago em Território Nacional"),
                                      QStringLiteral("Deduzido da Fatura")});
    // Paired by position with the items above. "S" is also tested by tipoComissaoClick,
    // AtualizaTotais and FormShow as the type without commission, so it cannot be changed here
    // alone.
    RadioGroupTipoComissao->setValues(
        {QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("D")});
    ui::bindField(RadioGroupTipoComissao, DS_Invoice, QStringLiteral("TIPO_COMISSAO"));
    // The count must equal the number of items, since each button is connected separately and a
    // sixth type would otherwise not reach tipoComissaoClick.
    for (int i = 0; i < 5; ++i)
        connect(RadioGroupTipoComissao->button(i), &QRadioButton::clicked, this,
                [this] { ui::guard([this] { tipoComissaoClick(); }); });
    gCom->addWidget(RadioGroupTipoComissao, 1, 0, 1, 4);
    DBMemoDadosBancInvoirce = new ui::DbMemo(TabSheet2);
    DBMemoDadosBancInvoirce->setObjectName(QStringLiteral("DBMemoDadosBancInvoirce"));
    ui::bindField(DBMemoDadosBancInvoirce, DS_Invoice, QStringLiteral("DADOS_BANCO_COMISSAO"));
    gCom->addWidget(new QLabel(QStringLiteral("Dados Bancários"), TabSheet2), 2, 0);
    gCom->addWidget(DBMemoDadosBancInvoirce, 2, 1, 1, 3);
    DBEdit13 = edit(TabSheet2, "DBEdit13", "CODIGO_AGENTE");
    b_agente_comissao = botaoBusca(TabSheet2, "b_agente_comissao", Busca::Agente);
    edtRazaoAgente = descricao(TabSheet2, "edtRazaoAgente", "RAZAO_SOCIAL");
    gCom->addWidget(new QLabel(QStringLiteral("Comag"), TabSheet2), 3, 0);
    gCom->addWidget(DBEdit13, 3, 1);
    gCom->addWidget(b_agente_comissao, 3, 2);
    gCom->addWidget(edtRazaoAgente, 3, 3);
    gCom->setRowStretch(4, 1);
    gCom->setColumnStretch(3, 1);

    // The coded edits, in the order of Busca: F3 presses the button, leaving runs the check.
    m_buscas = {{{DBEdit7, SpeedButton1}, {DBEdit8, SpeedButton2}, {DBEdit9, SpeedButton3}, {DBEdit14, b_despachante},
                 {DBEdit10, SpeedButton4}, {DBEdit13, b_agente_comissao}}};
    // The index is converted straight to Busca, and botaoDe and editDe index the same way.
    // Reordering either the enumeration or the array alone would make an edit run another field's
    // search and check.
    for (size_t i = 0; i < m_buscas.size(); ++i) {
        ui::DbEdit *e = m_buscas[i].first;
        e->installEventFilter(this);
        e->setMaximumWidth(90);
        e->onExit = [this, i](QWidget &) { sai(Busca(i)); };
    }

    // ---- "Envio de Documentos"
    auto *envio = new QVBoxLayout(TS_EnvioDocumentos);
    auto *botoes = new QHBoxLayout();
    b_adiciona = ui::makeSpeedButton(TS_EnvioDocumentos, QStringLiteral("b_adiciona"), QStringLiteral("Inclui Item"),
                                     QStringLiteral("Inclui um envio"));
    b_exclui = ui::makeSpeedButton(TS_EnvioDocumentos, QStringLiteral("b_exclui"), QStringLiteral("Exclui Item"),
                                   QStringLiteral("Exclui o envio"));
    botoes->addWidget(b_adiciona);
    botoes->addWidget(b_exclui);
    botoes->addStretch(1);
    envio->addLayout(botoes);
    grdEnvioBanco = new ui::DbGrid(TS_EnvioDocumentos);
    grdEnvioBanco->setObjectName(QStringLiteral("grdEnvioBanco"));
    // The data source is a child of the grid and is deleted with it; the query behind it belongs
    // to m_queries.
    grdEnvioBanco->setDataSource(new db::DataSource(Q_InvoiceEnvioBanco, grdEnvioBanco),
                                 {{QStringLiteral("NUMERO_COURRIER"), QStringLiteral("No. Courrier")},
                                  {QStringLiteral("DETALHES"), QStringLiteral("Detalhes")}});
    grdEnvioBanco->dataModel()->setNewItemRow(QStringLiteral("Clique aqui para incluir um novo registro"));
    grdEnvioBanco->setColumnWidth(1, 420);
    envio->addWidget(grdEnvioBanco, 1);
    connect(b_adiciona, &QToolButton::clicked, this, [this] { ui::guard([this] { b_adicionaClick(); }); });
    connect(b_exclui, &QToolButton::clicked, this, [this] { ui::guard([this] { b_excluiClick(); }); });
    // PopupMenu2 of the shipments grid: Adiciona1 and Exclui1 press the buttons.
    Modifica1->setVisible(false);
    // The menu action goes through the button, so both share one handler, and a button disabled by
    // aplicaEstadosOsgt also blocks the menu.
    connect(Adiciona1, &QAction::triggered, this, [this] {
        if (b_adiciona->isEnabled())
            b_adiciona->click();
    });
    connect(Exclui1, &QAction::triggered, this, [this] {
        if (b_exclui->isEnabled())
            b_exclui->click();
    });
    grdEnvioBanco->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdEnvioBanco, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(grdEnvioBanco->mapToGlobal(p)); });

    // ---- "Pedidos Gerados": grouped by container, load and sales order
    // (the grouping fields are not columns), the shipped quantity and weight
    // under the band "Expedido".
    auto *gerados = new QVBoxLayout(tbPedidosGerados);
    grdPedidosGerados = new ui::LevelGrid(tbPedidosGerados);
    grdPedidosGerados->setObjectName(QStringLiteral("grdPedidosGerados"));
    auto coluna = [](const char *c, const char *t, const char *f = "") {
        return ui::GridColumn{QLatin1String(c), QString::fromUtf8(t), QLatin1String(f), true};
    };
    // Two format sections, the second for negative numbers: three decimals with digit grouping,
    // and a minus sign followed by a space.
    const QString quantidade = QStringLiteral(",0.000;- ,0.000");
    grdPedidosGerados->setLevels(
        {{.source = new db::DataSource(Q_PedidosGerados, grdPedidosGerados),
          .columns = {coluna("NOTA_SAIDA", "NF"), coluna("DATA_EMISSAO", "Data Emissão Ped"),
                      coluna("CODIGO_EMPRESA", "Empresa"), coluna("CODIGO_PRODUTO", "Produto"),
                      coluna("DESCRICAO_PRODUTO", "Descrição Produto"), coluna("TIPO_UNIDADE_MEDIDA", "Und"),
                      {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtd"), quantidade, true},
                      coluna("QUANTIDADE_EXPEDIDO", "Qtd"),
                      {QStringLiteral("QUANTIDADE_PESO"), QStringLiteral("Peso"), quantidade, true},
                      coluna("CODIGO_CLIENTE", "Cliente"), coluna("RAZAO_SOCIAL_CLIENTE", "Razão Social Cliente"),
                      coluna("CODIGO_REPRESENTANTE", "Agente"),
                      coluna("RAZAO_SOCIAL_REPRESENTANTE", "Razão Social Agente")},
          .readOnly = true}});
    // Three nested levels in this order, with their captions in the second list matched by
    // position. The query has to go on returning these fields even though no column shows them.
    grdPedidosGerados->setGroupBy(
        {QStringLiteral("NUMERO_CONTAINER"), QStringLiteral("SEQUENCIAL_ROMANEIO"), QStringLiteral("SEQUENCIAL_PEDIDO")},
        {QStringLiteral("N° Container"), QStringLiteral("Romaneio"), QStringLiteral("N° Pedido")});
    grdPedidosGerados->setBands({{QStringLiteral("Expedido"),
                                  {QStringLiteral("QUANTIDADE_EXPEDIDO"), QStringLiteral("QUANTIDADE_PESO")}}});
    for (const auto &[campo, largura] : std::initializer_list<std::pair<const char *, int>>{
             {"DATA_EMISSAO", 110}, {"DESCRICAO_PRODUTO", 230}, {"RAZAO_SOCIAL_CLIENTE", 220},
             {"RAZAO_SOCIAL_REPRESENTANTE", 220}})
        grdPedidosGerados->setColumnWidth(QLatin1String(campo), largura);
    gerados->addWidget(grdPedidosGerados);

    // Connected after the pages were added: a tab widget reports a change when it receives its
    // first page, and that should not run the handler during construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ui::guard([this] { PageControl1Change(); }); });
    FirstTabField = DBEdit3;
    resize(1100, 700);
    // Called at the end, when the pages, buttons and queries it may want to use exist.
    instalaAbasDaInvoice(*this);
}

// The handlers are removed first, because one of them captures this and a dataset event during the
// close must not reach a half-destroyed editor. The queries are closed here, while the widgets
// showing them still exist.
TF_OrdemVendaExportacaoDetalheInvoice::~TF_OrdemVendaExportacaoDetalheInvoice()
{
    for (auto &q : m_queries) {
        q->onNewRecord = nullptr;
        q->afterOpen = nullptr;
        q->close();
    }
}

db::Session &TF_OrdemVendaExportacaoDetalheInvoice::sessao() const
{
    return m_ctx.sessao();
}

// The common access to the invoice row. Without a MainTable it throws instead of following a null
// pointer, but it does not test whether the dataset is open; callers that may run earlier check
// active() first.
db::Field &TF_OrdemVendaExportacaoDetalheInvoice::campo(const char *nome) const
{
    if (!MainTable)
        throw db::DbError(QStringLiteral("Nenhuma invoice em edição"));
    return MainTable->fieldByName(QLatin1String(nome));
}

// True when the row already accepts writes. The methods that change a field on their own ask this
// first and call edit() otherwise, so a pending insert is not disturbed.
bool TF_OrdemVendaExportacaoDetalheInvoice::editandoOuInserindo() const
{
    return MainTable
           && (MainTable->state() == db::DataSetState::Edit || MainTable->state() == db::DataSetState::Insert);
}

// Pairs a content with its page. The order of installation is the order in which contents are
// opened, summed and closed, and the page pointer decides which one is told that its tab was
// selected.
void TF_OrdemVendaExportacaoDetalheInvoice::instalaConteudo(QWidget *pagina, ConteudoAbaInvoice *conteudo)
{
    m_conteudos.emplace_back(pagina, conteudo);
}

QToolButton *TF_OrdemVendaExportacaoDetalheInvoice::botaoDe(Busca b) const
{
    return m_buscas.at(size_t(b)).second;
}

ui::DbEdit *TF_OrdemVendaExportacaoDetalheInvoice::editDe(Busca b) const
{
    return m_buscas.at(size_t(b)).first;
}

// F3 in a coded edit presses its search button. The key is consumed even when the button is
// disabled, so it does not go on to another handler; other keys and other widgets go to the base
// class.
bool TF_OrdemVendaExportacaoDetalheInvoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        for (const auto &[edit, botao] : m_buscas) {
            if (edit == watched) {
                if (botao->isEnabled())
                    botao->click();
                return true;
            }
        }
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// Runs the search of a coded field and stores the choice. A cancelled search changes nothing,
// because the row is put into edit only after a value has come back.
void TF_OrdemVendaExportacaoDetalheInvoice::pesquisa(Busca b)
{
    // The disabled button also stands for a locked field, as for a port already filled in under
    // proformas, so no search is opened for it.
    if (!botaoDe(b)->isEnabled())
        return;
    editDe(b)->setFocus();
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    const DefBusca def = defBusca(b);
    QVariantMap params;
    const QString sql = QString::fromUtf8(def.sql);
    // Just the carrier and port statements contain the marker; their lists are therefore limited
    // to the mode the invoice has at this moment.
    if (sql.contains(QLatin1String(":modo")))
        params.insert(QStringLiteral("modo"), campo("MODO_TRANSPORTE").asString());
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(sql, params, 1, 2, 3, framework::pgWordSearch,
                                                                   QString::fromUtf8(def.ordem));
    if (escolhido.isNull())
        return;
    // An invoice that is merely being viewed has to enter edit before its field can be written.
    if (!editandoOuInserindo())
        MainTable->edit();
    editDe(b)->reset();
    campo(def.campo).setValue(escolhido);
    // Setting the field from code does not leave the edit, so the exit step is called directly to
    // fill in the description and check the entity.
    sai(b);
}

// The step run on leaving a coded edit, after a search and when FormShow fills in the agent. It
// reads the description that belongs to the code, writes it to the row, and for dispatcher and
// agent also refuses an inactive entity.
void TF_OrdemVendaExportacaoDetalheInvoice::sai(Busca b)
{
    if (!MainTable || !MainTable->active())
        return;
    const DefBusca def = defBusca(b);
    const db::Field &codigo = campo(def.campo);
    db::Session &s = sessao();
    const QString modo = campo("MODO_TRANSPORTE").asString();
    // Writes only a description that differs. Without this test, tabbing through the edits of an
    // invoice being viewed would put it into edit, and leaving the editor could then save it for
    // nothing.
    auto escreve = [&](const QVariant &v) {
        if (campo(def.descricao).value() == v)
            return;
        if (!editandoOuInserindo())
            MainTable->edit();
        campo(def.descricao).setValue(v);
    };
    auto busca = [&](const char *tabela, const char *coluna, const char *chave, const QString &condicao) {
        return core::BuscaCampo(s, QLatin1String(tabela), QLatin1String(coluna), QLatin1String(chave), condicao,
                                codigo.value());
    };
    // The carrier and the ports of the invoice's transport mode (one letter of
    // the radio group's own values, bound as a parameter): none for another.
    const auto buscaNoModo = [&](const char *tabela, const char *chave, const char *coluna) -> QVariant {
        if (!QStringList{QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("R")}.contains(modo))
            return QVariant();
        // The table and column names come from the calls below and are placed in the text, since
        // SQL cannot bind names; the code and the mode are bound as values.
        db::Params p;
        p.add(QStringLiteral("CHAVE")).setValue(codigo.value());
        p.add(QStringLiteral("MODO")).setAsString(modo);
        return s.scalar(QStringLiteral("SELECT descricao FROM %1 WHERE %2 = :CHAVE AND %3 = :MODO")
                            .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(coluna)),
                        p);
    };
    switch (b) {
    case Busca::Companhia:
        // With a mode other than M, A or R the lookup returns null and the description is cleared,
        // even though a code is present.
        if (!codigo.isNull())
            escreve(buscaNoModo("kolva_ven.companhia_transporte", "id_companhia_transporte", "tipo"));
        break;
    case Busca::PortoOrigem:
    case Busca::PortoDestino:
        if (!codigo.isNull())
            escreve(buscaNoModo("kolva_ven.porto", "sequencial_porto", "modo_transporte"));
        break;
    case Busca::EmpresaFaturamento:
        // An empty code clears the description here without querying the database.
        escreve(codigo.isNull() ? QVariant() : busca("kolva_fis.empresa", "razao_social", "codigo_empresa", QString()));
        break;
    case Busca::Despachante:
    case Busca::Agente: {
        // Dispatcher and agent share the steps and differ in table and key column; both tables
        // offer razao_social and id_entidade.
        const bool agente = b == Busca::Agente;
        const char *tabela = agente ? "kolva_fin.representante" : "kolva_mat.fornecedor";
        const char *chave = agente ? "codigo_representante" : "codigo_fornecedor";
        const QVariant nome = codigo.isNull() ? QVariant() : busca(tabela, "razao_social", chave, QString());
        escreve(nome);
        // There is nothing to check for an empty code, for code 0 or for a code without a name.
        // The break leaves the switch, so such a code is not refused at this point.
        if (codigo.isNull() || codigo.asFloat() == 0 || nome.isNull())
            break;
        const QVariant entidade = busca(tabela, "id_entidade", chave, QString());
        // Any result other than 1 is refused with a message, and SilentAbort then stops the step
        // that called this. The name has already been written to the row by then.
        if (core::BuscaEntidadeAtiva(s, entidade.toDouble()) != 1) {
            ui::showError(agente ? QStringLiteral("Atenção! Esse Comag encontra-se inativado no Sistema. Verificar o "
                                                  "Cadastro de Entidades! ")
                                 : QStringLiteral("Atenção! Esse Despachante encontra-se inativado no Sistema. "
                                                  "Verificar o Cadastro de Entidades! "));
            throw rtl::SilentAbort();
        }
        break;
    }
    }
}

// Keeps the mode's text field and the captions in step with the chosen letter. "M" gives
// "Marítimo" and "A" gives "Aéreo"; any other value, including an empty one, gives "Rodoviário".
void TF_OrdemVendaExportacaoDetalheInvoice::modoTransporteClick()
{
    // The group has written the chosen mode (or kept the stored one when the
    // invoice can not be edited): its text follows while editing.
    if (!MainTable || !MainTable->active())
        return;
    const QString modo = campo("MODO_TRANSPORTE").asString();
    const QString descricao = modo == QLatin1String("M")   ? QStringLiteral("Marítimo")
                              : modo == QLatin1String("A") ? QStringLiteral("Aéreo")
                                                           : QStringLiteral("Rodoviário");
    // Written only on a real change and never by starting an edit, while the captions below are
    // refreshed in either case.
    if (editandoOuInserindo() && campo("DESC_MODO_TRANSPORTE").asString() != descricao)
        campo("DESC_MODO_TRANSPORTE").setAsString(descricao);
    atualiza_labels();
}

// Adapts the captions to the invoice's mode. With "R" the cargo deadline disappears, and going
// back to "M" shows it again, because each row sets the visibility explicitly. A mode without a
// row leaves the captions as they were.
void TF_OrdemVendaExportacaoDetalheInvoice::atualiza_labels()
{
    const QString modo = campo("MODO_TRANSPORTE").asString();
    for (const Rotulos &r : kRotulos) {
        if (modo != QLatin1String(r.modo))
            continue;
        lblCompanhia->setText(QString::fromUtf8(r.companhia));
        lblOrigem->setText(QString::fromUtf8(r.origem));
        lblDestino->setText(QString::fromUtf8(r.destino));
        lblNavio->setText(QString::fromUtf8(r.navio));
        lblNumeroBL->setText(QString::fromUtf8(r.numero));
        lblDataBL->setText(QString::fromUtf8(r.data));
        lblDeadLineCarga->setVisible(r.deadLine);
        edtDeadLineCarga->setVisible(r.deadLine);
    }
}

// Locks percentage and bank data together and colours them to match. FormShow calls it on opening
// and tipoComissaoClick after a change, so the lock always follows TIPO_COMISSAO.
void TF_OrdemVendaExportacaoDetalheInvoice::travaComissao(bool sem)
{
    DBEditPercentInvoice->setReadOnly(sem);
    DBMemoDadosBancInvoirce->setReadOnly(sem);
    pintaLeitura(DBEditPercentInvoice, sem);
    pintaLeitura(DBMemoDadosBancInvoirce, sem);
}

// Choosing "S" wipes the commission data, not just locks it: the percentage becomes 0 and the bank
// data is cleared. Returning to another type unlocks the edits but does not bring the old values
// back.
void TF_OrdemVendaExportacaoDetalheInvoice::tipoComissaoClick()
{
    if (!editandoOuInserindo())
        return;
    const bool sem = campo("TIPO_COMISSAO").asString() == QLatin1String("S"); // "Sem Comissão"
    if (sem) {
        campo("PERCENTUAL_COMISSAO").setAsFloat(0);
        campo("DADOS_BANCO_COMISSAO").clear();
    }
    travaComissao(sem);
}

// Returns the default agent in the company's export parameters, with 0 meaning none: a null or
// blank value gives 0, and so does text that is not a number, through toInt.
int TF_OrdemVendaExportacaoDetalheInvoice::BuscaAgentePadrao(const QString &codigoEmpresa)
{
    db::Params p;
    p.add(QStringLiteral("empresa")).setAsString(codigoEmpresa);
    const QVariant v = sessao().scalar(
        QStringLiteral("SELECT CODIGO_AGENTE_PADRAO FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :empresa"), p);
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return 0;
    return v.toInt();
}

// Recomputes the totals panel from the installed contents and the current row. With value 1000,
// advances 200, 10 percent and applications 300, the net is 800, the commission 80, the total 720
// and the balance 420.
void TF_OrdemVendaExportacaoDetalheInvoice::AtualizaTotais()
{
    double adiantamentos = 0, aplicacoes = 0;
    for (const auto &[pagina, conteudo] : m_conteudos) {
        try {
            // The two sums are added one after the other: if the second one throws, the advances
            // already added for this content stay in the total and the loop goes on with the next
            // content.
            adiantamentos += conteudo->somaAdiantamentos();
            aplicacoes += conteudo->somaAplicacoes();
        } catch (...) {
            // A sum that cannot be read counts as 0.
        }
    }
    // The query is closed before the parameters change, so that open() runs it again with the new
    // numbers.
    Q_Total->close();
    Q_Total->paramByName(QStringLiteral("valor_adiantamento")).setAsFloat(adiantamentos);
    Q_Total->paramByName(QStringLiteral("valor_invoice")).setAsFloat(campo("VALOR_MOEDA_VENDA").asFloat());
    // The invoice's own commission ("Sem Comissão" has none).
    const double percentual =
        campo("TIPO_COMISSAO").asString() == QLatin1String("S") ? 0.0 : campo("PERCENTUAL_COMISSAO").asFloat();
    // For type "S" the percentage passed is 0 whatever the row contains: value 1000 and advances
    // 200 then give commission 0 and a total of 800.
    Q_Total->paramByName(QStringLiteral("percentual_comissao")).setAsFloat(percentual);
    Q_Total->paramByName(QStringLiteral("valor_aplicacao")).setAsFloat(aplicacoes);
    Q_Total->open();
    const TotaisInvoice t = leTotais(*Q_Total);
    lblFrete->setText(rtl::FormatFloat(QStringLiteral(",0.00"), campo("VALOR_FRETE").asFloat()));
    lblValor->setText(dinheiro(campo("VALOR_MOEDA_VENDA").asFloat()));
    lblAdiantamento->setText(dinheiro(t.adiantamento));
    lblLiquido->setText(dinheiro(t.liquido));
    lblComissao->setText(dinheiro(t.comissao));
    lblValorTotal->setText(dinheiro(t.total));
    lblSaldo->setText(dinheiro(t.saldo));
}

// Brings the situation from the stored invoice into the open row, for when the database has
// changed it behind the dataset. An invoice not stored yet, or one without a situation, returns no
// row because of the inner join, and the fields stay untouched.
void TF_OrdemVendaExportacaoDetalheInvoice::CarregaSituacaoInvoice()
{
    if (!MainTable || !MainTable->active())
        return;
    db::Params p;
    p.add(QStringLiteral("id_invoice")).setValue(campo("ID_INVOICE").value());
    auto st = sessao().prepare(QStringLiteral(
        "/*PRG #7309*/ SELECT I.ID_SITUACAO_INVOICE, S.DESCRICAO FROM KOLVA_VEN.INVOICE I "
        "JOIN KOLVA_VEN.SITUACAO_INVOICE S ON S.ID_SITUACAO_INVOICE = I.ID_SITUACAO_INVOICE WHERE I.ID_INVOICE = :id_invoice"));
    p.bindAll(*st);
    if (!st->step())
        return;
    // Both columns are copied out before the reset, since the statement's row is no longer
    // available after it.
    const qint64 situacao = st->columnInteger(0);
    const QString descricao = st->columnText(1);
    st->reset();
    if (!editandoOuInserindo()) {
        try {
            MainTable->edit();
        } catch (...) {
        }
    }
    campo("ID_SITUACAO_INVOICE").setValue(qlonglong(situacao));
    campo("DESCRICAO_SITUACAO").setValue(descricao);
}

// Enables or disables the editor's parts. Without the integration both groups are open; with it,
// each needs its own parameter equal to 1. If invoice editing is 0 and contract editing is 1, the
// two invoice tabs and the save button are off while the contract buttons stay usable.
void TF_OrdemVendaExportacaoDetalheInvoice::aplicaEstadosOsgt()
{
    // Computed at every opening from the order company's parameters, so a
    // company switch never keeps the states of an earlier opening.
    const int integracao = m_ctx.parametro("UTILIZA_INTEGRACAO_OSGT");
    // Kept for B_SairClick, which saves without asking only when this is 0.
    Parametro_OSGT = integracao;
    const bool invoice = integracao == 0 || m_ctx.parametro("OSGT_PERMITE_EDITAR_INVOICE") == 1;
    const bool contrato = integracao == 0 || m_ctx.parametro("OSGT_PERMITE_EDITAR_CONTRATO") == 1;
    for (QToolButton *b : {B_Novo, B_Grava})
        b->setEnabled(invoice);
    for (QAction *a : {Grava1, Novo1})
        a->setEnabled(invoice);
    for (QWidget *w : {TabSheet1, TabSheet2})
        w->setEnabled(invoice);
    // Finds widgets and menus anywhere below the editor by object name, which also reaches those
    // built by the tab contents. A name that matches nothing is passed over silently, so renaming
    // one of these widgets drops it from the lock without an error.
    auto porNome = [this](const char *nome, bool ligado) {
        for (QWidget *w : findChildren<QWidget *>(QLatin1String(nome)))
            w->setEnabled(ligado);
        for (QMenu *m : findChildren<QMenu *>(QLatin1String(nome)))
            for (QAction *a : m->actions())
                a->setEnabled(ligado);
    };
    for (const char *nome : {"btnInserirDespesasPrevisao", "btnExcluirDespesasPrevisao", "b_adiciona", "b_exclui",
                             "b_Add_Documento", "b_exl_Documento", "PopupMenu2", "PopupMenuAplicacao"})
        porNome(nome, invoice);
    for (const char *nome : {"btnIncluirAdiantamentoContrato", "btnExcluirAdiantamentoContrato",
                             "btnIncluirAplicacoesContrato", "btnExcluirAplicacoesContrato"})
        porNome(nome, contrato);
}

// Prepares the editor for the current invoice at each opening. The order matters: the locks come
// first so that later steps can narrow them, and the contents are opened before AtualizaTotais,
// which sums them.
void TF_OrdemVendaExportacaoDetalheInvoice::FormShow()
{
    TF_DetailGrid5::FormShow();
    aplicaEstadosOsgt();
    // Has to follow aplicaEstadosOsgt, which sets the same button and action and could enable them
    // again.
    if (semNovo) {
        B_Novo->setEnabled(false);
        Novo1->setEnabled(false);
    }
    lblValorMoeda->setText(QStringLiteral("Valor (") + m_ctx.ordem->fieldByName(QStringLiteral("CIFRA_MOEDA")).asString()
                           + QLatin1Char(')'));
    atualiza_labels();
    // While an invoice is being inserted the contents receive a null id instead, since nothing can
    // be stored under it yet.
    const QVariant id = campo("ID_INVOICE").value();
    for (const auto &[pagina, conteudo] : m_conteudos)
        conteudo->abreInvoice(MainTable->state() == db::DataSetState::Insert ? QVariant() : id);
    Q_OrdemVenda->close();
    Q_OrdemVenda->paramByName(QStringLiteral("id_ordem_venda")).setValue(campo("ID_ORDEM_VENDA").value());
    Q_OrdemVenda->open();
    // Gives an empty text when the order query found no row, so the labels do not keep the data of
    // the order shown before.
    auto daOrdem = [this](const char *c) {
        return Q_OrdemVenda->isEmpty() ? QString() : Q_OrdemVenda->fieldByName(QLatin1String(c)).asString();
    };
    lblOrdem->setText(daOrdem("ID_ORDEM_VENDA"));
    lblDescricaoOrdem->setText(daOrdem("DESCRICAO"));
    lblEmpresaOrdem->setText(daOrdem("EMPRESA"));
    lblRefFrigorifico->setText(daOrdem("NUMERO_REFERENCIA_FRIGORIFICO"));
    lblRefCliente->setText(daOrdem("NUMERO_REFERENCIA_CLIENTE"));
    lblShippingMarks->setText(daOrdem("SHIPPING_MARKS"));
    AtualizaTotais();

    const bool automatico = m_ctx.parametro("NUMERACAO_AUTOMATICA_INVOICE") == 1;
    // With automatic numbering the number is not typed, so the edit is made read-only and given
    // the read-only colour; both are set on each opening because the parameter may differ between
    // companies.
    DBEdit3->setReadOnly(automatico);
    pintaLeitura(DBEdit3, automatico);

    // The default agent: the order's, else the company's.
    if (campo("CODIGO_AGENTE").isNull() || campo("CODIGO_AGENTE").asString().trimmed().isEmpty()) {
        const QVariant agenteOrdem = m_ctx.agenteDaOrdem();
        // The order's agent is tried first. The code is set from here, so sai is called to add the
        // name and check that the entity is active.
        if (!agenteOrdem.isNull() && !agenteOrdem.toString().trimmed().isEmpty()) {
            if (!editandoOuInserindo())
                MainTable->edit();
            campo("CODIGO_AGENTE").setValue(agenteOrdem);
            sai(Busca::Agente);
        }
        // The field is tested again rather than the order's value, so the company default is
        // looked up only if the step above left it empty.
        if (campo("CODIGO_AGENTE").isNull() || campo("CODIGO_AGENTE").asString().trimmed().isEmpty()) {
            const int padrao = BuscaAgentePadrao(m_ctx.ordem->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString());
            if (padrao == 0) {
                DBEdit13->clear();
                ui::interaction().message(ui::MessageKind::Confirmation, QString(),
                                          QStringLiteral("Agente Padrão não parametrizado no Parametros de Exportação!"),
                                          ui::Buttons::Ok);
            } else {
                if (!editandoOuInserindo())
                    MainTable->edit();
                campo("CODIGO_AGENTE").setAsInteger(padrao);
                sai(Busca::Agente);
            }
        }
    }
    travaComissao(campo("TIPO_COMISSAO").asString() == QLatin1String("S"));
    // With proformas a port once filled in stays.
    const bool proforma = m_ctx.parametro("UTILIZA_PROFORMA") == 1;
    // A port stays open if proformas are not used or if it is still empty. Disabling the button as
    // well as the edit also stops F3 and pesquisa, which both look at the button.
    for (auto [e, b, c] : {std::tuple{DBEdit8, SpeedButton2, "PORTO_ORIGEM"}, std::tuple{DBEdit9, SpeedButton3, "PORTO_DESTINO"}}) {
        const bool livre = !proforma || campo(c).isNull() || campo(c).asString().trimmed().isEmpty();
        e->setEnabled(livre);
        b->setEnabled(livre);
    }
    m_abriuPedidos = false;
    // Left closed so that the first visit to its tab reads the orders of this invoice and not
    // those of the previous one.
    Q_PedidosGerados->close();
    PageControl1->setCurrentWidget(TabSheet1);
    // Tells the next FormActivate that it belongs to this opening, so that it selects "Geral"
    // once.
    m_geralNaAtivacao = true;
}

void TF_OrdemVendaExportacaoDetalheInvoice::FormActivate()
{
    TF_DetailGrid5::FormActivate();
    // Only the activation that opens the editor: coming back from a dialog
    // the editor opened keeps the tab the person was working on.
    if (m_geralNaAtivacao)
        PageControl1->setCurrentWidget(TabSheet1);
    m_geralNaAtivacao = false;
}

// The base class may refuse to close; in that case the contents stay open and the editor goes on
// working with them.
bool TF_OrdemVendaExportacaoDetalheInvoice::FormClose()
{
    if (!TF_DetailGrid5::FormClose())
        return false;
    Q_PedidosGerados->close();
    for (const auto &[pagina, conteudo] : m_conteudos)
        conteudo->fechaInvoice();
    return true;
}

// Shared first step of the new, save and exit buttons. The pending handler can be sai, which may
// still write a description to the row, and that has to happen before the row is saved or left.
void TF_OrdemVendaExportacaoDetalheInvoice::saiDoControle()
{
    // A pending exit handler runs before the action.
    ExecutaOnExit();
}

void TF_OrdemVendaExportacaoDetalheInvoice::B_NovoClick()
{
    saiDoControle();
    TF_DetailGrid5::B_NovoClick();
}

void TF_OrdemVendaExportacaoDetalheInvoice::B_GravaClick()
{
    saiDoControle();
    TF_DetailGrid5::B_GravaClick();
}

// The state is tested after the pending exit handler, because that handler may itself put the row
// into edit. With the integration in use nothing is saved here and the base class decides about
// open changes.
void TF_OrdemVendaExportacaoDetalheInvoice::B_SairClick()
{
    saiDoControle();
    // Without the integration the editor's changes are saved without asking.
    if (Parametro_OSGT == 0 && editandoOuInserindo())
        Grava();
    TF_DetailGrid5::B_SairClick();
}

// Closes first so that the new id takes effect; each visit to the tab therefore reads the
// shipments again.
void TF_OrdemVendaExportacaoDetalheInvoice::abreEnvios()
{
    Q_InvoiceEnvioBanco->close();
    Q_InvoiceEnvioBanco->paramByName(QStringLiteral("Id_Invoice")).setValue(campo("ID_INVOICE").value());
    Q_InvoiceEnvioBanco->open();
}

// Starts a new shipment line. The invoice has to be in the database beforehand, because the line
// is written on its own as soon as it is posted.
void TF_OrdemVendaExportacaoDetalheInvoice::b_adicionaClick()
{
    // A shipment needs the stored invoice.
    if (MainTable->state() == db::DataSetState::Edit) {
        // Saves the pending changes and returns to edit, so the person can go on changing the
        // invoice after adding the shipment.
        Grava();
        Altera();
    } else if (MainTable->state() == db::DataSetState::Insert) {
        ui::showWarning(QStringLiteral("Grave a invoice antes de incluir um envio de documentos."));
        throw rtl::SilentAbort();
    }
    // The append needs an open dataset, which may not be there yet if the tab change has not
    // opened it. The append itself then runs onNewRecord, which sets the key and the invoice.
    if (!Q_InvoiceEnvioBanco->active())
        abreEnvios();
    grdEnvioBanco->setFocus();
    Q_InvoiceEnvioBanco->append();
}

void TF_OrdemVendaExportacaoDetalheInvoice::b_excluiClick()
{
    // With nothing open or no row there is nothing to delete, so the question is not asked.
    if (!Q_InvoiceEnvioBanco->active() || Q_InvoiceEnvioBanco->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
        return;
    Q_InvoiceEnvioBanco->deleteRecord(); // written at once
}

// Loads a tab's data when it is selected. Shipments are read again on each visit, but the
// generated orders only once per opening, since the query stays active until FormShow or FormClose
// closes it.
void TF_OrdemVendaExportacaoDetalheInvoice::PageControl1Change()
{
    QWidget *aba = PageControl1->currentWidget();
    if (!MainTable || !MainTable->active())
        return;
    if (aba == TS_EnvioDocumentos)
        abreEnvios();
    else if (aba == tbPedidosGerados && !Q_PedidosGerados->active()) {
        Q_PedidosGerados->paramByName(QStringLiteral("ID_INVOICE")).setValue(campo("ID_INVOICE").value());
        Q_PedidosGerados->open();
    }
    // Runs after the queries above, for the built-in tabs as well; a page with several contents
    // notifies each of them, and a page with none is simply passed over.
    for (const auto &[pagina, conteudo] : m_conteudos)
        if (pagina == aba)
            conteudo->abaAtivada();
}

} // namespace kolva::exportorders
