/*
 * Drives the detail editor of one export sales order: the constructor builds the screen and wires
 * its queries and tab helpers, and FormShow then loads an order into it. The order is the current
 * record of MainTable, and the helpers reach it through callbacks, so they see its values at the
 * moment of use. Company parameters and the order's category and type decide which tabs are
 * visible, and the tabs with costly reads load on their first visit. FormShow needs a fixed order:
 * the parent company, the parameters, the integration queue, then the visibility rules built on
 * them. Saving and the OSGT button also add rows to the integration queue, which are written
 * separately from the order.
 */
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"

#include "exportorders/editor/AbaRtc.h"
#include "exportorders/impressao/TF_OrdemVendaImpressao.h"

#include "core/Kolva.h"
#include "exportorders/finance/AbaFinanceiro.h"
#include "exportorders/finance/AbaOrdensPagamento.h"
#include "exportorders/documents/AbaDocumentos.h"
#include "exportorders/documents/AnexosOrdem.h"
#include "exportorders/items/EtiquetasOrdem.h"
#include "exportorders/editor/FilaOsgt.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/invoices/InvoicesOrdem.h"
#include "platform/rtl/PrivateFolder.h"
#include "framework/Controles.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbYearEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LevelGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// A null dataset counts as not being edited, so callers may pass MainTable before an order is
// attached.
bool emEdicao(const db::DataSet *d)
{
    return d && (d->state() == db::DataSetState::Edit || d->state() == db::DataSetState::Insert);
}

// The close comes first so that the statement runs again with the parameters as they stand now,
// rather than keeping the rows already loaded.
void reabre(db::Query *q)
{
    q->close();
    q->open();
}

// Text other than the three known states is shown in black. That includes the empty string
// integracaoAberta passes when the queue has no row, which simply blanks the label.
void pintaStatus(QLabel *rotulo, const QString &texto)
{
    const char *cor = texto == QLatin1String("PENDENTE")    ? "navy"
                      : texto == QLatin1String("REALIZADA") ? "green"
                      : texto == QLatin1String("ERRO")      ? "red"
                                                            : "black";
    rotulo->setText(texto);
    rotulo->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(QLatin1String(cor)));
}

} // namespace

TF_OrdemVendaExportacaoDetalhe::TF_OrdemVendaExportacaoDetalhe(ContextoOrdemVenda &contexto, QWidget *parent)
    : TF_DetailGrid5(parent), m_contexto(contexto)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Ordem Venda de Exportação"));

    // The editor's datasets live in the workspace context, by name.
    auto query = [this](const char *nome) {
        db::Query *q = &m_contexto.query(QLatin1String(nome));
        // The context hands out the query by reference, so the form keeps only a pointer. This
        // list records which queries the form has touched, and the destructor uses it to detach
        // its handlers from them.
        m_queries.push_back(q);
        return q;
    };
    Q_ParametroExportacao = query("Q_ParametroExportacao");
    // One row per company. The COALESCE columns turn a missing setting into 0, so it reads as
    // switched off. The three masks at the end of their CASE are either an empty string or the
    // stored mask with ';0' appended: a stored 99/99 comes back as 99/99;0.
    Q_ParametroExportacao->sql()
        << QStringLiteral("/*PROG# 7313*/ SELECT P.CODIGO_EMPRESA, P.UTILIZA_VALOR_BASE_FOB, P.UTILIZA_ESPECIFICACAO_PRODUTO,")
        << QStringLiteral("  P.MASCARA_CERTIFICADO_SANITARIO, P.MASCARA_NUMERO_CONTAINER, P.MASCARA_NUMERO_INVOICE,")
        << QStringLiteral("  P.PERMITE_ALTERAR_VLR_CONTAINER, P.DISTRIBUI_PRODUCAO_ENCOMENDADA, P.TIPO_TRANSFERENCIA,")
        << QStringLiteral("  P.NUMERACAO_AUTOMATICA_PROFORMA, P.PREFIXO_NUMERACAO_PROFORMA, P.ULTIMO_NUMERO_PROFORMA,")
        << QStringLiteral("  P.NUMERACAO_AUTOMATICA_INVOICE, P.ULTIMO_NUMERO_INVOICE, P.SUFIXO_NUMERACAO_INVOICE,")
        << QStringLiteral("  P.UTILIZA_PROFORMA, P.UTILIZA_INTEGRACAO_OSGT,")
        << QStringLiteral("  COALESCE(P.PERMITE_VINC_CONTRATO_INVOICE, 0) AS PERMITE_VINC_CONTRATO_INVOICE,")
        << QStringLiteral("  COALESCE(P.PERMITE_LIQ_CONTRATO_INVOICE, 0) AS PERMITE_LIQ_CONTRATO_INVOICE,")
        << QStringLiteral("  CASE WHEN P.MASCARA_CONTRATO_CAMBIO IS NULL THEN '' ELSE P.MASCARA_CONTRATO_CAMBIO || ';0' END "
                          "AS MASCARA_CONTRATO_CAMBIO,")
        << QStringLiteral("  CASE WHEN P.MASCARA_NUMERO_RE IS NULL THEN '' ELSE P.MASCARA_NUMERO_RE || ';0' END "
                          "AS MASCARA_NUMERO_RE,")
        << QStringLiteral("  CASE WHEN P.MASCARA_NUMERO_SD IS NULL THEN '' ELSE P.MASCARA_NUMERO_SD || ';0' END "
                          "AS MASCARA_NUMERO_SD,")
        << QStringLiteral("  P.OSGT_PERMITE_EDITAR_INVOICE, P.OSGT_PERMITE_EDITAR_CONTAINER, P.OSGT_PERMITE_EDITAR_CONTRATO,")
        << QStringLiteral("  COALESCE(P.ATIVA_VENDA_FINS_EXPORTACAO, 0) AS ATIVA_VENDA_FINS_EXPORTACAO,")
        << QStringLiteral("  P.INFORMAR_ORDEM_COMPRA, COALESCE(P.ATIVA_CALCULO_FRETE_MARITIMO, 0) AS ATIVA_CALCULO_FRETE_MARITIMO,")
        << QStringLiteral("  P.UTILIZA_ARQUIVO_RTC, P.ATIVA_CONTROLE_FINANCEIRO_OP")
        << QStringLiteral("FROM KOLVA_VEN.PARAMETRO_EXPORTACAO P WHERE P.CODIGO_EMPRESA = :codigo_empresa");
    // Numbering settings of the parent company. buscaParametrosExp opens this query only when the
    // order belongs to a different company, so it can be closed while an order is being edited.
    Q_ParametroMatriz = query("Q_ParametroMatriz");
    Q_ParametroMatriz->sql()
        << QStringLiteral("SELECT MASCARA_NUMERO_INVOICE, PREFIXO_NUMERACAO_PROFORMA, ULTIMO_NUMERO_PROFORMA,")
        << QStringLiteral("  ULTIMO_NUMERO_INVOICE, SUFIXO_NUMERACAO_INVOICE FROM KOLVA_VEN.PARAMETRO_EXPORTACAO")
        << QStringLiteral("WHERE CODIGO_EMPRESA = :codigo_empresa_matriz");
    Q_Integracao_OSGT = query("Q_Integracao_OSGT");
    m_updFila = std::make_unique<db::UpdateSql>();
    preparaFilaOsgt(*Q_Integracao_OSGT, *m_updFila);
    // Runs after each open, so whoever reopens the queue gets both status labels refreshed without
    // a call of its own.
    Q_Integracao_OSGT->afterOpen = [this](db::DataSet &) { integracaoAberta(); };
    // Fires inside the append in appendFila, before the transaction type is set. When filling the
    // row fails, the row is cancelled and SilentAbort leaves appendFila at once, so the assignment
    // of TIPO and the post that follow never touch a cancelled row.
    Q_Integracao_OSGT->afterInsert = [this](db::DataSet &) {
        try {
            preencheLinhaFila(*Q_Integracao_OSGT, sessao(), campo("ID_ORDEM_VENDA").value(),
                              campo("CODIGO_EMPRESA").value());
        } catch (const std::exception &e) {
            // The row is abandoned; the order is not affected.
            ui::showError(QString::fromUtf8(e.what()));
            Q_Integracao_OSGT->cancel();
            throw rtl::SilentAbort();
        }
    };
    Q_Integracao_OSGT->afterPost = [this](db::DataSet &) { integracaoGravada(); };
    DS_Integracao_OSGT = new db::DataSource(Q_Integracao_OSGT, this);
    DS_Integracao_OSGT->setObjectName(QStringLiteral("DS_Integracao_OSGT"));
    Q_TipoExportacao = query("Q_TipoExportacao");
    Q_TipoExportacao->sql() << QStringLiteral(
        "SELECT COD_TP_EXPORTACAO, DESC_TP_EXPORTACAO FROM KOLVA_VEN.V_TIPO_EXPORTACAO_OSGT ORDER BY COD_TP_EXPORTACAO");
    Q_Produto = query("Q_Produto");
    preparaItensOrdem(*Q_Produto);
    Q_OrdemLinhaOP = query("Q_OrdemLinhaOP");
    m_updLinhaOP = std::make_unique<db::UpdateSql>();
    preparaLinhasProducao(*Q_OrdemLinhaOP, *m_updLinhaOP);
    Q_EtqOv = query("Q_EtqOv");
    m_updEtqOv = std::make_unique<db::UpdateSql>();
    preparaEtiquetasOrdem(*Q_EtqOv, *m_updEtqOv);
    Q_Invoice = query("Q_Invoice");
    Q_Container = query("Q_Container"); // its statement and steps: criaContainers

    // ---- screen
    B_Imprimir = ui::makeSpeedButton(this, QStringLiteral("B_Imprimir"), QStringLiteral("&Imprimir"),
                                     QStringLiteral("Imprimir Ordem de Venda"));
    addToolButton(B_Imprimir);
    connect(B_Imprimir, &QToolButton::clicked, this, [this] { ui::guard([this] { B_ImprimirClick(); }); });
    B_Integrar_OSGT = ui::makeSpeedButton(this, QStringLiteral("B_Integrar_OSGT"), QStringLiteral("Integrar OSGT"),
                                          QStringLiteral("Envia a ordem para a integração OSGT"));
    addToolButton(B_Integrar_OSGT);
    connect(B_Integrar_OSGT, &QToolButton::clicked, this, [this] { ui::guard([this] { B_Integrar_OSGTClick(); }); });

    db::DataSource *ds = m_contexto.DS_MainTable;
    auto *raiz = new QVBoxLayout(clientArea());
    auto *cabecalho = new QGridLayout();
    raiz->addLayout(cabecalho);
    // Makes an edit bound to a field of the order, so typing changes the order's dataset directly.
    // The name given here is the object name, by which findChild can locate the control.
    auto edit = [&](const char *nome, const char *campoOrdem, bool somenteLeitura = false) {
        auto *e = new ui::DbEdit(clientArea());
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, ds, QLatin1String(campoOrdem));
        e->setReadOnly(somenteLeitura);
        return e;
    };
    lblEmpresa = new QLabel(clientArea());
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    edtOrdemVenda = edit("edtOrdemVenda", "ID_ORDEM_VENDA", true);
    edtDescricao = edit("edtDescricao", "DESCRICAO");
    edtUsuarioDigitacao = edit("edtUsuarioDigitacao", "USUARIO_CRIACAO", true);
    cabecalho->addWidget(new QLabel(QStringLiteral("Empresa"), clientArea()), 0, 0);
    cabecalho->addWidget(lblEmpresa, 0, 1, 1, 3);
    cabecalho->addWidget(new QLabel(QStringLiteral("Ordem Venda"), clientArea()), 1, 0);
    cabecalho->addWidget(edtOrdemVenda, 1, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Usuário Digitação"), clientArea()), 1, 2);
    cabecalho->addWidget(edtUsuarioDigitacao, 1, 3);
    cabecalho->addWidget(new QLabel(QStringLiteral("Descrição"), clientArea()), 2, 0);
    cabecalho->addWidget(edtDescricao, 2, 1, 1, 3);

    rgCategoria = new ui::DbRadioGroup(QStringLiteral("Categoria"), clientArea());
    rgCategoria->setObjectName(QStringLiteral("rgCategoria"));
    // Captions and stored values are matched by position: the first button stores C and the second
    // S. The tab rules compare the CATEGORIA field with exactly these letters.
    rgCategoria->setItems({QStringLiteral("Com Contrato"), QStringLiteral("Sem Contrato")});
    rgCategoria->setValues({QStringLiteral("C"), QStringLiteral("S")});
    ui::bindField(rgCategoria, ds, QStringLiteral("CATEGORIA"));
    pnlTipo = new QWidget(clientArea());
    pnlTipo->setObjectName(QStringLiteral("pnlTipo"));
    rdgTipo = new ui::DbRadioGroup(QStringLiteral("Tipo"), pnlTipo);
    rdgTipo->setObjectName(QStringLiteral("rdgTipo"));
    rdgTipo->setItems({QStringLiteral("Exportação Direta"), QStringLiteral("Exportação Indireta (Estoque)"),
                       QStringLiteral("Exportação Indireta (Compra)"), QStringLiteral("Venda Fins Exportação")});
    // These values run parallel to the captions above. The position matters as well as the value,
    // because ConfiguraAbasCategoria passes the button's index to the tab rules: the third button
    // stores IC and is reported as 2. Inserting or moving an entry therefore changes which tabs
    // appear.
    rdgTipo->setValues({QStringLiteral("ED"), QStringLiteral("IE"), QStringLiteral("IC"), QStringLiteral("FE")});
    rdgTipo->setColumns(2); // two lines, as tall as the header's edits
    ui::bindField(rdgTipo, ds, QStringLiteral("TIPO"));
    (new QHBoxLayout(pnlTipo))->addWidget(rdgTipo);
    pnlTipo->layout()->setContentsMargins(0, 0, 0, 0);
    // The loop bounds here and below must equal the number of entries in each group. The clicked
    // signal comes from the user's action and not from a value loaded through the data binding,
    // which is why FormShow and B_NovoClick call the same handlers themselves.
    for (int i = 0; i < 2; ++i)
        connect(rgCategoria->button(i), &QRadioButton::clicked, this,
                [this] { ui::guard([this] { categoriaClick(); ConfiguraAbasCategoria(); }); });
    for (int i = 0; i < 4; ++i)
        connect(rdgTipo->button(i), &QRadioButton::clicked, this,
                [this] { ui::guard([this] { tipoClick(); ConfiguraAbasCategoria(); }); });
    cabecalho->addWidget(rgCategoria, 0, 4, 3, 1);
    cabecalho->addWidget(pnlTipo, 0, 5, 3, 1);

    lblIntegracao = new QLabel(clientArea());
    lblIntegracao->setObjectName(QStringLiteral("lblIntegracao"));
    lblOperacao = new QLabel(clientArea());
    lblOperacao->setObjectName(QStringLiteral("lblOperacao"));
    lblTipoExportacao = new QLabel(QStringLiteral("Tipo Exportação"), clientArea());
    lblTipoExportacao->setObjectName(QStringLiteral("lblTipoExportacao"));
    dbTipoExportacao = new ui::DbLookupComboBox(clientArea());
    dbTipoExportacao->setObjectName(QStringLiteral("dbTipoExportacao"));
    ui::bindField(dbTipoExportacao, ds, QStringLiteral("TIPO_EXPORTACAO_OSGT"));
    lblTituloIntegracao = new QLabel(QStringLiteral("Integração"), clientArea());
    lblTituloIntegracao->setObjectName(QStringLiteral("lblTituloIntegracao"));
    lblTituloOperacao = new QLabel(QStringLiteral("Operação"), clientArea());
    lblTituloOperacao->setObjectName(QStringLiteral("lblTituloOperacao"));
    // The OSGT block on a line of its own under the header: beside the
    // category and the type it made the editor wider than the window.
    auto *osgt = new QHBoxLayout();
    osgt->setContentsMargins(0, 0, 0, 0);
    for (auto [titulo, valor] : {std::pair<QWidget *, QWidget *>{lblTituloIntegracao, lblIntegracao},
                                 {lblTituloOperacao, lblOperacao}, {lblTipoExportacao, dbTipoExportacao}}) {
        osgt->addWidget(titulo);
        osgt->addWidget(valor);
        osgt->addSpacing(16);
    }
    // Both labels start empty. Reserving the width of a long status word plus 8 pixels keeps the
    // controls to their right from moving when a status arrives.
    lblIntegracao->setMinimumWidth(lblIntegracao->fontMetrics().horizontalAdvance(QStringLiteral("REALIZADA")) + 8);
    lblOperacao->setMinimumWidth(lblOperacao->fontMetrics().horizontalAdvance(QStringLiteral("ATUALIZAÇÃO")) + 8);
    dbTipoExportacao->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    osgt->addStretch(1);
    cabecalho->addLayout(osgt, 3, 0, 1, 6);

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);
    // Pages appear in the order of these calls. The rest of the code finds a page through indexOf
    // on its widget, so the pages can be reordered here without touching any stored index.
    auto aba = [this](const char *nome, const char *titulo) { return ui::makeTabPage(PageControl1, nome, titulo); };
    TabDados = aba("TabDados", "Venda");
    TabProdutos = aba("TabProdutos", "Produtos");
    tbContraMarca = aba("tbContraMarca", "Contra Marca");
    TabLinhaProducao = aba("TabLinhaProducao", "Produção");
    tabOrdemCompra = aba("tabOrdemCompra", "Ordem Compra");
    TabInvoices = aba("TabInvoices", "Invoices");
    TabFinanceiro = aba("TabFinanceiro", "Financeiro");
    TabDocumento = aba("TabDocumento", "Documentos");
    TabDocsAnexos = aba("TabDocsAnexos", "Documentos Anexos");
    tabOrdensPagamento = aba("tabOrdensPagamento", "Ordens Pagamento");
    TabSheetrtc = aba("TabSheetrtc", "RTC");

    // "Venda": the coded fields with their searches and checks, and the plain fields.
    abaVenda = new AbaVenda(TabDados, *m_contexto.MainTable, ds, [this]() -> db::Session & { return sessao(); });
    abaVenda->permiteAlterarProforma = [this] { return permiteAlterarProforma(); };
    // Nothing is read here. Forgetting that the product tab was opened makes its next visit run
    // abreProdutos again.
    abaVenda->recarregaProdutos = [this] { m_abasAbertas.remove(TabProdutos); };
    // The invoice grid's sale-currency column is captioned "Valor " + the symbol.
    abaVenda->moedaChecada = [this] {
        // The sales tab is wired up before the invoice tab is created, so the currency check has
        // to tolerate a missing invoice tab.
        if (abaInvoices)
            abaInvoices->defineMoedas(campo("CIFRA_MOEDA").asString(), campo("CIFRA_MOEDA_NACIONAL").asString());
    };
    abaVenda->contraMarcaVisivel = [this](bool visivel) {
        PageControl1->setTabVisible(PageControl1->indexOf(tbContraMarca), visivel);
    };
    // A deletion passes true and writes nothing; for other commits the sales tab stores the
    // proforma's companies.
    OnCommit = [this](bool exclusao) {
        if (!exclusao)
            abaVenda->gravaEmpresasProforma();
    };
    // These edits belong to the sales tab. The pointers are kept so that focaControle can reach
    // them by purpose and buscaParametrosExp can lock the proforma.
    edtImportador = abaVenda->edit(Pesquisa::Importador);
    edtCodigoPais = abaVenda->edit(Pesquisa::Pais);
    edtDestinoAbate = abaVenda->edit(Pesquisa::MercadoDestino);
    edtIncoterms = abaVenda->edit(Pesquisa::Incoterms);
    edtFormaPagamento = abaVenda->edit(Pesquisa::FormaPagamento);
    edtComprador = abaVenda->edit(Pesquisa::Comprador);
    edtProforma = abaVenda->edit(Pesquisa::Proforma);
    // Places the edit on a page of the sales tab under a caption and returns it, so that a caller
    // such as the one for edtContrato can keep the pointer.
    auto linha = [&](QWidget *pagina, const char *rotulo, ui::DbEdit *e) {
        abaVenda->adiciona(pagina, QString::fromUtf8(rotulo), e);
        return e;
    };
    linha(abaVenda->pnlTopoDireita, "No. Referência Frigorífico",
          edit("edtReferenciaFrigorifico", "NUMERO_REFERENCIA_FRIGORIFICO"));
    linha(abaVenda->pnlTopoDireita, "No. Referência Cliente", edit("edtReferenciaCliente", "NUMERO_REFERENCIA_CLIENTE"));
    edtContrato = linha(abaVenda->TabDadosBancarios, "Contrato Câmbio Preferencial",
                        edit("edtContrato", "NUMERO_CONTRATO_PREFERENCIA"));
    abaVenda->semanas = m_contexto.cdsSemanas;

    // The item editor receives functions instead of values because the parameters are not read
    // until the form is shown, and both they and the order change while the form lives.
    ContextoItem contextoItem;
    contextoItem.baseFob = [this] { return parametroExportacao("UTILIZA_VALOR_BASE_FOB") == 1; };
    contextoItem.usaEspecificacao = [this] { return parametroExportacao("UTILIZA_ESPECIFICACAO_PRODUTO") == 1; };
    // Both a null and a zero ID_PROFORMA mean that no proforma is linked, so only a non-zero id
    // counts.
    contextoItem.vinculadaProforma = [this] {
        return !campo("ID_PROFORMA").isNull() && campo("ID_PROFORMA").asFloat() != 0;
    };
    contextoItem.idOrdem = [this] { return campo("ID_ORDEM_VENDA").value(); };
    abaProdutos = new AbaProdutos(
        TabProdutos, ds, *Q_Produto, contextoItem,
        [this] {
            // Used when an item needs its order in the database first. The save comes before the
            // order is taken up again for editing; the other tabs receive the same pair of calls
            // for the same purpose.
            Grava();
            Altera();
        },
        [this] { return editandoOuInserindo(); },
        [this] { return MainTable && MainTable->state() == db::DataSetState::Insert; });
    grdProdutos = abaProdutos->grdProdutos;
    criaAcoes();
    abaProducao = new AbaProducao(TabLinhaProducao, *Q_OrdemLinhaOP, *Q_EtqOv,
                                  [this]() -> db::Session & { return sessao(); },
                                  [this] { return campo("ID_ORDEM_VENDA").value(); });
    // The production tab changes an item through the product tab's own handler, so both routes go
    // through the same steps. The lambda looks up abaProdutos when called, and that tab is already
    // built by then.
    abaProducao->alteraItem = [this] { abaProdutos->SpeedButton8Click(); };
    grdLinhaProducao = abaProducao->grdLinhaProducao;
    abaOrdemCompra = new AbaOrdemCompra(
        tabOrdemCompra, {[this]() -> db::Session & { return sessao(); }, [this] { return campo("ID_ORDEM_VENDA").value(); },
                         [this] { return campo("CODIGO_EMPRESA").value(); },
                         [this] { return parametroExportacao("INFORMAR_ORDEM_COMPRA") == 1; },
                         [this] { return editandoOuInserindo(); },
                         [this] {
                             Grava();
                             Altera();
                         },
                         this});
    abaRtc = new AbaRtc(TabSheetrtc, ds);
    textosDaOrdem = new TextosDaOrdem(abaVenda->TabDadosBancarios, abaVenda->TabExigencias, *m_contexto.MainTable, ds,
                                      [this]() -> db::Session & { return sessao(); });
    criaInvoices();
    criaContainers();
    abaDocumentos = new AbaDocumentos(
        TabDocumento, [this] { return campo("ID_ORDEM_VENDA").value(); }, [this] { return campo("CODIGO_EMPRESA").value(); });
    anexos = new AnexosOrdem(TabProdutos, TabDocsAnexos,
                             {[this] { return campo("ID_ORDEM_VENDA").value(); }, [this] { return editandoOuInserindo(); },
                              [this] {
                                  Grava();
                                  Altera();
                              },
                              this});
    // The order's shipping close, above the invoices.
    abaVenda->grava = [this] {
        Grava();
        Altera();
    };
    // Position 0 puts the button above whatever the page already holds. The button is created only
    // if the page has a box layout; with any other layout, or none, the cast yields null and the
    // block is skipped.
    if (auto *caixa = qobject_cast<QBoxLayout *>(TabInvoices->layout()))
        caixa->insertWidget(0, abaVenda->criaBotaoEncerramento(TabInvoices), 0, Qt::AlignLeft);

    // The financial tab asks for the invoice total through valorInvoices, so its figures do not
    // depend on the invoice tab having been visited.
    abaFinanceiro = new AbaFinanceiro(TabFinanceiro, m_contexto, this, [this] { return valorInvoices(); });
    // Must follow the financial tab, because it shares that tab's summary query and dereferences
    // it right here.
    abaOrdensPagamento = new AbaOrdensPagamento(tabOrdensPagamento, m_contexto, *abaFinanceiro->Q_ResumoFinanceiro);

    // What each tab reads the first time it is shown after the order opens.
    m_aberturas = {
        {TabProdutos, [this] { abreProdutos(); }},
        {TabLinhaProducao,
         [this] {
             // Production lines and labels belong to the same order and are loaded as a pair. Each
             // query is closed before its key changes, so the open fetches rows for the current
             // order.
             for (db::Query *q : {Q_OrdemLinhaOP, Q_EtqOv}) {
                 q->close();
                 q->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(campo("ID_ORDEM_VENDA").value());
                 q->open();
             }
         }},
        {TabInvoices, [this] { abreInvoices(); }},
        {TabFinanceiro, [this] { abaFinanceiro->abre(); }},
        {TabDocumento, [this] { abaDocumentos->abre(); }},
        {TabDocsAnexos, [this] { anexos->abreDocumentos(); }},
    };
    // The flag is set while the code itself changes the page. Without this test those switches
    // would load tabs at the wrong moment, such as in FormShow before the parameters have been
    // read.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!m_mudandoAba)
            ui::guard([this] { PageControl1Change(); });
    });
    FirstTabField = edtDescricao;
    // Wide enough for the parties' names and the items' columns on an
    // office screen of 1366 x 768 without being maximised.
    resize(1340, 700);
}

TF_OrdemVendaExportacaoDetalhe::~TF_OrdemVendaExportacaoDetalhe()
{
    // The queries live in the context and can outlast this form, while their handlers capture
    // this. The handlers are cleared before the close so that neither the close nor a later use of
    // a query calls into a destroyed form. A handler of another kind assigned to one of these
    // queries needs its own line here.
    for (auto &q : m_queries) {
        q->afterOpen = nullptr;
        q->beforeInsert = nullptr;
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
        q->afterPost = nullptr;
        q->beforeEdit = nullptr;
        q->afterEdit = nullptr;
        q->afterScroll = nullptr;
        q->close();
    }
}

db::Session &TF_OrdemVendaExportacaoDetalhe::sessao() const
{
    // Fetched at each call rather than stored, which is also why the tabs receive a function
    // returning the session instead of the session itself.
    return core::sessaoDataBase();
}

db::Field &TF_OrdemVendaExportacaoDetalhe::campo(const char *nome) const
{
    // Throws when no order is attached, so callers never have to test the returned reference. Code
    // that may run without an order, such as valorInvoices and FormActivate, checks MainTable
    // before getting here.
    if (!MainTable)
        throw db::DbError(QStringLiteral("Nenhuma ordem em edição"));
    return MainTable->fieldByName(QLatin1String(nome));
}

int TF_OrdemVendaExportacaoDetalhe::parametroExportacao(const char *nome) const
{
    // A closed query or a company without a parameter row gives 0, so comparisons with 1 treat the
    // option as switched off.
    if (!Q_ParametroExportacao->active() || Q_ParametroExportacao->isEmpty())
        return 0;
    return int(Q_ParametroExportacao->fieldByName(QLatin1String(nome)).asInteger());
}

void TF_OrdemVendaExportacaoDetalhe::B_ImprimirClick()
{
    // The print reads the order from the database: a pending change is saved first.
    if (editandoOuInserindo()) {
        Grava();
        Altera();
    }
    TF_OrdemVendaImpressao impressao(campo("ID_ORDEM_VENDA").value(), Q_Produto);
    impressao.showModal();
}

bool TF_OrdemVendaExportacaoDetalhe::editandoOuInserindo() const
{
    return emEdicao(MainTable);
}

int TF_OrdemVendaExportacaoDetalhe::carregamentos(QWidget *aba) const
{
    // Gives 0 for a tab that has not been loaded. The count grows with each load made through a
    // tab visit, and opening another order does not reset it.
    return m_carregamentos.value(aba);
}

void TF_OrdemVendaExportacaoDetalhe::reiniciaControlesTela()
{
    // Only the marks are dropped; the tabs' datasets stay as they are until the next visit reads
    // them again for the current order.
    m_abasAbertas.clear();
}

void TF_OrdemVendaExportacaoDetalhe::FormShow()
{
    // The base class goes first, and the rest of this method works on the order through campo,
    // which throws if there is none.
    TF_DetailGrid5::FormShow();
    numeroProformaOld = campo("NUMERO_PROFORMA").asString();
    // Has to be known before buscaParametrosExp, which compares it with the order's company to
    // decide whether the parent's parameters are needed.
    empresaMatriz = core::BuscaEmpresaMatriz(sessao(), campo("CODIGO_EMPRESA").asFloat());
    lblEmpresa->setText(m_contexto.empresa("RAZAO_SOCIAL").toString());

    reiniciaControlesTela();
    // A form shown again may still be on the tab last used. Going back to the first tab would then
    // fire the change handler before the parameters are loaded, so the handler is silenced and
    // TabDadosShow is called explicitly further down.
    m_mudandoAba = true;
    PageControl1->setCurrentWidget(TabDados);
    m_mudandoAba = false;
    buscaParametrosExp();
    // The queue must be open before the OSGT block below, which looks at its row to decide whether
    // the order may still be sent.
    abreFila();
    PageControl1->setTabVisible(PageControl1->indexOf(TabDocumento), false);
    // The release to the producing companies serves companies that distribute
    // the ordered production.
    grdLinhaProducao->setVisible(parametroExportacao("DISTRIBUI_PRODUCAO_ENCOMENDADA") == 1);
    TempKolva = rtl::PrivateFolder::path(); // private to the user and this process

    // Category and type can be chosen only while the order is new; on an existing order they are
    // displayed but locked.
    const bool inserindo = MainTable->state() == db::DataSetState::Insert;
    rgCategoria->setEnabled(inserindo);
    rdgTipo->setEnabled(inserindo);
    // Kept in a member because ConfiguraAbasCategoria reads it, so it must be set before that
    // call. A closed or empty parameter query leaves the control switched off.
    vAtivaControleFinanceiroNaOrdemPagamento =
        Q_ParametroExportacao->active() && !Q_ParametroExportacao->isEmpty()
        && Q_ParametroExportacao->fieldByName(QStringLiteral("ATIVA_CONTROLE_FINANCEIRO_OP")).asInteger() == 1;
    ConfiguraAbasCategoria();
    // A new order takes its brand from the company's trade name.
    if (inserindo)
        campo("MARCA").setValue(m_contexto.empresa("NOME_FANTASIA"));

    // OSGT: the button, the export type and the integration fields only for
    // companies that use the integration.
    const bool usaOsgt = !Q_ParametroExportacao->isEmpty()
                         && Q_ParametroExportacao->fieldByName(QStringLiteral("UTILIZA_INTEGRACAO_OSGT")).asInteger() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{B_Integrar_OSGT, dbTipoExportacao, lblTipoExportacao,
                                                        lblTituloIntegracao, lblIntegracao, lblTituloOperacao,
                                                        lblOperacao})
        w->setVisible(usaOsgt);
    if (usaOsgt) {
        // The list is read and rebuilt each time the form is shown, so changes to the export types
        // appear without restarting the program.
        reabre(Q_TipoExportacao);
        std::vector<ui::DbLookupComboBox::Row> tipos;
        for (Q_TipoExportacao->first(); !Q_TipoExportacao->eof(); Q_TipoExportacao->next())
            tipos.push_back({Q_TipoExportacao->fieldByName(QStringLiteral("COD_TP_EXPORTACAO")).value(),
                             Q_TipoExportacao->fieldByName(QStringLiteral("DESC_TP_EXPORTACAO")).asString()});
        dbTipoExportacao->setRows(tipos);
        dbTipoExportacao->setEnabled(true);
        // Only an empty type is filled in, so a choice already stored with the order is kept.
        if (campo("TIPO_EXPORTACAO_OSGT").asString().isEmpty())
            campo("TIPO_EXPORTACAO_OSGT").setAsString(QStringLiteral("01"));
        if (editandoOuInserindo()) {
            // Queued once: the button serves an order never sent.
            const bool daOrdem = !Q_Integracao_OSGT->isEmpty()
                                 && Q_Integracao_OSGT->fieldByName(QStringLiteral("CHAVE")).asString()
                                        == campo("ID_ORDEM_VENDA").asString();
            // Disabled when the queue row carries this order's own key. With order 120 and a row
            // whose CHAVE is 120 the button is off; with no row, or a row for another key, it
            // stays on. The keys are compared as text.
            B_Integrar_OSGT->setEnabled(!daOrdem);
        }
    }
    if (inserindo) {
        lblIntegracao->clear();
        lblOperacao->clear();
    }
    // Loading the order does not emit the buttons' clicked signal, so the handlers are called here
    // to bring the type panel and the tabs in line with the stored values.
    categoriaClick();
    tipoClick();
    ConfiguraAbasCategoria();
    // The tab "Venda": the country's chain, the locks and the commission.
    abaVenda->mostra();
    // Replaces the number taken at the top of this method with the one the sales tab holds once it
    // has been set up for the order.
    numeroProformaOld = abaVenda->numeroProformaOld;
    abaVenda->TabDadosShow();
    abaOrdemCompra->abre();
    // Documents and payment orders hang on a saved order, so a new one skips them. The financial
    // summary is read only when the company controls finances on payment orders.
    if (!inserindo) {
        abaDocumentos->habilita();
        abaOrdensPagamento->mostra(vAtivaControleFinanceiroNaOrdemPagamento);
        if (vAtivaControleFinanceiroNaOrdemPagamento)
            abaFinanceiro->abreResumo();
    }
    mostraInvoices();
}

void TF_OrdemVendaExportacaoDetalhe::FormActivate()
{
    TF_DetailGrid5::FormActivate();
    // Purchase orders are read at each activation and not just when the form is shown, so the tab
    // follows changes made while another window was in front. The test matters because the tab's
    // callbacks read the order and would throw without one.
    if (MainTable && MainTable->active())
        abaOrdemCompra->abre();
}

bool TF_OrdemVendaExportacaoDetalhe::FormClose()
{
    // The base class may refuse to close. Returning before anything is closed leaves the datasets
    // open, so the user can carry on with the tabs as they were.
    if (!TF_DetailGrid5::FormClose())
        return false;
    Q_Invoice->close();
    Q_Container->close();
    abaDocumentos->fecha();
    anexos->fecha();
    return true;
}

void TF_OrdemVendaExportacaoDetalhe::abreFila()
{
    // The key is the one the list set before opening the editor; a new order has none.
    if (MainTable && MainTable->state() == db::DataSetState::Insert) {
        // Key 0 marks an order that has no queue of its own yet. B_Integrar_OSGTClick tests for
        // this same 0 and replaces it with the real key after the first save, so the two places
        // must agree.
        Q_Integracao_OSGT->paramByName(QStringLiteral("chave")).setAsInteger(0);
        Q_Integracao_OSGT->paramByName(QStringLiteral("codigo_empresa")).setValue(campo("CODIGO_EMPRESA").value());
    }
    reabre(Q_Integracao_OSGT);
}

void TF_OrdemVendaExportacaoDetalhe::integracaoAberta()
{
    // With no row both labels are blanked. With a row, the columns STATUS_INTEGRACAO and
    // TIPO_TRANSACAO already hold the words to show, so no translation is needed.
    const bool vazio = Q_Integracao_OSGT->isEmpty();
    pintaStatus(lblIntegracao,
                vazio ? QString() : Q_Integracao_OSGT->fieldByName(QStringLiteral("STATUS_INTEGRACAO")).asString());
    lblOperacao->setText(vazio ? QString() : Q_Integracao_OSGT->fieldByName(QStringLiteral("TIPO_TRANSACAO")).asString());
}

void TF_OrdemVendaExportacaoDetalhe::integracaoGravada()
{
    // A queue row is written at once, outside any save.
    Q_Integracao_OSGT->applyUpdates();
    Q_Integracao_OSGT->commitUpdates();
    // A row just posted has its codes in STATUS and TIPO, so the words come from the translation
    // functions. The labels therefore show the new row without the queue being read again.
    pintaStatus(lblIntegracao, textoStatusOsgt(Q_Integracao_OSGT->fieldByName(QStringLiteral("STATUS")).asString()));
    lblOperacao->setText(textoOperacaoOsgt(Q_Integracao_OSGT->fieldByName(QStringLiteral("TIPO")).asString()));
}

void TF_OrdemVendaExportacaoDetalhe::appendFila(const char *tipo)
{
    Q_Integracao_OSGT->append();
    Q_Integracao_OSGT->fieldByName(QStringLiteral("TIPO")).setAsString(QLatin1String(tipo));
    Q_Integracao_OSGT->post();
}

bool TF_OrdemVendaExportacaoDetalhe::SemAtualizacaoPendente(const QVariant &idOrdemVenda)
{
    return semAtualizacaoPendente(sessao(), idOrdemVenda);
}

void TF_OrdemVendaExportacaoDetalhe::buscaParametrosExp()
{
    // ConfiguraAbasCategoria ends by calling this method, so the parameters are read again and the
    // proforma lock is worked out afresh after each change of category or type.
    if (!MainTable || !MainTable->active())
        return;
    Q_ParametroExportacao->close();
    Q_ParametroExportacao->paramByName(QStringLiteral("codigo_empresa")).setValue(campo("CODIGO_EMPRESA").value());
    Q_ParametroExportacao->open();
    auto parametro = [this](const char *nome) {
        return Q_ParametroExportacao->isEmpty() ? 0
                                                : Q_ParametroExportacao->fieldByName(QLatin1String(nome)).asInteger();
    };
    // Only C counts as having a contract here, so an empty category leads to the branch that locks
    // the proforma.
    const bool comContrato = campo("CATEGORIA").asString() == QLatin1String("C");
    // The proforma needs both the company's option and a contract. With UTILIZA_PROFORMA at 1 and
    // category S, the field and its search button are locked and the number is no longer required.
    if (parametro("UTILIZA_PROFORMA") != 1 || !comContrato) {
        edtProforma->setReadOnly(true);
        abaVenda->botao(Pesquisa::Proforma)->setEnabled(false);
        obrigaInformarProforma_ = false;
        abaProducao->liberadoSomenteLeitura(false);
        // Switching a new order from C to S would otherwise leave a proforma that can no longer be
        // seen as editable. Number, id and importer are cleared as a set so that no partial link
        // remains, and only while the order accepts changes.
        if (editandoOuInserindo() && !campo("NUMERO_PROFORMA").isNull()) {
            campo("NUMERO_PROFORMA").clear();
            campo("ID_PROFORMA").clear();
            campo("IMPORTADOR_PROFORMA").clear();
        }
    } else {
        edtProforma->setReadOnly(false);
        abaVenda->botao(Pesquisa::Proforma)->setEnabled(true);
        obrigaInformarProforma_ = true;
        // The proforma releases the production when the company distributes it.
        abaProducao->liberadoSomenteLeitura(parametro("DISTRIBUI_PRODUCAO_ENCOMENDADA") == 1);
    }
    // For company 3 with parent 1, the parent's row is opened with key 1. When the order already
    // belongs to the parent, the first query holds those settings and this one is left alone.
    if (campo("CODIGO_EMPRESA").asInteger() != empresaMatriz) {
        Q_ParametroMatriz->close();
        Q_ParametroMatriz->paramByName(QStringLiteral("codigo_empresa_matriz")).setAsInteger(empresaMatriz);
        Q_ParametroMatriz->open();
    }
    // This is where the RTC tab's visibility is set; ConfiguraAbasCategoria reads it back as an
    // input to its rules. The parameters therefore have to be loaded once before the first call of
    // that method.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetrtc), parametro("UTILIZA_ARQUIVO_RTC") == 1);
}

void TF_OrdemVendaExportacaoDetalhe::aplicaVisibilidade(const AbasVisiveis &abas)
{
    // The sales, product and RTC tabs are absent from this table, so their visibility is not
    // changed here. A new field in AbasVisiveis has an effect only once it is paired with its page
    // in this list.
    const std::pair<QWidget *, bool> todas[] = {
        {TabInvoices, abas.invoices},       {TabDocumento, abas.documentos},
        {TabDocsAnexos, abas.documentosAnexos}, {tabOrdensPagamento, abas.ordensPagamento},
        {TabFinanceiro, abas.financeiro},   {TabLinhaProducao, abas.producao},
        {tabOrdemCompra, abas.ordemCompra}, {tbContraMarca, abas.contraMarca},
    };
    for (const auto &[aba, visivel] : todas)
        PageControl1->setTabVisible(PageControl1->indexOf(aba), visivel);
}

void TF_OrdemVendaExportacaoDetalhe::ConfiguraAbasCategoria()
{
    if (!MainTable || !MainTable->active())
        return;
    // The screen's state is gathered into a plain structure, abasVisiveis makes the decision from
    // it, and aplicaVisibilidade carries it out. The rules themselves thus stay free of widgets
    // and datasets.
    EstadoAbas e;
    // Only S counts as having no contract, so an empty category is treated as having one.
    e.comContrato = campo("CATEGORIA").asString() != QLatin1String("S");
    // A group with nothing chosen reports a negative index, which is raised to 0 and so handled as
    // the first type, direct export.
    e.tipo = std::max(0, rdgTipo->itemIndex());
    e.informarOrdemCompra = !Q_ParametroExportacao->isEmpty()
                            && Q_ParametroExportacao->fieldByName(QStringLiteral("INFORMAR_ORDEM_COMPRA")).asInteger() == 1;
    e.controleFinanceiroOP = vAtivaControleFinanceiroNaOrdemPagamento;
    e.exigeContraMarca = campo("EXIGE_CONTROLE_CONTRA_MARCA").asInteger() == 1;
    e.utilizaRtc = PageControl1->isTabVisible(PageControl1->indexOf(TabSheetrtc));
    // The current visibility of the production and purchase order tabs is an input to the rules.
    // Both must be read before aplicaVisibilidade, which may change them.
    e.producaoAntes = PageControl1->isTabVisible(PageControl1->indexOf(TabLinhaProducao));
    e.ordemCompraAntes = PageControl1->isTabVisible(PageControl1->indexOf(tabOrdemCompra));
    aplicaVisibilidade(abasVisiveis(e));
    buscaParametrosExp();
}

void TF_OrdemVendaExportacaoDetalhe::categoriaClick()
{
    const bool comContrato = campo("CATEGORIA").asString() != QLatin1String("S");
    // The type matters only with a contract and can be chosen only on a new order. Disabling the
    // panel also disables the radio group inside it, whatever the group's own setting, so both
    // FormShow's lock and this one must allow a choice.
    pnlTipo->setEnabled(comContrato && MainTable->state() == db::DataSetState::Insert);
    pnlTipo->setVisible(comContrato);
}

void TF_OrdemVendaExportacaoDetalhe::tipoClick()
{
    // The tabs follow in ConfiguraAbasCategoria; only with a contract does the kind count.
}

void TF_OrdemVendaExportacaoDetalhe::abreProdutos()
{
    Q_Produto->close();
    Q_Produto->paramByName(QStringLiteral("id_ordem_venda")).setValue(campo("ID_ORDEM_VENDA").value());
    Q_Produto->open();
    anexos->abreImagens();
    // The mark is set here as well as in abreUmaVez, so a direct call of this method also counts
    // as opened and a later visit to the tab does not read the items again.
    m_abasAbertas.insert(TabProdutos);
}

void TF_OrdemVendaExportacaoDetalhe::abreUmaVez(QWidget *aba)
{
    const auto abertura = m_aberturas.constFind(aba);
    // A tab with no entry in m_aberturas loads nothing here; the sales and RTC tabs are examples.
    // A tab already marked is left alone, so edits in its grids survive switching back and forth
    // until reiniciaControlesTela or recarregaProdutos removes the mark.
    if (abertura == m_aberturas.cend() || m_abasAbertas.contains(aba))
        return;
    abertura.value()();
    m_abasAbertas.insert(aba); // only once it read without failing
    ++m_carregamentos[aba];
}

void TF_OrdemVendaExportacaoDetalhe::PageControl1Change()
{
    QWidget *aba = PageControl1->currentWidget();
    // This branch also goes on to abreUmaVez, which has no entry for the sales tab and does
    // nothing more.
    if (aba == TabDados) {
        abaVenda->TabDadosShow();
    } else if (aba == TabProdutos) {
        // A changed order passes its post rules first; the change stays in
        // the list's cache. The focused field hands its value over first.
        if (editandoOuInserindo())
            ExecutaOnExit();
        // If a rule rejects the order, the exception leaves before abreUmaVez, so the items are
        // not read and the tab stays unmarked for the next attempt.
        m_contexto.passaRegrasDaOrdem();
    } else if (aba == tabOrdensPagamento) {
        abaOrdensPagamento->abre(); // read again at every visit
        ++m_carregamentos[aba];
        return;
    }
    abreUmaVez(aba);
}

void TF_OrdemVendaExportacaoDetalhe::B_GravaClick()
{
    // Moving the focus makes the field being typed in hand its value to the dataset; otherwise the
    // last entry could be missing from what is saved.
    setActiveControl(edtDescricao);
    // The rows typed in the tabs' grids are posted before the order is looked at.
    postaEdicoesPendentes();
    // An edited order already carried out by OSGT queues one update, unless one is pending.
    if (MainTable->state() == db::DataSetState::Edit && !emEdicao(Q_Integracao_OSGT)
        && Q_Integracao_OSGT->active() && !Q_Integracao_OSGT->isEmpty()) {
        // The row's columns are read as text, since key, table, transaction and status are all
        // compared with words or with the key in text form.
        auto fila = [this](const char *nome) { return Q_Integracao_OSGT->fieldByName(QLatin1String(nome)).asString(); };
        // The row must belong to this order and be an inclusion that was carried out. A status of
        // PENDENTE or ERRO queues nothing. The row is queued before the base class saves, and
        // enfileiraSemAtualizacaoPendente calls the function given to it only if it finds no
        // update waiting.
        if (fila("CHAVE") == campo("ID_ORDEM_VENDA").asString() && fila("TABELA") == QLatin1String("ORDEM_VENDA")
            && fila("TIPO_TRANSACAO") == QStringLiteral("INCLUSÃO") && fila("STATUS_INTEGRACAO") == QLatin1String("REALIZADA"))
            enfileiraSemAtualizacaoPendente(sessao(), campo("ID_ORDEM_VENDA").value(), [this] { appendFila("U"); });
    }
    TF_DetailGrid5::B_GravaClick();
}

void TF_OrdemVendaExportacaoDetalhe::B_NovoClick()
{
    setActiveControl(edtDescricao);
    // The base class starts the new order first, because the calls below read its fields and
    // state.
    TF_DetailGrid5::B_NovoClick();
    // The form stays open, so FormShow does not run again. The locks it applied to an existing
    // order have to be lifted here, and the handlers and the sales tab are then refreshed in the
    // same sequence as there.
    rgCategoria->setEnabled(true);
    rdgTipo->setEnabled(true);
    categoriaClick();
    tipoClick();
    ConfiguraAbasCategoria();
    // The tab "Venda": the country's chain, the locks and the commission.
    abaVenda->mostra();
    numeroProformaOld = abaVenda->numeroProformaOld;
    abaVenda->TabDadosShow();
}

void TF_OrdemVendaExportacaoDetalhe::B_SairClick()
{
    // Takes the focus away from the current field so that a value still being typed reaches the
    // dataset before the base class handles the exit.
    setActiveControl(edtDescricao);
    TF_DetailGrid5::B_SairClick();
}

void TF_OrdemVendaExportacaoDetalhe::B_Integrar_OSGTClick()
{
    // Checked before anything is saved, so an order without an export type is left as it was and
    // the user is taken to the missing field.
    if (campo("TIPO_EXPORTACAO_OSGT").asString().isEmpty()) {
        ui::showError(QStringLiteral("Informe o tipo exportação!"));
        lblIntegracao->clear();
        lblOperacao->clear();
        framework::FocaControle(dbTipoExportacao);
        return;
    }
    // The order must be in the database before a queue row refers to it, so the save comes before
    // any work on the queue.
    Grava();
    Altera();
    if (Q_Integracao_OSGT->paramByName(QStringLiteral("chave")).asInteger() == 0) {
        // A new order: the queue follows it from now on.
        Q_Integracao_OSGT->close();
        // The parameter was 0 while the order was new. Setting the real key now means that the row
        // appended next, and any later reopening of the queue, concern this order.
        Q_Integracao_OSGT->paramByName(QStringLiteral("chave")).setValue(campo("ID_ORDEM_VENDA").value());
        Q_Integracao_OSGT->open();
    }
    // Another workstation may have sent the order meanwhile: then its row is shown.
    if (!enfileiraForaDaFila(sessao(), campo("ID_ORDEM_VENDA").value(), [this] { appendFila("I"); }))
        reabre(Q_Integracao_OSGT);
    // Disabled in both cases, whether the row was queued here or was already there, because the
    // button sends an order only once.
    B_Integrar_OSGT->setEnabled(false);
}

double TF_OrdemVendaExportacaoDetalhe::valorInvoices() const
{
    // The invoices' value as the invoice grid sums it, read by the same
    // definition from the database: the grid is empty until the tab
    // "Invoices" is shown, and an order's balance must not depend on that.
    if (!MainTable || !MainTable->active() || campo("ID_ORDEM_VENDA").isNull())
        return 0.0;
    db::Params p;
    p.add(QStringLiteral("ID")).setValue(campo("ID_ORDEM_VENDA").value());
    // An invoice whose value comes back null counts as 0: values of 1000, null and 250 add up to
    // 1250.
    const QVariant soma = sessao().scalar(
        QStringLiteral("SELECT SUM(COALESCE(KOLVA_VEN_PKG_INVOICE_VALOR_INVOICE(ID_INVOICE), 0)) "
                       "FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :ID"),
        p);
    // SUM over no rows yields null and not zero, so an order without invoices needs this
    // conversion.
    return soma.isNull() ? 0.0 : soma.toDouble();
}

bool TF_OrdemVendaExportacaoDetalhe::abaProducaoVisivel() const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(TabLinhaProducao));
}

bool TF_OrdemVendaExportacaoDetalhe::permiteAlterarProforma()
{
    db::Params p;
    p.add(QStringLiteral("id_ordem_venda")).setValue(campo("ID_ORDEM_VENDA").value());
    // The query asks only whether a row exists, and LIMIT 1 stops at the first. No row gives null
    // and so true: the proforma may change until the order appears in the production table.
    return sessao()
        .scalar(QStringLiteral("SELECT 1 FROM KOLVA_PCP.ITEM_TABELA_PCP WHERE ID_ORDEM_VENDA = :id_ordem_venda LIMIT 1"), p)
        .isNull();
}

bool TF_OrdemVendaExportacaoDetalhe::possuiInvoices()
{
    // With the query open the answer comes from its loaded rows, so it reflects what the invoice
    // tab currently holds, including changes not yet in the database.
    if (Q_Invoice->active())
        return !Q_Invoice->isEmpty();
    // Not loaded yet (the tab was not visited): ask the database.
    db::Params p;
    p.add(QStringLiteral("ID")).setValue(campo("ID_ORDEM_VENDA").value());
    return !sessao().scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :ID LIMIT 1"), p).isNull();
}

void TF_OrdemVendaExportacaoDetalhe::focaControle(ControleOrdem controle)
{
    QWidget *alvo = nullptr;
    switch (controle) {
    case ControleOrdem::Descricao: alvo = edtDescricao; break;
    case ControleOrdem::CodigoIncoterms: alvo = edtIncoterms; break;
    case ControleOrdem::FormaPagamento: alvo = edtFormaPagamento; break;
    case ControleOrdem::Pais: alvo = edtCodigoPais; break;
    case ControleOrdem::Importador: alvo = edtImportador; break;
    case ControleOrdem::Notificado: alvo = abaVenda->edit(Pesquisa::Notificado); break;
    case ControleOrdem::Consignatario: alvo = abaVenda->edit(Pesquisa::Consignatario); break;
    case ControleOrdem::Despachante: alvo = abaVenda->edit(Pesquisa::Despachante); break;
    case ControleOrdem::Agente: alvo = abaVenda->edit(Pesquisa::Agente); break;
    case ControleOrdem::MercadoDestino: alvo = edtDestinoAbate; break;
    case ControleOrdem::Comprador: alvo = edtComprador; break;
    case ControleOrdem::AnoEmbarqueFinal: alvo = abaVenda->edtShipAnoFinal; break;
    case ControleOrdem::SemanaEmbarqueFinal:
        // This control is found by its object name, so renaming it would make the lookup return
        // null and the focus request would be ignored without an error.
        alvo = findChild<QWidget *>(QStringLiteral("cbxShipSemanaFinal"));
        break;
    case ControleOrdem::EmpresasProducao: alvo = grdLinhaProducao; break;
    }
    // A control that is missing or disabled is skipped and the focus stays where it was. No tab is
    // changed here; mostraAba does that.
    if (alvo && alvo->isEnabled())
        framework::FocaControle(alvo);
}

void TF_OrdemVendaExportacaoDetalhe::mostraAba(AbaOrdem aba)
{
    m_mudandoAba = true;
    // Any value other than Venda leads to the production tab, so a new entry in AbaOrdem needs its
    // own case here.
    PageControl1->setCurrentWidget(aba == AbaOrdem::Venda ? TabDados : TabLinhaProducao);
    m_mudandoAba = false;
    // Qt sends no change signal when the page is already in front, so the handler is called
    // directly with the signal silenced. It then runs exactly once in both cases, and outside
    // ui::guard, so an exception reaches the caller of mostraAba.
    PageControl1Change();
}

} // namespace kolva::exportorders
