/*
 * Builds the sale page of an export order and keeps its fields consistent while the user fills
 * them. Each searchable field is a row of edit, button and description; typing a code, or choosing
 * one in the search dialog, ends in the same exit check, which may lock or open other controls.
 * Linking a proforma copies its values into the order through those same checks and then locks the
 * copied fields. The proforma's production companies are written in a separate step, which has to
 * run once the order is saved.
 */
#include "exportorders/AbaVenda.h"

#include "exportorders/ParametrosSql.h"
#include "exportorders/VinculoProforma.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

// Shared by the three parties that are clients. The inner join leaves out clients without a row in
// V_ENTIDADE.
const char *const kClientes = "/*PRG# 7313*/ SELECT C.CODIGO_CLIENTE AS \"Código\", C.RAZAO_SOCIAL AS \"Razão Social\" "
                              "FROM KOLVA_FIN.CLIENTE C JOIN KOLVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE";

// Every parameter in these statements must carry the name of a field of the order, because
// pesquisa() binds each one from the field of the same name. A new statement with another
// parameter name needs such a field in the order's query.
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
    // Lists only markets linked to the order's country, which is why pesquisa() refuses to start
    // without one. A market whose ATIVO is null counts as active.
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
    // A null TODAS_EMPRESAS counts as 1, so the form is offered to every company; the company list
    // matters only for the others.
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
    // Offers proformas that no other order holds, whether in ORDEM_VENDA or in
    // ORDEM_VENDA_PROFORMA; the order's own one stays in the list. The -1 matters for an order
    // without an ID: comparing with null would match no row, and proformas already taken would
    // show up. A null SITUACAO counts as 'A' and is left out, a null SITUACAO_APROVACAO counts as
    // 'A' and passes, and a null REGULARIZADO counts as 'N' and is left out. Result column 2 is
    // the number, since the search fills NUMERO_PROFORMA and not the ID.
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

// Tells the searches that stand for a party, which share one exit check in sai(), from those with
// a check of their own, which give nullopt.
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

// Paints the edit's base in the button colour to show it as locked; unlocking takes the base
// colour from the application's palette, not from the widget, whose own may already be changed.
void corDeFundo(QWidget *w, bool botaoFace)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, botaoFace ? w->palette().color(QPalette::Button)
                                         : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

} // namespace

// The object is a child of the page and goes away with it. The order's query is held by reference
// and must outlive it, while the session is asked for through the function at each use.
AbaVenda::AbaVenda(QWidget *aba, db::Query &ordem, db::DataSource *ds, std::function<db::Session &()> sessao)
    : QObject(aba), m_ordem(ordem), m_ds(ds), m_sessao(std::move(sessao))
{
    auto *raiz = new QVBoxLayout(aba);
    QWidget *top = new QWidget(aba);
    top->setObjectName(QStringLiteral("pnlTopoVenda"));
    auto *gTopo = new QGridLayout(top);
    gTopo->setColumnStretch(3, 1);
    raiz->addWidget(top);
    auto *internas = new QTabWidget(aba);
    internas->setObjectName(QStringLiteral("PageControlVenda"));
    m_internas = internas;
    raiz->addWidget(internas, 1);
    // Gives each inner page a grid layout, which linha() and adiciona() rely on when they cast the
    // page's layout. The stretch on column 3 hands spare width to the descriptions.
    auto pagina = [&](const char *nome, const char *titulo) {
        auto *w = new QWidget(internas);
        w->setObjectName(QLatin1String(nome));
        internas->addTab(w, QString::fromUtf8(titulo));
        auto *g = new QGridLayout(w);
        g->setColumnStretch(3, 1);
        return w;
    };
    QWidget *negociacao = TabNegociacao = pagina("TabNegociacao", "Negociação");
    QWidget *condicoes = TabCondicoes = pagina("TabCondicoes", "Condições");
    QWidget *bancarios = TabDadosBancarios = pagina("TabDadosBancarios", "Dados Bancários");
    TabExigencias = pagina("TabExigencias", "Exigências");
    pnlTopo = top;

    // Rows appear in the order of these calls, since linha() appends below what the grid already
    // holds.
    linha(Pesquisa::Proforma, top, "Proforma", "edtProforma", "NUMERO_PROFORMA", "btnProforma", "IMPORTADOR_PROFORMA");
    linha(Pesquisa::Pais, top, "País", "DBEdit6", "CODIGO_PAIS", "b_pais", "DESCRICAO_PAIS");
    linha(Pesquisa::MercadoDestino, top, "Mercado Destino", "dbedtDestinoAbate", "ID_DESTINO_ABATE", "btnDestinoAbate",
          "DESCRICAO_DESTINO_ABATE");
    linha(Pesquisa::Moeda, top, "Moeda", "DBEdit11", "CODIGO_MOEDA", "b_moeda", "DESCRICAO_MOEDA");
    linha(Pesquisa::Idioma, top, "Idioma", "edtIdioma", "ID_IDIOMA", "btnIdioma", "DESCRICAO_IDIOMA");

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

    // The box needs its own grid before linha() can add the agent's row to it. The event filter
    // lets a click on the locked commission explain itself.
    GroupBoxComissao = new QGroupBox(QStringLiteral("Comissão"), negociacao);
    GroupBoxComissao->setObjectName(QStringLiteral("GroupBoxComissao"));
    GroupBoxComissao->setLayout(new QGridLayout());
    GroupBoxComissao->installEventFilter(this);
    // Row 10 lies below the six search rows, which take rows 1 to 6 because an empty grid already
    // counts one row. Controls added later by adiciona() start at row 11.
    static_cast<QGridLayout *>(negociacao->layout())->addWidget(GroupBoxComissao, 10, 0, 1, 4);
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
    // One stored letter for each label above, in the same order; a label that is added or moved
    // needs the same change here.
    rgTipoComissao->setValues({QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("P"),
                               QStringLiteral("D")});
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
    ui::bindField(rgPrePagamento, m_ds, QStringLiteral("PRE_PAGAMENTO"));
    static_cast<QGridLayout *>(condicoes->layout())->addWidget(rgPrePagamento, 10, 0, 1, 4);

    linha(Pesquisa::Banco, bancarios, "Banco Beneficiário", "DBEdit16", "CODIGO_BANCO", "b_banco", "NOME_BANCO");


}

// Creates one searchable row, binds its edit and description to the order and records it under its
// search kind. The parent must already have a grid layout. Each kind has one row: a second call
// with the same kind would replace the first entry in m_linhas.
void AbaVenda::linha(Pesquisa p, QWidget *pai, const char *rotulo, const char *nomeEdit, const char *campo,
                     const char *nomeBotao, const char *campoDescricao)
{
    auto *g = static_cast<QGridLayout *>(pai->layout());
    const int r = g->rowCount();
    Linha l;
    l.edit = new ui::DbEdit(pai);
    l.edit->setObjectName(QLatin1String(nomeEdit));
    ui::bindField(l.edit, m_ds, QLatin1String(campo));
    l.edit->installEventFilter(this);
    l.edit->onExit = [this, p](QWidget &) { sai(p); };
    l.botao = new QToolButton(pai);
    l.botao->setObjectName(QLatin1String(nomeBotao));
    l.botao->setText(QStringLiteral("..."));
    // Keeps the focus in the edit when the button is clicked and keeps the button out of the tab
    // order.
    l.botao->setFocusPolicy(Qt::NoFocus);
    // pesquisa() throws when it refuses, and an exception must not leave a Qt slot, so the call is
    // guarded.
    connect(l.botao, &QToolButton::clicked, this, [this, p] { ui::guard([this, p] { pesquisa(p); }); });
    l.descricao = new ui::DbEdit(pai);
    l.descricao->setObjectName(QStringLiteral("txt") + QLatin1String(nomeEdit));
    ui::bindField(l.descricao, m_ds, QLatin1String(campoDescricao));
    // The description is bound only to show the name that belongs to the code; the user changes it
    // through the code.
    l.descricao->setReadOnly(true);
    l.descricao->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), pai), r, 0);
    g->addWidget(l.edit, r, 1);
    g->addWidget(l.botao, r, 2);
    g->addWidget(l.descricao, r, 3);
    l.campo = QLatin1String(campo);
    m_linhas[p] = l;
}

// Appends a control made elsewhere as a new row, across the three columns that a search row uses
// for edit, button and description. The page becomes its parent and so its owner.
void AbaVenda::adiciona(QWidget *pagina, const QString &rotulo, QWidget *campo)
{
    auto *g = static_cast<QGridLayout *>(pagina->layout());
    const int r = g->rowCount();
    campo->setParent(pagina);
    g->addWidget(new QLabel(rotulo, pagina), r, 0);
    g->addWidget(campo, r, 1, 1, 3);
}

// Serves two purposes: F3 in a search edit acts as its button, and a click on the locked
// commission box shows why it can't be changed.
bool AbaVenda::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        for (auto &[p, l] : m_linhas) {
            if (l.edit == watched) {
                // A locked row has its button disabled, so F3 can't get round the lock; the key is
                // still consumed.
                if (l.botao->isEnabled())
                    l.botao->click();
                return true;
            }
        }
    }
    // A disabled radio group doesn't take the mouse press, which then reaches the box around it.
    // The group's enabled state is set by ConfiguraCamposComissao().
    if (watched == GroupBoxComissao && event->type() == QEvent::MouseButtonPress && !rgTipoComissao->isEnabled())
        ui::showInformation(QStringLiteral("Não é possivel aterar a comissão de uma ordem de venda que ja gerou "
                                           "invoices!\nAltere a comissão dentro do detalhe invoice!"));
    return QObject::eventFilter(watched, event);
}

bool AbaVenda::editando() const
{
    return m_ordem.state() == db::DataSetState::Edit || m_ordem.state() == db::DataSetState::Insert;
}

// Built anew for each check, so it works on the session that is current at that moment and keeps
// nothing from one check to the next.
ChecagensVenda AbaVenda::checagens() const
{
    return ChecagensVenda(m_ordem, m_sessao());
}

// Runs the search dialog for one field and treats the chosen code as if the user had typed it and
// left the edit. A refused search shows its message and then throws SilentAbort, which leaves the
// order as it was.
void AbaVenda::pesquisa(Pesquisa p)
{
    Linha &l = m_linhas.at(p);
    l.edit->setFocus();
    const QVariant pais = m_ordem.fieldByName(QStringLiteral("CODIGO_PAIS")).value();
    // The market's statement filters by country, so a null or zero country code would only give an
    // empty list.
    if (p == Pesquisa::MercadoDestino && (pais.isNull() || pais.toDouble() == 0)) {
        ui::showWarning(QStringLiteral("Informe um País"));
        throw rtl::SilentAbort();
    }
    if (p == Pesquisa::PortoDestino && (pais.isNull() || pais.toString().isEmpty())) {
        ui::showError(QStringLiteral("Informe o País de Origem!"));
        throw rtl::SilentAbort();
    }
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    const DefPesquisa def = defPesquisa(p);
    const QString sql = QString::fromUtf8(def.sql);
    // The dialog keeps the values of parameters of the same name when it sets
    // its statement: bind the order's values first.
    db::Query &q = framework::F_PesquisaGlobal5->Query;
    q.close();
    // The names are read from the statement itself, so a search without parameters binds nothing
    // and a name used twice, as :ID_ORDEM_VENDA is, gets the same value.
    q.sql().setLines({sql});
    for (const QString &nome : db::Params::parseNames(sql))
        q.paramByName(nome).setValue(m_ordem.fieldByName(nome).value());
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(sql, def.resultado, 2, 3, framework::pgWordSearch, QString());
    // Null means that nothing was chosen; returning here avoids putting the order into edit state
    // for no change.
    if (escolhido.isNull())
        return;
    if (!editando())
        m_ordem.edit();
    l.edit->reset();
    m_ordem.fieldByName(l.campo).setValue(escolhido);
    // Writing the field from code is not an exit from the edit, so the exit check is run by hand.
    sai(p);
}

// The single place where a field's exit check is chosen, reached from the edit's onExit, from a
// search, from a proforma's copied values and, for the country, from mostra(). Some checks have
// results that the page must show at once, such as locks and visible fields.
void AbaVenda::sai(Pesquisa p)
{
    if (!m_ordem.active())
        return;
    if (const auto parte = parteDe(p)) {
        checagens().saiParte(*parte);
        // Whether the importer is locked depends on its code being filled, which may just have
        // changed.
        if (p == Pesquisa::Importador)
            BloqueiaCamposProforma();
        return;
    }
    switch (p) {
    case Pesquisa::Pais: {
        // The country decides whether the destination market may be edited, besides the visibility
        // that the market's own check also sets.
        const ResultadoPais r = checagens().saiPais();
        travaEdit(Pesquisa::MercadoDestino, r.mercadoTravado);
        contraMarcaVisivel(r.exigeContraMarca);
        break;
    }
    case Pesquisa::MercadoDestino: contraMarcaVisivel(checagens().saiMercado()); break;
    case Pesquisa::PortoDestino: checagens().saiPorto(); break;
    case Pesquisa::Moeda: checagens().saiMoeda(); break;
    case Pesquisa::FormaPagamento:
        checagens().saiFormaPagamento();
        // The payment form decides whether the prepayment choice is open.
        HabilitaPrePagamento();
        break;
    case Pesquisa::Incoterms: checagens().saiIncoterms(); break;
    case Pesquisa::Banco: checagens().saiBanco(); break;
    case Pesquisa::Idioma: checagens().saiIdioma(); break;
    case Pesquisa::Proforma: saiProforma(); break;
    default: break;
    }
}

// Locks or opens a whole row. Disabling the button matters as much as the read-only edit, because
// the search writes to the field directly and F3 follows the button's state.
void AbaVenda::travaEdit(Pesquisa p, bool travado)
{
    Linha &l = m_linhas.at(p);
    l.edit->setReadOnly(travado);
    corDeFundo(l.edit, travado);
    l.botao->setEnabled(!travado);
}

// Prepares the page for the order being shown. The proforma number is remembered so that
// saiProforma() can tell a real change from a mere exit, and a link still waiting from another
// order is dropped.
void AbaVenda::mostra()
{
    numeroProformaOld = m_ordem.fieldByName(QStringLiteral("NUMERO_PROFORMA")).asString();
    m_proformaVinculada = QVariant();
    if (m_ordem.active() && !m_ordem.isEmpty()) {
        // The country's check at every show; a refusal here shows its message only.
        ui::guard([this] { sai(Pesquisa::Pais); });
        HabilitaMoeda();
        HabilitaPrePagamento();
    }
    // Runs without an order too: no proforma is linked then, and the rows it governs are opened.
    BloqueiaCamposProforma();
}

void AbaVenda::TabDadosShow()
{
    if (!m_ordem.active())
        return;
    // An order without an ID matches no invoice, so the count is 0 and the commission stays open.
    const QVariant invoices = valorSql(m_sessao(), QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :1"),
                                       {m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value()});
    ConfiguraCamposComissao(invoices.toInt() == 0);
    m_internas->setCurrentIndex(0);
}

// True opens the commission fields, false locks them. The radio group's state also decides whether
// a click on the box shows the message in eventFilter().
void AbaVenda::ConfiguraCamposComissao(bool onOff)
{
    for (ui::DbEdit *e : {edit(Pesquisa::Agente), edtPercentualComissao}) {
        e->setReadOnly(!onOff);
        corDeFundo(e, !onOff);
    }
    rgTipoComissao->setEnabled(onOff);
    botao(Pesquisa::Agente)->setEnabled(onOff);
}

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

// A proforma is linked when ID_PROFORMA is neither null nor zero; its currency, country, port,
// payment form and incoterms then can't be changed here. Calling it again is harmless, as each
// lock is worked out anew from the order.
void AbaVenda::BloqueiaCamposProforma()
{
    const QVariant id = m_ordem.active() ? m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value() : QVariant();
    const bool vinculada = !id.isNull() && id.toDouble() != 0;
    for (Pesquisa p : {Pesquisa::Moeda, Pesquisa::Pais, Pesquisa::PortoDestino, Pesquisa::FormaPagamento,
                       Pesquisa::Incoterms})
        travaEdit(p, vinculada);
    // A linked proforma may bring no importer. The row then stays open for the user to fill in,
    // and locks once a code is there. With a closed query the first condition is false and the
    // field isn't read.
    const bool importadorTravado =
        vinculada && !m_ordem.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asString().isEmpty();
    travaEdit(Pesquisa::Importador, importadorTravado);
}

// Reacts to a changed proforma number: refuses the change, removes the link, or checks and links
// the new proforma. The ID and the importer's name always have to follow the number, so each path
// that ends without a proforma clears them.
void AbaVenda::saiProforma()
{
    db::Field &numero = m_ordem.fieldByName(QStringLiteral("NUMERO_PROFORMA"));
    db::Field &id = m_ordem.fieldByName(QStringLiteral("ID_PROFORMA"));
    db::Field &importador = m_ordem.fieldByName(QStringLiteral("IMPORTADOR_PROFORMA"));
    const QString novo = numero.asString();
    // Leaving the edit without a change must not copy the proforma's values over the order again.
    // An empty number still clears a leftover ID, but only while the order is being edited.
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
        // Puts the former number back, with an empty one returning as null, so that number and ID
        // agree again before the abort.
        numero.setValue(numeroProformaOld.isEmpty() ? QVariant() : QVariant(numeroProformaOld));
        throw rtl::SilentAbort();
    }
    if (novo.isEmpty()) {
        id.clear();
        importador.clear();
        // With no link waiting, saving the order leaves its production companies alone.
        m_proformaVinculada = QVariant();
    } else {
        const ResultadoProforma r = checaProforma(m_sessao(), novo, m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(),
                                                  m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        if (!r.recusa.isEmpty()) {
            ui::showWarning(r.recusa);
            id.clear();
            numero.clear();
            importador.clear();
            // The locks depend on the ID just cleared, so they are renewed before the throw skips
            // the rest.
            BloqueiaCamposProforma();
            throw rtl::SilentAbort();
        }
        // The ID has to be in place before aplicaDadosProforma(), which takes the waiting link
        // from this field and locks the rows by it.
        id.setValue(r.proforma.value(QStringLiteral("ID_PROFORMA")));
        importador.setValue(r.proforma.value(QStringLiteral("IMPORTADOR_PROFORMA")));
        recarregaProdutos();
    }
    aplicaDadosProforma(novo, numeroProformaOld);
    // From here on the new number is the one to compare with: after a change from "10" to "12",
    // leaving the edit again with "12" does nothing.
    numeroProformaOld = numero.asString();
}

// Copies the proforma's terms into the order when the number changed to a non-empty one; with an
// emptied number it only renews the locks. The proforma is fetched again here, so the method
// doesn't depend on its caller's result.
void AbaVenda::aplicaDadosProforma(const QString &numeroNovo, const QString &numeroAntigo)
{
    if (numeroNovo != numeroAntigo && !numeroNovo.isEmpty()) {
        const ResultadoProforma r =
            checaProforma(m_sessao(), numeroNovo, m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(),
                          m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        if (!r.proforma.isEmpty()) {
            const QVariantMap &pf = r.proforma;
            if (editando()) {
                // Writes one field and then runs its exit check, as if the user had typed the
                // value. The write goes to the field and not to the edit, so rows locked along the
                // way don't stop it. A check that throws ends the copying, and the link isn't
                // marked for saving.
                auto copia = [&](const char *campo, const char *coluna, std::optional<Pesquisa> saida) {
                    m_ordem.fieldByName(QLatin1String(campo)).setValue(pf.value(QLatin1String(coluna)));
                    if (saida)
                        sai(*saida);
                };
                copia("PRE_PAGAMENTO", "PRE_PAGAMENTO", std::nullopt);
                copia("CODIGO_MOEDA", "CODIGO_MOEDA", Pesquisa::Moeda);
                copia("CODIGO_CLIENTE", "CODIGO_IMPORTADOR", Pesquisa::Importador);
                // The country goes in before the port, which is chosen among that country's ports.
                copia("CODIGO_PAIS", "CODIGO_PAIS", Pesquisa::Pais);
                copia("PORTO_DESTINO", "PORTO_DESTINO", Pesquisa::PortoDestino);
                copia("CODIGO_FORMA_PAGAMENTO", "CODIGO_FORMA_PAGAMENTO", Pesquisa::FormaPagamento);
                copia("CODIGO_INCOTERMS", "CODIGO_INCOTERMS", Pesquisa::Incoterms);
                copia("ENDERECO_CLIENTE", "ENDERECO", std::nullopt);
            }
            // The production companies follow when the order is saved.
            m_proformaVinculada = m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value();
        }
    }
    BloqueiaCamposProforma();
}

// Has to be called when the order is saved and its ID is known. It acts only if a proforma was
// linked since the page was shown or last saved, so an ordinary save doesn't replace the
// production companies.
void AbaVenda::gravaEmpresasProforma()
{
    if (m_proformaVinculada.isNull())
        return;
    // Read again from the order, because the link may have been removed after it was marked.
    const QVariant id = m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value();
    if (!id.isNull() && id.toDouble() != 0)
        substituiEmpresasProducao(m_sessao(), m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value(), id);
    // Cleared only after the replacement succeeded; if that throws, the mark stays and the next
    // save tries again.
    m_proformaVinculada = QVariant();
}

} // namespace kolva::exportorders
