/*
 * Builds the sales tab of an export order and keeps its fields consistent with each other. The
 * constructor lays out panels and inner tabs and records each coded field as a row in m_linhas;
 * ligaPesquisas later ties those rows to the global search dialog, so a code can be typed or
 * looked up. Leaving a code field runs sai, which passes the check to ChecagensVenda and then
 * applies the resulting locks and visibility. mostra must run when an order is shown, because it
 * takes the snapshot that saiProforma compares with. Linking a proforma copies its terms into the
 * order and locks them; its production companies wait for gravaEmpresasProforma.
 */
#include "exportorders/editor/AbaVenda.h"

#include "exportorders/editor/ContextoOrdemVenda.h"
#include "exportorders/editor/LarguraTextos.h"
#include "exportorders/editor/ParametrosSql.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoComplemento.h"
#include "exportorders/editor/VinculoProforma.h"
#include "framework/search/LookupBinding.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbYearEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace kolva::exportorders {

namespace {

// The statement of each search: result column 1 (the proforma's: 2), the
// values of the order bound by name.
struct DefPesquisa {
    const char *sql;
    int resultado = 1;
};

// Shared by importer, consignee and notified party, which are all picked from the client table.
// The inner join leaves out clients whose entity has no row in V_ENTIDADE.
const char *const kClientes = "/*PRG# 7313*/ SELECT C.CODIGO_CLIENTE AS \"Código\", C.RAZAO_SOCIAL AS \"Razão Social\" "
                              "FROM KOLVA_FIN.CLIENTE C JOIN KOLVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE";

// Maps a search to its statement. The code column comes first because the lookup returns result
// column 1 by default. Names such as :CODIGO_PAIS must match fields of the order, since that is
// where their values come from.
DefPesquisa defPesquisa(Pesquisa p)
{
    switch (p) {
    case Pesquisa::Importador:
    case Pesquisa::Consignatario:
    case Pesquisa::Notificado: return {kClientes};
    case Pesquisa::Despachante:
        return {"/*PRG# 7313*/ SELECT F.CODIGO_FORNECEDOR AS \"Código\", F.RAZAO_SOCIAL AS \"Razão Social\" "
                "FROM KOLVA_MAT.FORNECEDOR F JOIN KOLVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE"};
    case Pesquisa::Agente:
        return {"/*PRG# 7313*/ SELECT R.CODIGO_REPRESENTANTE AS \"Código\", R.RAZAO_SOCIAL AS \"Razão Social\" "
                "FROM KOLVA_FIN.REPRESENTANTE R JOIN KOLVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE "
                "ORDER BY R.RAZAO_SOCIAL"};
    case Pesquisa::Comprador: return {"SELECT E.ID_ENTIDADE AS \"Código\", E.NOME AS \"Nome\" FROM KOLVA_VEN.V_ENTIDADE E"};
    case Pesquisa::Seller:
        return {"/*PRG# 7313*/ SELECT C.ID_ENTIDADE AS \"Código\", C.NOME AS \"Razão Social\" FROM KOLVA_VEN.V_ENTIDADE C"};
    case Pesquisa::Pais:
        return {"/*PRG# 7313*/ SELECT CODIGO_PAIS AS \"Código\", DESCRICAO AS \"Nome\" FROM KOLVA_FIS.PAIS"};
    // Markets are limited to those tied to the order's country, which is why ligaPesquisas refuses
    // this search until a country is entered. A null ATIVO counts as 1, so such a market is still
    // offered.
    case Pesquisa::MercadoDestino:
        return {"/*PRG# 7313*/ SELECT D.ID_DESTINO_ABATE AS \"Código\", D.DESCRICAO AS \"Descrição\", "
                "D.SIGLA AS \"Sigla\" FROM KOLVA_PEC.DESTINO_ABATE D WHERE D.TIPO_DESTINO = 'D' "
                "AND COALESCE(D.ATIVO, 1) = 1 AND EXISTS (SELECT 1 FROM KOLVA_PEC.DESTINO_ABATE_PAIS DP "
                "JOIN KOLVA_FIS.PAIS P ON P.ID_PAIS = DP.ID_PAIS WHERE DP.ID_DESTINO_ABATE = D.ID_DESTINO_ABATE "
                "AND P.CODIGO_PAIS = :CODIGO_PAIS)"};
    case Pesquisa::PortoDestino:
        return {"/*PGR# 8564*/ SELECT P.SEQUENCIAL_PORTO AS \"Código\", P.DESCRICAO AS \"Porto\" FROM KOLVA_VEN.PORTO P "
                "JOIN KOLVA_FIS.PAIS PA ON PA.ID_PAIS = P.ID_PAIS WHERE PA.CODIGO_PAIS = :CODIGO_PAIS"};
    case Pesquisa::Moeda:
        return {"/*PRG# 7313*/ SELECT CODIGO_INDICE AS \"Código\", DESCRICAO_MOEDA AS \"Descrição\" FROM KOLVA_FIN.INDICE"};
    // A null TODAS_EMPRESAS counts as 1, which offers the payment form to every company. With
    // another value the form appears only if it has a row for the order's own company.
    case Pesquisa::FormaPagamento:
        return {"/*PRG# 7313*/ SELECT F.CODIGO AS \"Código\", F.DESCRICAO AS \"Descrição\" "
                "FROM KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO F WHERE COALESCE(F.TODAS_EMPRESAS, 1) = 1 "
                "OR EXISTS (SELECT 1 FROM KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO_EMP E "
                "WHERE E.ID_FORMA_PAGAMENTO_EXPORTACAO = F.ID_FORMA_PAGAMENTO_EXPORTACAO "
                "AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA)"};
    case Pesquisa::Incoterms:
        return {"/*PRG# 7313*/ SELECT CODIGO AS \"Código\", DESCRICAO AS \"Descrição\" FROM KOLVA_VEN.INCOTERMS"};
    case Pesquisa::Banco:
        return {"/*PRG# 7313*/ SELECT CODIGO_BANCO AS \"Código\", NOME AS \"Nome\" FROM KOLVA_FIN.BANCO"};
    case Pesquisa::Idioma:
        return {"SELECT I.ID_IDIOMA AS \"Código\", I.DESCRICAO AS \"Descrição\" FROM KOLVA_PCP.IDIOMA I"};
    // Offers proformas of the order's company that are approved (null counts as approved),
    // regularized and not linked to another order, whether through ORDEM_VENDA or
    // ORDEM_VENDA_PROFORMA. The order's own proforma stays in the list because its ID is excluded
    // from both tests; a null order ID becomes -1. Situation 'V' is accepted as it is, while 'O'
    // also needs the company's web process parameter set to 1. A null situation is read as 'A' and
    // is left out.
    case Pesquisa::Proforma:
        return {"SELECT PF.ID_PROFORMA AS \"Código\", PF.NUMERO_PROFORMA AS \"Proforma\", "
                "COALESCE(NULLIF(PF.IMPORTADOR, ''), ET.NOME) AS \"Importador\" FROM KOLVA_VEN.PROFORMA PF "
                "LEFT JOIN KOLVA_VEN.ENTIDADE ET ON ET.CODIGO_ENTIDADE = PF.CODIGO_IMPORTADOR "
                "WHERE PF.CODIGO_EMPRESA = :CODIGO_EMPRESA "
                "AND (COALESCE(PF.SITUACAO, 'A') = 'V' OR (COALESCE(PF.SITUACAO, 'A') = 'O' AND EXISTS (SELECT 1 FROM "
                "KOLVA_VEN.PARAMETRO_EXPORTACAO PE WHERE PE.CODIGO_EMPRESA = PF.CODIGO_EMPRESA "
                "AND PE.UTILIZA_PROCESSO_WEB_PROFORMA = 1))) "
                "AND NOT EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA O WHERE O.ID_PROFORMA = PF.ID_PROFORMA "
                "AND O.ID_ORDEM_VENDA <> COALESCE(:ID_ORDEM_VENDA, -1)) "
                "AND NOT EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_PROFORMA OP WHERE OP.ID_PROFORMA = PF.ID_PROFORMA "
                "AND OP.ID_ORDEM_VENDA <> COALESCE(:ID_ORDEM_VENDA, -1)) "
                "AND COALESCE(PF.SITUACAO_APROVACAO, 'A') = 'A' AND COALESCE(PF.REGULARIZADO, 'N') = 'S'",
                2};
    }
    return {""};
}

// Separates the searches for a party from the rest: sai sends a party to the single check
// saiParte, and an empty result makes it go on to its own switch.
std::optional<Parte> parteDe(Pesquisa p)
{
    switch (p) {
    case Pesquisa::Importador: return Parte::Importador;
    case Pesquisa::Consignatario: return Parte::Consignatario;
    case Pesquisa::Notificado: return Parte::Notificado;
    case Pesquisa::Despachante: return Parte::Despachante;
    case Pesquisa::Agente: return Parte::Agente;
    case Pesquisa::Comprador: return Parte::Comprador;
    case Pesquisa::Seller: return Parte::Seller;
    default: return std::nullopt;
    }
}

// The widget must already have a QGridLayout, as the cast is unchecked. The result is the next
// free row, and Qt reports 1 for a grid that is still empty, so the first row appended this way is
// row 1 and row 0 stays unused.
int rowCount(QWidget *w)
{
    return static_cast<QGridLayout *>(w->layout())->rowCount();
}

// Paints a locked field in the button colour and gives an unlocked one the application's own
// background. The normal colour is read from the application because the widget's palette may
// still hold the locked colour from an earlier call.
void corDeFundo(QWidget *w, bool botaoFace)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, botaoFace ? w->palette().color(QPalette::Button)
                                         : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

} // namespace

// The order is kept by reference and must outlive the tab, while the session is kept as a function
// and asked for at each use. The sequence of calls below matters: rows are appended to the grids
// in call order, the address buttons look up rows made by linha, and criaCamposSimples adds to the
// commission box and columns created here.
AbaVenda::AbaVenda(QWidget *aba, db::Query &ordem, db::DataSource *ds, std::function<db::Session &()> sessao)
    : QObject(aba), m_ordem(ordem), m_ds(ds), m_sessao(std::move(sessao))
{
    auto *raiz = new QVBoxLayout(aba);
    // The panel and the first two inner tabs are two columns of rows side by
    // side, so the tab fits the editor's size without scrolling.
    auto colunas = [](QWidget *w, QWidget *&esquerda, QWidget *&direita) {
        // The widget gets a horizontal layout holding two grids, so from here on fields must be
        // added to the left or right column and not to the widget itself. Casting the widget's own
        // layout to a grid would be wrong.
        auto *h = new QHBoxLayout(w);
        auto coluna = [&](const char *lado) {
            auto *c = new QWidget(w);
            c->setObjectName(w->objectName() + QLatin1String(lado));
            auto *g = new QGridLayout(c);
            g->setContentsMargins(0, 0, 0, 0);
            // Column 3 holds the description, so it takes the spare width while labels, codes and
            // buttons keep their size.
            g->setColumnStretch(3, 1);
            // Top alignment keeps the shorter column's rows together instead of spreading them
            // over the height of the longer one.
            h->addWidget(c, 1, Qt::AlignTop);
            return c;
        };
        esquerda = coluna("Esquerda");
        direita = coluna("Direita");
    };
    QWidget *top = new QWidget(aba);
    top->setObjectName(QStringLiteral("pnlTopoVenda"));
    colunas(top, pnlTopoEsquerda, pnlTopoDireita);
    // Possible only after colunas, which is what gives the panel its layout.
    top->layout()->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(top);
    auto *internas = new QTabWidget(aba);
    internas->setObjectName(QStringLiteral("PageControlVenda"));
    m_internas = internas;
    raiz->addWidget(internas, 1);
    auto pagina = [&](const char *nome, const char *titulo) {
        auto *w = new QWidget(internas);
        w->setObjectName(QLatin1String(nome));
        internas->addTab(w, QString::fromUtf8(titulo));
        return w;
    };
    // The pages for bank data and requirements use one grid over the full width, so unlike the
    // two-column pages they can be passed to linha or cast to a grid directly.
    auto grade = [](QWidget *w) {
        auto *g = new QGridLayout(w);
        g->setColumnStretch(3, 1);
        return w;
    };
    TabNegociacao = pagina("TabNegociacao", "Negociação");
    colunas(TabNegociacao, NegociacaoEsquerda, NegociacaoDireita);
    TabCondicoes = pagina("TabCondicoes", "Condições");
    colunas(TabCondicoes, CondicoesEsquerda, CondicoesDireita);
    QWidget *bancarios = TabDadosBancarios = grade(pagina("TabDadosBancarios", "Dados Bancários"));
    TabExigencias = grade(pagina("TabExigencias", "Exigências"));
    pnlTopo = top;
    QWidget *negociacao = NegociacaoEsquerda;
    QWidget *condicoes = CondicoesEsquerda;

    // The proforma is typed and searched by its number, not its ID. saiProforma turns the number
    // into ID_PROFORMA, the field on which the locks depend.
    linha(Pesquisa::Proforma, pnlTopoEsquerda, "Proforma", "edtProforma", "NUMERO_PROFORMA", "btnProforma",
          "IMPORTADOR_PROFORMA");
    linha(Pesquisa::Pais, pnlTopoEsquerda, "País", "DBEdit6", "CODIGO_PAIS", "b_pais", "DESCRICAO_PAIS");
    linha(Pesquisa::MercadoDestino, pnlTopoEsquerda, "Mercado Destino", "dbedtDestinoAbate", "ID_DESTINO_ABATE",
          "btnDestinoAbate", "DESCRICAO_DESTINO_ABATE");
    linha(Pesquisa::Moeda, pnlTopoEsquerda, "Moeda", "DBEdit11", "CODIGO_MOEDA", "b_moeda", "DESCRICAO_MOEDA");
    linha(Pesquisa::Idioma, pnlTopoDireita, "Idioma", "edtIdioma", "ID_IDIOMA", "btnIdioma", "DESCRICAO_IDIOMA");

    linha(Pesquisa::Importador, negociacao, "Importador", "DBEdit4", "CODIGO_CLIENTE", "b_cliente",
          "RAZAO_SOCIAL_CLIENTE");
    linha(Pesquisa::Comprador, negociacao, "Comprador", "dbeComprador", "CODIGO_COMPRADOR", "b_Comprador",
          "NOME_COMPRADOR");
    linha(Pesquisa::Notificado, negociacao, "Notificado", "DBEdit15", "CODIGO_NOTIFICADO", "b_notificado",
          "RAZAO_SOCIAL_NOTIFICADO");
    linha(Pesquisa::Consignatario, negociacao, "Consignatário", "DBEdit5", "CODIGO_CONSIGNATARIO", "b_consignatario",
          "RAZAO_SOCIAL_CONSIGNATARIO");
    linha(Pesquisa::Seller, negociacao, "Vendedor(Seller)", "DBEdit7", "ID_ENTIDADE_SELLER", "SpeedButton1",
          "NOME_SELLER");
    linha(Pesquisa::Despachante, negociacao, "Despachante Padrão", "DBEdit14", "CODIGO_DESPACHANTE", "b_despachante",
          "RAZAO_SOCIAL_DESPACHANTE");

    GroupBoxComissao = new QGroupBox(QStringLiteral("Comissão"), NegociacaoDireita);
    GroupBoxComissao->setObjectName(QStringLiteral("GroupBoxComissao"));
    GroupBoxComissao->setLayout(new QGridLayout());
    static_cast<QGridLayout *>(GroupBoxComissao->layout())->setColumnStretch(3, 1);
    // The filter lets eventFilter explain why the commission can't be changed: Qt hands a mouse
    // press on a disabled child to its parent, so a click on the disabled type group reaches this
    // box.
    GroupBoxComissao->installEventFilter(this);
    static_cast<QGridLayout *>(NegociacaoDireita->layout())->addWidget(GroupBoxComissao, 0, 0, 1, 4);
    // The box's grid is still empty here, so the agent lands in row 1. The fixed rows that follow
    // rely on it: percentage in 2, type in 3 and, from criaCamposSimples, bank data in 4. Another
    // row added by linha would shift none of these and has to be placed with them in mind.
    linha(Pesquisa::Agente, GroupBoxComissao, "Agente", "DBEdit12", "CODIGO_AGENTE", "b_agente", "RAZAO_SOCIAL_AGENTE");
    edtPercentualComissao = new ui::DbEdit(GroupBoxComissao);
    edtPercentualComissao->setObjectName(QStringLiteral("DBEdit13"));
    ui::bindField(edtPercentualComissao, m_ds, QStringLiteral("PERCENTUAL_COMISSAO"));
    static_cast<QGridLayout *>(GroupBoxComissao->layout())->addWidget(new QLabel(QStringLiteral("Percentual")), 2, 0);
    static_cast<QGridLayout *>(GroupBoxComissao->layout())->addWidget(edtPercentualComissao, 2, 1);
    rgTipoComissao = new ui::DbRadioGroup(QStringLiteral("Tipo"), GroupBoxComissao);
    rgTipoComissao->setObjectName(QStringLiteral("rgTipoComissao"));
    rgTipoComissao->setItems({QStringLiteral("Conta Gráfica"), QStringLiteral("Remeter"), QStringLiteral("Sem Comissão"),
                              QStringLiteral("Pago em Território Nacional"), QStringLiteral("Deduzido da Fatura")});
    // Captions and stored values are paired by position, so both lists must keep the same order
    // and length: the second choice, "Remeter", stores R.
    rgTipoComissao->setValues({QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("P"),
                               QStringLiteral("D")});
    rgTipoComissao->setColumns(2);
    ui::bindField(rgTipoComissao, m_ds, QStringLiteral("TIPO_COMISSAO"));
    static_cast<QGridLayout *>(GroupBoxComissao->layout())->addWidget(rgTipoComissao, 3, 0, 1, 4);

    linha(Pesquisa::FormaPagamento, condicoes, "Forma Pagamento", "DBEdit10", "CODIGO_FORMA_PAGAMENTO",
          "b_FormaPagamento", "DESCRICAO_FORMA_PAGAMENTO");
    linha(Pesquisa::Incoterms, condicoes, "Incoterms", "DBEdit8", "CODIGO_INCOTERMS", "b_incoterms",
          "DESCRICAO_INCOTERMS");
    linha(Pesquisa::PortoDestino, condicoes, "Porto Destino", "edtPortoDestino", "PORTO_DESTINO", "btnPortoDestino",
          "DESCRICAO_PORTO");
    rgPrePagamento = new ui::DbRadioGroup(QStringLiteral("Pré-Pagamento"), condicoes);
    rgPrePagamento->setObjectName(QStringLiteral("rgPrePagamento"));
    rgPrePagamento->setItems({QStringLiteral("Produção"), QStringLiteral("Faturamento")});
    rgPrePagamento->setValues({QStringLiteral("P"), QStringLiteral("F")});
    rgPrePagamento->setColumns(2);
    ui::bindField(rgPrePagamento, m_ds, QStringLiteral("PRE_PAGAMENTO"));
    // Appended below the three rows just added: they occupy rows 1 to 3, so the group goes to row
    // 4 and spans all four columns.
    static_cast<QGridLayout *>(condicoes->layout())->addWidget(rgPrePagamento, rowCount(condicoes), 0, 1, 4);

    linha(Pesquisa::Banco, bancarios, "Banco Beneficiário", "DBEdit16", "CODIGO_BANCO", "b_banco", "NOME_BANCO");

    // The addresses as the documents print them.
    F_OrdemVendaExportacaoComplemento = new TF_OrdemVendaExportacaoComplemento(m_ds, aba->window());
    // The address buttons need the complement form, for the group box each one opens, and the
    // party rows already created on this same panel.
    SpeedButton9 = botaoEndereco(negociacao, Pesquisa::Notificado, "SpeedButton9", "Endereço Notificado",
                                 F_OrdemVendaExportacaoComplemento->gbEnderecoNotificado);
    SpeedButton10 = botaoEndereco(negociacao, Pesquisa::Importador, "SpeedButton10", "Endereço Importador",
                                  F_OrdemVendaExportacaoComplemento->gbEnderecoImportador);
    SpeedButton11 = botaoEndereco(negociacao, Pesquisa::Consignatario, "SpeedButton11", "Endereço Consignatário",
                                  F_OrdemVendaExportacaoComplemento->gbEnderecoConsignatario);

    // Creates a field that accepts free text and also offers suggestions. The list stays empty
    // until mostra loads it for the order's company.
    auto combo = [&](const char *nome, const char *rotulo, const char *campo) {
        auto *c = new ui::DbComboBox(CondicoesDireita);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(true);
        // Text typed by the user goes to the order's field and is not added to the list, which
        // holds just the suggestions that were loaded.
        c->setInsertPolicy(QComboBox::NoInsert);
        ui::bindField(c, m_ds, QLatin1String(campo));
        adiciona(CondicoesDireita, QString::fromUtf8(rotulo), c);
        return c;
    };
    cbxValidity = combo("cbxValidity", "Validity", "VALIDITY");
    cbxTemperature = combo("cbxTemperature", "Temperature", "TEMPERATURE");
    cbxPacking = combo("cbxPacking", "Packing", "PACKING");
    // Call order sets the layout of the right column: the combos took rows 1 to 3, the shipment
    // dates take 4 and 5, and criaCamposSimples continues from row 6.
    criaEmbarques();
    criaCamposSimples(negociacao, condicoes);
}

// Adds the fields that need neither a search nor an exit check; binding them to the data source is
// enough. It expects the commission box, the right column of conditions and the requirements page
// to exist.
void AbaVenda::criaCamposSimples(QWidget *negociacao, QWidget *condicoes)
{
    auto texto = [&](QWidget *pagina, const char *nome, const char *rotulo, const char *campo) {
        auto *e = new ui::DbEdit(pagina);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, m_ds, QLatin1String(campo));
        adiciona(pagina, QString::fromUtf8(rotulo), e);
        return e;
    };
    // Creates and binds the memo but leaves its placement to the caller, because the one for the
    // agent's bank data goes to a fixed row of the commission box while the others are appended
    // with a label.
    auto memo = [&](QWidget *pagina, const char *nome, const char *campo) {
        auto *m = new ui::DbMemo(pagina);
        m->setObjectName(QLatin1String(nome));
        m->setMaximumHeight(52); // three lines
        ui::bindField(m, m_ds, QLatin1String(campo));
        return m;
    };
    // A null label means the caller places the field itself. The start and end of the term use
    // this, since they share one line inside their own container.
    auto data = [&](QWidget *pagina, const char *nome, const char *rotulo, const char *campo) {
        auto *e = new ui::DbDateEdit(pagina);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, m_ds, QLatin1String(campo));
        if (rotulo)
            adiciona(pagina, QString::fromUtf8(rotulo), e);
        return e;
    };

    // "Negociação": the consignee's type, the brand, the shipper, and the
    // agent's bank data in the commission box.
    AdrockDBRadioGroup1 = new ui::DbRadioGroup(QString(), negociacao);
    AdrockDBRadioGroup1->setObjectName(QStringLiteral("AdrockDBRadioGroup1"));
    AdrockDBRadioGroup1->setItems({QStringLiteral("Normal"), QStringLiteral("Ao Portador"), QStringLiteral("A Ordem de")});
    AdrockDBRadioGroup1->setValues({QStringLiteral("N"), QStringLiteral("P"), QStringLiteral("O")});
    AdrockDBRadioGroup1->setColumns(3);
    ui::bindField(AdrockDBRadioGroup1, m_ds, QStringLiteral("TIPO_CONSIGNATARIO"));
    adiciona(negociacao, QStringLiteral("Tipo Consignatário"), AdrockDBRadioGroup1);
    edtMarca = texto(negociacao, "edtMarca", "Marca", "MARCA");
    mmoShipper = memo(negociacao, "mmoShipper", "SHIPPER_BL");
    adiciona(negociacao, QStringLiteral("Shipper"), mmoShipper);
    mmoDadosBanco = memo(GroupBoxComissao, "mmoDadosBanco", "DADOS_BANCO");
    auto *comissao = static_cast<QGridLayout *>(GroupBoxComissao->layout());
    // Row 4 is the first one free under the commission type, which the constructor put in row 3.
    comissao->addWidget(new QLabel(QStringLiteral("Dados Bancários"), GroupBoxComissao), 4, 0);
    comissao->addWidget(mmoDadosBanco, 4, 1, 1, 3);

    // "Condições".
    // "Condições": the texts of the shipment on the right, the contract's on the left.
    mmoShippingMarks = memo(CondicoesDireita, "mmoShippingMarks", "SHIPPING_MARKS");
    adiciona(CondicoesDireita, QStringLiteral("Shiping Marks"), mmoShippingMarks);
    mmoObservacaoCondicao = memo(CondicoesDireita, "mmoObservacaoCondicao", "OBSERVACAO_CONDICAO");
    adiciona(CondicoesDireita, QStringLiteral("Observação"), mmoObservacaoCondicao);
    mmoObservacaoIncoterms = memo(condicoes, "mmoObservacaoIncoterms", "OBSERVACAO_INCOTERMS");
    adiciona(condicoes, QStringLiteral("Observações Incoterms"), mmoObservacaoIncoterms);
    edtInsurance = texto(condicoes, "edtInsurance", "Insurance", "INSURANCE");
    edtDataAssinatura = data(condicoes, "edtDataAssinatura", "Data Assinatura", "DATA_ASSINATURA");
    // The term's start and end on one line.
    auto *vigencia = new QWidget(condicoes);
    auto *hVigencia = new QHBoxLayout(vigencia);
    hVigencia->setContentsMargins(0, 0, 0, 0);
    edtVigenciaInicial = data(vigencia, "edtVigenciaInicial", nullptr, "DATA_VIGENCIA_INICIAL");
    edtVigenciaFinal = data(vigencia, "edtVigenciaFinal", nullptr, "DATA_VIGENCIA_FINAL");
    hVigencia->addWidget(edtVigenciaInicial);
    hVigencia->addWidget(new QLabel(QStringLiteral("Vigência Final"), vigencia));
    hVigencia->addWidget(edtVigenciaFinal);
    adiciona(condicoes, QStringLiteral("Vigência Inicial"), vigencia);
    // Shown for information: the field is read-only and takes no focus, so tabbing through the
    // page skips it.
    edtBrand = texto(CondicoesDireita, "edtBrand", "Brand", "NOME_FANTASIA");
    edtBrand->setReadOnly(true);
    edtBrand->setFocusPolicy(Qt::NoFocus);

    // "Exigências" (the observation and its texts are placed by the texts'
    // screen on the first row).
    auto *exigencias = static_cast<QGridLayout *>(TabExigencias->layout());
    chkExigencia = new ui::DbCheckBox(QStringLiteral("Possui Exigências"), TabExigencias);
    chkExigencia->setObjectName(QStringLiteral("chkExigencia"));
    chkExigencia->setValueChecked(QStringLiteral("1"));
    chkExigencia->setValueUnchecked(QStringLiteral("0"));
    ui::bindField(chkExigencia, m_ds, QStringLiteral("EXIGENCIA"));
    exigencias->addWidget(chkExigencia, 1, 1, 1, 3);
    // Row 0 is reserved for the observation and row 1 holds the check box, so the texts start at
    // row 2. This local counter hides the method of the same name inside this function.
    int linha = 2;
    auto exigencia = [&](const char *nome, const char *rotulo, const char *campo) {
        auto *e = new ui::DbEdit(TabExigencias);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, m_ds, QLatin1String(campo));
        exigencias->addWidget(new QLabel(QString::fromUtf8(rotulo), TabExigencias), linha, 0);
        // The counter moves on after the edit is placed, so label and edit share a row: the first
        // text uses row 2 and the next one row 3.
        exigencias->addWidget(e, linha++, 1, 1, 3);
        return e;
    };
    edtRequerInspecao = exigencia("edtRequerInspecao", "Requer Inspeção", "REQUER_INSPECAO");
    edtInspetor = exigencia("edtInspetor", "Inspetor", "INSPETOR");
    edtLicencaImportacao = exigencia("edtLicencaImportacao", "Licença Importação", "LICENCA_IMPORTACAO");
    edtOutrasInstrucoes = exigencia("edtOutrasInstrucoes", "Outras Instruções", "OUTRAS_INSTRUCOES");
    // After four texts the counter is 6. Giving that empty row the stretch pushes the fields to
    // the top of the page.
    exigencias->setRowStretch(linha, 1);
}

// Puts a button at the end of a party's row that opens the matching address group of the
// complement form. The row must have been created by linha on the same parent, because its
// position is looked up in that parent's grid.
QToolButton *AbaVenda::botaoEndereco(QWidget *pai, Pesquisa p, const char *nome, const char *dica, QGroupBox *grupo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("Endereço"));
    b->setToolTip(QString::fromUtf8(dica));
    b->setFocusPolicy(Qt::NoFocus);
    auto *g = static_cast<QGridLayout *>(pai->layout());
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    // Only the row number is used; the other three variables are there because Qt's function fills
    // all four.
    g->getItemPosition(g->indexOf(edit(p)), &linha, &coluna, &linhas, &colunas);
    // Column 4 is free in every row, as linha uses columns 0 to 3.
    g->addWidget(b, linha, 4);
    connect(b, &QToolButton::clicked, this,
            [this, grupo] { ui::guard([this, grupo] { F_OrdemVendaExportacaoComplemento->mostraGrupo(grupo); }); });
    return b;
}

// Creates one coded row, made of label, code, search button and description, and records it in
// m_linhas under its search. Everything that later locks, searches or checks a field finds it
// there, so p must be unique: a second call with the same value would replace the first entry.
void AbaVenda::linha(Pesquisa p, QWidget *pai, const char *rotulo, const char *nomeEdit, const char *campo,
                     const char *nomeBotao, const char *campoDescricao)
{
    auto *g = static_cast<QGridLayout *>(pai->layout());
    // Read before anything is added, since each addWidget on a new row makes the grid grow. All
    // four widgets use this one number.
    const int r = g->rowCount();
    Linha l;
    l.edit = new ui::DbEdit(pai);
    l.edit->setObjectName(QLatin1String(nomeEdit));
    // Codes are short: the room goes to the description.
    l.edit->setMaximumWidth(l.edit->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 12);
    ui::bindField(l.edit, m_ds, QLatin1String(campo));
    // The lookup binding takes this over once the search dialog is tied.
    l.edit->onExit = [this, p](QWidget &) { sai(p); };
    l.botao = new QToolButton(pai);
    l.botao->setObjectName(QLatin1String(nomeBotao));
    l.botao->setText(QStringLiteral("..."));
    l.botao->setFocusPolicy(Qt::NoFocus);
    l.descricao = new ui::DbEdit(pai);
    l.descricao->setObjectName(QStringLiteral("txt") + QLatin1String(nomeEdit));
    ui::bindField(l.descricao, m_ds, QLatin1String(campoDescricao));
    // The description is filled by the exit checks and can't be typed, so it is read-only and left
    // out of the tab order.
    l.descricao->setReadOnly(true);
    l.descricao->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), pai), r, 0);
    g->addWidget(l.edit, r, 1);
    g->addWidget(l.botao, r, 2);
    g->addWidget(l.descricao, r, 3);
    // The field name is kept because ligaPesquisas needs it later to create the lookup, when this
    // function's arguments are gone.
    l.campo = QLatin1String(campo);
    m_linhas[p] = l;
}

// Appends a labelled field as a new last row, spanning columns 1 to 3 so that it lines up with the
// code, button and description of the coded rows. The page must have a grid layout.
void AbaVenda::adiciona(QWidget *pagina, const QString &rotulo, QWidget *campo)
{
    auto *g = static_cast<QGridLayout *>(pagina->layout());
    const int r = g->rowCount();
    campo->setParent(pagina);
    g->addWidget(new QLabel(rotulo, pagina), r, 0);
    g->addWidget(campo, r, 1, 1, 3);
}

// Shows the reason for the lock when the commission box is clicked while its type group is
// disabled, which ConfiguraCamposComissao does once invoices exist. The event is passed on
// afterwards, so the click is not swallowed.
bool AbaVenda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GroupBoxComissao && event->type() == QEvent::MouseButtonPress && !rgTipoComissao->isEnabled())
        ui::showInformation(QStringLiteral("Não é possivel aterar a comissão de uma ordem de venda que ja gerou "
                                           "invoices!\nAltere a comissão dentro do detalhe invoice!"));
    return QObject::eventFilter(watched, event);
}

// True for both a changed and a new order. Code that writes fields as a side effect asks this
// first, so that leaving a field while browsing changes nothing.
bool AbaVenda::editando() const
{
    return m_ordem.state() == db::DataSetState::Edit || m_ordem.state() == db::DataSetState::Insert;
}

// Built anew for each check, so it works with the session that m_sessao returns at that moment and
// not with one stored earlier.
ChecagensVenda AbaVenda::checagens() const
{
    return ChecagensVenda(m_ordem, m_sessao());
}

// Ties each row to the global search dialog. It can be called repeatedly: it does nothing while
// there is no dialog or while the rows are already tied to the current one, and rebuilds all
// bindings when the dialog has been replaced.
void AbaVenda::ligaPesquisas()
{
    framework::PesquisaGlobalDialog *dialogo = framework::F_PesquisaGlobal5;
    if (!dialogo || dialogo == m_pesquisaLigada)
        return;
    db::Database &base = baseDoHost();
    for (auto &[p, l] : m_linhas) {
        // The old binding refers to the previous dialog, so it is removed before a new one takes
        // over the same edit and button.
        delete l.binding;
        const DefPesquisa def = defPesquisa(p);
        // Each exit check is the tab's own (ChecagensVenda): it fills the
        // descriptions, clears or locks fields and shows its own messages.
        l.binding = new framework::LookupBinding(*l.edit, l.botao, *dialogo, m_ordem, base,
                                                 framework::LookupSetup{.field = l.campo,
                                                                        .searchSql = QString::fromUtf8(def.sql),
                                                                        .resultColumn = def.resultado,
                                                                        .searchColumn = 2,
                                                                        .searchOperator = 3});
        // The name p refers to the key inside the map, so the lambda captures this separate copy
        // of the value.
        const Pesquisa pesquisa = p;
        l.binding->exitCheck = [this, pesquisa] { sai(pesquisa); };
        if (p == Pesquisa::MercadoDestino) {
            // The market statement filters by :CODIGO_PAIS, so searching without a country would
            // find nothing. A null or 0 code counts as missing; the warning is shown first and
            // SilentAbort then stops the search without a second message.
            l.binding->beforeSearch = [this] {
                const QVariant pais = m_ordem.fieldByName(QStringLiteral("CODIGO_PAIS")).value();
                if (pais.isNull() || pais.toDouble() == 0) {
                    ui::showWarning(QStringLiteral("Informe um País"));
                    throw rtl::SilentAbort();
                }
            };
        } else if (p == Pesquisa::PortoDestino) {
            // The port statement filters by the same country code, so the search is stopped here
            // too when the field is empty.
            l.binding->beforeSearch = [this] {
                if (m_ordem.fieldByName(QStringLiteral("CODIGO_PAIS")).asString().isEmpty()) {
                    ui::showError(QStringLiteral("Informe o País de Origem!"));
                    throw rtl::SilentAbort();
                }
            };
        }
    }
    // Recorded after all rows are tied, as this is what makes later calls return early.
    m_pesquisaLigada = dialogo;
}

// Opens the search of one row from code. The rows are tied first, because the dialog may not have
// existed when the tab was last shown; if there is still no binding, it throws instead of using a
// null pointer.
void AbaVenda::pesquisa(Pesquisa p)
{
    ligaPesquisas();
    if (!m_linhas.at(p).binding)
        throw std::runtime_error("diálogo de pesquisa não criado");
    m_linhas.at(p).binding->search();
}

// The single exit path for the coded fields, used by the edits, by the lookup bindings and by
// aplicaDadosProforma after it writes a code. The check itself belongs to ChecagensVenda; this
// method adds what changes on screen. With a closed order it does nothing.
void AbaVenda::sai(Pesquisa p)
{
    if (!m_ordem.active())
        return;
    if (const auto parte = parteDe(p)) {
        checagens().saiParte(*parte);
        // Whether the importer is locked depends on its code being filled as well as on the
        // proforma, so the locks are worked out again after its check.
        if (p == Pesquisa::Importador)
            BloqueiaCamposProforma();
        return;
    }
    switch (p) {
    case Pesquisa::Pais: {
        // The country's check decides two things about other fields: whether the market can be
        // edited and whether the countermark must be visible.
        const ResultadoPais r = checagens().saiPais();
        travaEdit(Pesquisa::MercadoDestino, r.mercadoTravado);
        contraMarcaVisivel(r.exigeContraMarca);
        break;
    }
    case Pesquisa::MercadoDestino: contraMarcaVisivel(checagens().saiMercado()); break;
    case Pesquisa::PortoDestino: checagens().saiPorto(); break;
    case Pesquisa::Moeda:
        checagens().saiMoeda();
        moedaChecada();
        break;
    // The payment form affects more than its own description: the currency follow-up runs as it
    // does for the currency field, and the pre-payment group is enabled or disabled again.
    case Pesquisa::FormaPagamento:
        checagens().saiFormaPagamento();
        moedaChecada();
        HabilitaPrePagamento();
        break;
    case Pesquisa::Incoterms: checagens().saiIncoterms(); break;
    case Pesquisa::Banco: checagens().saiBanco(); break;
    case Pesquisa::Idioma: checagens().saiIdioma(); break;
    case Pesquisa::Proforma: saiProforma(); break;
    default: break;
    }
}

// Locks a coded row as a whole. The edit becomes read-only rather than disabled, so its text can
// still be selected, and the search button is disabled because it would offer another way to
// change the code.
void AbaVenda::travaEdit(Pesquisa p, bool travado)
{
    Linha &l = m_linhas.at(p);
    l.edit->setReadOnly(travado);
    corDeFundo(l.edit, travado);
    l.botao->setEnabled(!travado);
}

// Prepares the tab for the order now loaded. It ties the searches, limits text lengths, resets the
// proforma state and refreshes whatever depends on the order's values. It has to run for each
// order shown, or the state of the previous one would remain.
void AbaVenda::mostra()
{
    ligaPesquisas();
    // A person types no more than the order's columns keep.
    limitaTextosDaOrdem(pnlTopo->window(), m_ordem);
    limitaTextosDaOrdem(F_OrdemVendaExportacaoComplemento, m_ordem);
    mostraEncerramento();
    // The starting point for saiProforma: leaving the field with this same number is not treated
    // as a change, so opening an order and tabbing through it doesn't copy the proforma's terms
    // again.
    numeroProformaOld = m_ordem.fieldByName(QStringLiteral("NUMERO_PROFORMA")).asString();
    // Drops a link still waiting for a save, so that it can't be applied to a different order.
    m_proformaVinculada = QVariant();
    if (m_ordem.active() && !m_ordem.isEmpty()) {
        // The country's check at every show; a refusal here shows its message only.
        ui::guard([this] { sai(Pesquisa::Pais); });
        HabilitaMoeda();
        HabilitaPrePagamento();
        CarregaComboValidity();
        CarregaComboTemperature();
        CarregaComboPacking();
    }
    // The week list is loaded once. The first picker stands for all of them: while it has no rows,
    // every picker receives the same list, and on later shows this block is skipped.
    if (semanas && semanas->active() && !m_semanas.empty() && m_semanas.front()->rows().empty()) {
        std::vector<ui::DbLookupComboBox::Row> linhas;
        // The loop reads from the cursor's position, so the query is first moved to its start.
        semanas->first();
        for (; !semanas->eof(); semanas->next())
            linhas.push_back({semanas->fieldByName(QStringLiteral("NUMERO_SEMANA")).value(),
                              semanas->fieldByName(QStringLiteral("SEMANA")).asString()});
        for (ui::DbLookupComboBox *c : m_semanas)
            c->setRows(linhas);
    }
    // Placed last so that, for an order linked to a proforma, its locks are applied over the
    // states set by the steps above.
    BloqueiaCamposProforma();
}

// Adds the start and finish of the shipment, each as a year and a week on one line. The helper
// returns just the year edit; the week picker is kept in m_semanas by seletorSemana.
void AbaVenda::criaEmbarques()
{
    auto embarque = [&](const char *rotulo, const char *nomeAno, const char *campoAno, const char *nomeSemana,
                        const char *campoSemana) {
        auto *linha = new QWidget(CondicoesDireita);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto *ano = new ui::DbYearEdit(linha);
        ano->setObjectName(QLatin1String(nomeAno));
        ano->setMaximumWidth(ano->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 60);
        ui::bindField(ano, m_ds, QLatin1String(campoAno));
        h->addWidget(ano);
        h->addWidget(seletorSemana(linha, nomeSemana, campoSemana));
        h->addStretch(1);
        adiciona(CondicoesDireita, QString::fromUtf8(rotulo), linha);
        return ano;
    };
    edtShipAnoInicio = embarque("Shipments Date", "edtShipAnoInicio", "SHIP_ANO_INICIO", "cbxShipSemanaInicio",
                                "SHIP_SEMANA_INICIO");
    edtShipAnoFinal = embarque("Shipments Date Finish", "edtShipAnoFinal", "SHIP_ANO_FINAL", "cbxShipSemanaFinal",
                               "SHIP_SEMANA_FINAL");
}

// Creates a week picker without rows and registers it in m_semanas, from which mostra fills it.
// Pickers have to exist before that first fill, because the list is not loaded again once the
// first picker has rows.
ui::DbLookupComboBox *AbaVenda::seletorSemana(QWidget *pai, const char *nome, const char *campo)
{
    auto *c = new ui::DbLookupComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    ui::bindField(c, m_ds, QLatin1String(campo));
    m_semanas.push_back(c);
    return c;
}

// Loads the suggestions for the order's company. The same name is used for the suggestion column
// and for the order's field, so the two must match.
void AbaVenda::carregaSugestoes(ui::DbComboBox *combo, const char *coluna)
{
    const QStringList itens = sugestoes(m_sessao(), QLatin1String(coluna),
                                        m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    combo->setItems(itens);
    // A new order starts with the first suggestion (the company's default).
    db::Field &campo = m_ordem.fieldByName(QLatin1String(coluna));
    // The default is written only to a new order whose field is still empty. With suggestions A
    // and B, an inserted order gets A, while an existing order with a blank field stays blank and
    // a value already present is kept. An empty first suggestion is not written.
    if (m_ordem.state() == db::DataSetState::Insert && !itens.isEmpty() && campo.asString().isEmpty()
        && !itens.first().isEmpty())
        campo.setAsString(itens.first());
}

void AbaVenda::CarregaComboPacking()
{
    carregaSugestoes(cbxPacking, "PACKING");
}

void AbaVenda::CarregaComboTemperature()
{
    carregaSugestoes(cbxTemperature, "TEMPERATURE");
}

void AbaVenda::CarregaComboValidity()
{
    carregaSugestoes(cbxValidity, "VALIDITY");
}

namespace {
// These captions also carry state: SpeedButton15Click compares the button's text with kEncerrar to
// decide whether to close or reopen, so the button must show exactly one of the two.
const QString kEncerrar = QStringLiteral("&Encerrar Expedição");
const QString kDesfazer = QStringLiteral("&Desfazer Encerramento Expedição");
} // namespace

// Creates the button on a parent chosen by the caller, separately from the constructor. That is
// why mostraEncerramento tests the pointer before using it.
QToolButton *AbaVenda::criaBotaoEncerramento(QWidget *pai)
{
    SpeedButton15 = new QToolButton(pai);
    SpeedButton15->setObjectName(QStringLiteral("SpeedButton15"));
    SpeedButton15->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton15->setText(kEncerrar);
    connect(SpeedButton15, &QToolButton::clicked, this, [this] { ui::guard([this] { SpeedButton15Click(); }); });
    return SpeedButton15;
}

// A null FECHAMENTO means the shipping is still open, so the button offers to close it; with a
// value present it offers to undo the closing.
void AbaVenda::mostraEncerramento()
{
    if (SpeedButton15 && m_ordem.active())
        SpeedButton15->setText(m_ordem.fieldByName(QStringLiteral("FECHAMENTO")).isNull() ? kEncerrar : kDesfazer);
}

// Closes or reopens the order's shipping, depending on the caption. Pending changes are saved
// first, then the closing is written through the session, and finally the same result is put in
// the dataset and saved. A click on the closing caption stores the returned text in FECHAMENTO and
// switches to the undo caption; the next click clears the field.
void AbaVenda::SpeedButton15Click()
{
    if (editando())
        grava();
    // Read before the caption is switched below, since the caption is what tells the two actions
    // apart.
    const bool encerrar = SpeedButton15->text() == kEncerrar;
    // Written at once, on its own: it stays when the save below is refused.
    const QString texto = encerraExpedicao(m_sessao(), m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(),
                                           encerrar);
    SpeedButton15->setText(encerrar ? kDesfazer : kEncerrar);
    // The save above may have ended editing, and the field can be written only while the dataset
    // is being edited.
    if (!editando())
        m_ordem.edit();
    db::Field &fechamento = m_ordem.fieldByName(QStringLiteral("FECHAMENTO"));
    if (encerrar)
        fechamento.setAsString(texto);
    else
        fechamento.clear();
    grava();
}

// Adjusts the page to the current order each time it is shown. Commission fields can be changed
// only while the order has no invoice: a count of 0 opens them and a count of 3 locks them. It
// then returns to the first inner tab.
void AbaVenda::TabDadosShow()
{
    if (!m_ordem.active())
        return;
    const QVariant invoices = valorSql(m_sessao(), QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :1"),
                                       {m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value()});
    ConfiguraCamposComissao(invoices.toInt() == 0);
    if (!m_ordem.isEmpty()) {
        HabilitaMoeda();
        HabilitaPrePagamento();
    }
    m_internas->setCurrentIndex(0);
}

// Locks or opens the commission fields together. Text fields become read-only and grey, while the
// type group is disabled; eventFilter relies on that disabled state to know when to show its
// message.
void AbaVenda::ConfiguraCamposComissao(bool onOff)
{
    for (ui::DbEdit *e : {edit(Pesquisa::Agente), edtPercentualComissao}) {
        e->setReadOnly(!onOff);
        corDeFundo(e, !onOff);
    }
    mmoDadosBanco->setReadOnly(!onOff);
    corDeFundo(mmoDadosBanco, !onOff);
    rgTipoComissao->setEnabled(onOff);
    botao(Pesquisa::Agente)->setEnabled(onOff);
}

// Asks the checks whether the currency may be changed and disables the edit itself when it may
// not. This is separate from the read-only lock that travaEdit applies for a linked proforma.
void AbaVenda::HabilitaMoeda()
{
    const bool habilitada = checagens().moedaHabilitada();
    edit(Pesquisa::Moeda)->setEnabled(habilitada);
    botao(Pesquisa::Moeda)->setEnabled(habilitada);
    corDeFundo(edit(Pesquisa::Moeda), !habilitada);
}

void AbaVenda::HabilitaPrePagamento()
{
    rgPrePagamento->setEnabled(checagens().prePagamentoHabilitado());
}

// Locks the terms that come from a linked proforma and unlocks them when there is no link. A null
// or 0 ID_PROFORMA, or a closed order, counts as not linked.
void AbaVenda::BloqueiaCamposProforma()
{
    const QVariant id = m_ordem.active() ? m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value() : QVariant();
    const bool vinculada = !id.isNull() && id.toDouble() != 0;
    for (Pesquisa p : {Pesquisa::Moeda, Pesquisa::Pais, Pesquisa::PortoDestino, Pesquisa::FormaPagamento,
                       Pesquisa::Incoterms})
        travaEdit(p, vinculada);
    // The importer is locked only when it has a code, so that it can still be entered if the
    // proforma brought none. With ID_PROFORMA 12 and an empty CODIGO_CLIENTE, currency and country
    // are locked but the importer stays open. A closed order is not read here, as vinculada is
    // already false.
    const bool importadorTravado =
        vinculada && !m_ordem.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asString().isEmpty();
    travaEdit(Pesquisa::Importador, importadorTravado);
    SpeedButton10->setEnabled(!importadorTravado);
}

// Handles a change of the proforma number in stages: compare with the last accepted number, ask
// whether a change is allowed, validate the new number, then copy its terms. Each refusal shows
// its message and throws SilentAbort, so the steps that follow don't run.
void AbaVenda::saiProforma()
{
    db::Field &numero = m_ordem.fieldByName(QStringLiteral("NUMERO_PROFORMA"));
    db::Field &id = m_ordem.fieldByName(QStringLiteral("ID_PROFORMA"));
    db::Field &importador = m_ordem.fieldByName(QStringLiteral("IMPORTADOR_PROFORMA"));
    const QString novo = numero.asString();
    // An unchanged number needs no new validation. If it is empty, the ID and importer are still
    // cleared, so that neither stays behind without a number.
    if (novo == numeroProformaOld) {
        if (novo.isEmpty() && editando()) {
            id.clear();
            importador.clear();
        }
        if (novo.isEmpty())
            numeroProformaOld.clear();
        return;
    }
    if (!permiteAlterarProforma()) {
        ui::showWarning(QStringLiteral("Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de Venda "
                                       "já está relacionada a uma Ordem de Produção."));
        // Puts the last accepted number back, as null rather than empty text if there was none, so
        // that field and snapshot agree again.
        numero.setValue(numeroProformaOld.isEmpty() ? QVariant() : QVariant(numeroProformaOld));
        throw rtl::SilentAbort();
    }
    if (novo.isEmpty()) {
        id.clear();
        importador.clear();
        // With the link removed there are no companies left to take over, so the next save must
        // not try to.
        m_proformaVinculada = QVariant();
    } else {
        const ResultadoProforma r = checaProforma(m_sessao(), novo, m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(),
                                                  m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        // A refused proforma leaves no trace in the order: ID, number and importer are cleared
        // together. The locks are recalculated before the throw, because the code after it is not
        // reached.
        if (!r.recusa.isEmpty()) {
            ui::showWarning(r.recusa);
            id.clear();
            numero.clear();
            importador.clear();
            BloqueiaCamposProforma();
            throw rtl::SilentAbort();
        }
        // The ID has to be set before aplicaDadosProforma runs: the locks are calculated from it,
        // and it is the value remembered for the save.
        id.setValue(r.proforma.value(QStringLiteral("ID_PROFORMA")));
        importador.setValue(r.proforma.value(QStringLiteral("IMPORTADOR_PROFORMA")));
        recarregaProdutos();
    }
    aplicaDadosProforma(novo, numeroProformaOld);
    // Updated last because aplicaDadosProforma receives this member by reference and copies only
    // when the two numbers differ. Updating it earlier would make them equal and skip the copy.
    numeroProformaOld = numero.asString();
}

// Copies the terms of a newly linked proforma into the order and then refreshes the locks. An
// empty or unchanged number copies nothing, but the locks are still recalculated, which is how
// removing the proforma unlocks its fields.
void AbaVenda::aplicaDadosProforma(const QString &numeroNovo, const QString &numeroAntigo)
{
    if (numeroNovo != numeroAntigo && !numeroNovo.isEmpty()) {
        const ResultadoProforma r =
            checaProforma(m_sessao(), numeroNovo, m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(),
                          m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        if (!r.proforma.isEmpty()) {
            const QVariantMap &pf = r.proforma;
            if (editando()) {
                // Writes one value and, for a coded field, runs the same exit check as if a person
                // had typed it, so that descriptions and dependent fields follow. Fields without a
                // search pass no check.
                auto copia = [&](const char *campo, const char *coluna, std::optional<Pesquisa> saida) {
                    m_ordem.fieldByName(QLatin1String(campo)).setValue(pf.value(QLatin1String(coluna)));
                    if (saida)
                        sai(*saida);
                };
                copia("PRE_PAGAMENTO", "PRE_PAGAMENTO", std::nullopt);
                copia("CODIGO_MOEDA", "CODIGO_MOEDA", Pesquisa::Moeda);
                copia("CODIGO_CLIENTE", "CODIGO_IMPORTADOR", Pesquisa::Importador);
                // The country goes before the port, since ports belong to a country.
                copia("CODIGO_PAIS", "CODIGO_PAIS", Pesquisa::Pais);
                copia("PORTO_DESTINO", "PORTO_DESTINO", Pesquisa::PortoDestino);
                copia("CODIGO_FORMA_PAGAMENTO", "CODIGO_FORMA_PAGAMENTO", Pesquisa::FormaPagamento);
                copia("CODIGO_INCOTERMS", "CODIGO_INCOTERMS", Pesquisa::Incoterms);
                // Copied last, so the proforma's address stays, whatever the checks before it
                // wrote in that field.
                copia("ENDERECO_CLIENTE", "ENDERECO", std::nullopt);
            }
            // The production companies follow when the order is saved.
            m_proformaVinculada = m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value();
        }
    }
    BloqueiaCamposProforma();
}

// Meant for the moment the order is saved: it replaces the order's production companies with those
// of the newly linked proforma. Without a link made since the order was shown there is nothing to
// do, so ordinary saves leave the companies alone.
void AbaVenda::gravaEmpresasProforma()
{
    if (m_proformaVinculada.isNull())
        return;
    // The remembered value serves as a signal only; the ID is taken from the order as it stands
    // now, and a null or 0 ID replaces nothing.
    const QVariant id = m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value();
    if (!id.isNull() && id.toDouble() != 0)
        substituiEmpresasProducao(m_sessao(), m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(), id);
    // Reset after the replacement, so a second save doesn't repeat it. If the replacement throws,
    // the signal remains for the next save.
    m_proformaVinculada = QVariant();
}

} // namespace kolva::exportorders
