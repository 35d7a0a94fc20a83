/*
 * Edits a cost row directly in the item dialog's Q_Distrib, so both dialogs share the same current
 * row and its events. The constructor binds the controls and installs the dataset handlers that
 * number a new row, remember its former value and refuse a bad one; the destructor removes them.
 * FormShow must run before codes are checked, because it reads the company and the chart setting
 * that select the commitment statement and the cost-object rule. Leaving a code field checks it
 * and fills its description, and Q_DistribBeforePost repeats the wider checks when the row is
 * posted. A refusal shows a message and throws SilentAbort, which stops the calling operation.
 */
#include "purchasing/OrdemCompraDiretaDetalheItemDistribuicao.h"

#include "core/Kolva.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"
#include "purchasing/ContaContabilSql.h"
#include "purchasing/EventosEdit.h"
#include "purchasing/TotalItemCompra.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace kolva::purchasing {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// For display: the limits are checked on the field values themselves, not on this rounded text.
QString dinheiro(double v) { return rtl::FormatFloat(QStringLiteral("###,###,##0.00"), v); }

} // namespace

// The item dialog must already have created Q_Distrib and DS_Distrib, since the controls and
// handlers below attach to them. It is kept in m_item as a plain pointer and has to outlive this
// dialog.
TF_OrdemCompraDiretaDetalheItemDistribuicao::TF_OrdemCompraDiretaDetalheItemDistribuicao(TF_OrdemCompraDiretaDetalheItem *item)
    : TCF_DetailGridXE(item), m_item(item)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalheItemDistribuicao"));
    setWindowTitle(QStringLiteral("Distribuição Financeira"));
    setConnection(item->conexao());
    db::DataSource *ds = item->DS_Distrib;
    auto *form = new QFormLayout(clientArea());
    auto *totais = new QHBoxLayout;
    txtDistribuido = new QLabel(clientArea());
    txtDistribuido->setObjectName(QStringLiteral("txtDistribuido"));
    txtADistribuir = new QLabel(clientArea());
    txtADistribuir->setObjectName(QStringLiteral("txtADistribuir"));
    totais->addWidget(new QLabel(QStringLiteral("Distribuído"), clientArea()));
    totais->addWidget(txtDistribuido);
    totais->addWidget(new QLabel(QStringLiteral("A Distribuir"), clientArea()));
    totais->addWidget(txtADistribuir);
    totais->addStretch();
    form->addRow(totais);
    dbValor = new ui::DbNumericEdit(clientArea());
    dbValor->setObjectName(QStringLiteral("dbValor"));
    ui::bindField(dbValor, ds, QStringLiteral("VALOR"));
    form->addRow(QStringLiteral("Valor"), dbValor);
    // Builds one form line of code field, search button and description, and hands the three
    // widgets back through the reference parameters. The code and the description are bound to
    // separate fields of the same row, so whoever sets the code must also set its description.
    auto codigo = [&](ui::DbEdit *&e, const char *nome, const char *campo, QToolButton *&b, const char *nomeBotao,
                      ui::DbLineEdit *&t, const char *nomeTexto, const char *campoTexto, QLabel *rotulo) {
        e = new ui::DbEdit(clientArea());
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(110);
        ui::bindField(e, ds, QString::fromLatin1(campo));
        b = ui::makeSpeedButton(clientArea(), QString::fromLatin1(nomeBotao), QStringLiteral("..."), QStringLiteral("Pesquisa"));
        new TeclaF3(e, b);
        t = new ui::DbLineEdit(clientArea());
        t->setObjectName(QString::fromLatin1(nomeTexto));
        ui::bindField(t, ds, QString::fromLatin1(campoTexto));
        t->setReadOnly(true);
        // The description is filled by the lookups, so Tab skips it and goes on to the next code.
        t->setFocusPolicy(Qt::NoFocus);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(b);
        h->addWidget(t, 1);
        form->addRow(rotulo, h);
    };
    // Kept in a member because FormShow changes this caption with the chart in use.
    Label4 = new QLabel(QStringLiteral("Empenho"), clientArea());
    Label4->setObjectName(QStringLiteral("Label4"));
    codigo(dbEmpenho, "dbEmpenho", "CODIGO_EMPENHO", b_Empenho, "b_Empenho", txtEmpenho, "dbLbl_Empenho", "DESCRICAO_EMPENHO",
           Label4);
    codigo(dbObjCusto, "dbObjCusto", "CODIGO_OBJETO_CUSTO", b_ObjCusto, "b_ObjCusto", txtObjCusto, "dbLbl_Objeto",
           "DESCRICAO_OBJ", new QLabel(QStringLiteral("Objeto Custo"), clientArea()));
    // The click handlers can throw SilentAbort, for example through dbEmpenhoExit, and an
    // exception must not leave a Qt slot; ui::guard stands between the two.
    connect(b_Empenho, &QToolButton::clicked, this, [this] { ui::guard([&] { b_EmpenhoClick(); }); });
    connect(b_ObjCusto, &QToolButton::clicked, this, [this] { ui::guard([&] { b_ObjCustoClick(); }); });
    // m_contaContabil owns the query and Q_ContaContabil is a plain alias to it. The text is set
    // once here; verifica_conta_contabil binds the parameters and reopens it for each account.
    m_contaContabil = std::make_unique<db::Query>(*item->conexao());
    Q_ContaContabil = m_contaContabil.get();
    Q_ContaContabil->sql() << sql::contaContabil();
    dbEmpenho->onExit = [this](QWidget &) { dbEmpenhoExit(); };
    dbObjCusto->onExit = [this](QWidget &) { dbObjCustoExit(); };
    resize(560, 180);
    FirstTabField = dbValor;

    db::Query &q = *item->Q_Distrib;
    // A new row has no former value, so its whole amount counts against what is left of the item.
    q.beforeInsert = [this](db::DataSet &) { m_item->Valor_Antigo_Distrib = 0; };
    // The value has to be taken before editing starts, because by the time of the post VALOR
    // already holds the typed amount. Changing 100 to 120 thus gives the limit check both 120 and
    // 100.
    q.beforeEdit = [this](db::DataSet &) { m_item->Valor_Antigo_Distrib = linha("VALOR").asFloat(); };
    // Links the row to the item on screen and gives it its key as soon as it is opened. The
    // starting value 0 is one that Q_DistribBeforePost refuses, so the row can't be posted until
    // an amount is entered.
    q.afterInsert = [this](db::DataSet &) {
        linha("ID_ITEM_COMPRA_CUSTO")
            .setAsFloat(core::ProximoSequencial(*m_item->conexao()->session(), QStringLiteral("KOLVA_MAT.SQ_ITEM_COMPRA_CUSTO")));
        linha("ID_ITEM_COMPRA").setValue(m_item->MainTable->fieldByName(QStringLiteral("ID_ITEM_COMPRA")).value());
        linha("VALOR").setAsFloat(0);
    };
    q.beforePost = [this](db::DataSet &) { Q_DistribBeforePost(); };
}

TF_OrdemCompraDiretaDetalheItemDistribuicao::~TF_OrdemCompraDiretaDetalheItemDistribuicao()
{
    // The query belongs to the item dialog and the handlers capture this object. Left in place,
    // they would run on a destroyed dialog at the next insert, edit or post of a cost row.
    db::Query &q = *m_item->Q_Distrib;
    q.beforeInsert = nullptr;
    q.beforeEdit = nullptr;
    q.afterInsert = nullptr;
    q.beforePost = nullptr;
}

// Gives a field of whichever cost row is current, so a reference kept across a move to another row
// shows that other row's value.
db::Field &TF_OrdemCompraDiretaDetalheItemDistribuicao::linha(const char *nome) const
{
    return m_item->Q_Distrib->fieldByName(QString::fromLatin1(nome));
}

// Runs at each show and again from B_NovoClick, so everything that depends on the row or on the
// configuration is refreshed here rather than in the constructor.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::FormShow()
{
    FirstTabField = dbValor;
    TCF_DetailGridXE::FormShow();
    Empresa = m_item->editor().lista().MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    // A null in the configuration counts as the classic chart.
    plano_contas_unificado =
        core::BuscaConfiguracao(*m_item->conexao()->session(), QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt() == 1 ? 1 : 0;
    // The lock left by the previous row's account is lifted first; the test below puts it back if
    // the account of the row being edited asks for it. A new row has no account yet and starts
    // free.
    liberaObjeto(true);
    if (m_item->Q_Distrib->state() == db::DataSetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(linha("CODIGO_EMPENHO").value());
    Label4->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // These figures are as of the last opening of Q_TotalDistrib and don't follow the amount while
    // it is being typed.
    db::Query &t = *m_item->Q_TotalDistrib;
    txtDistribuido->setText(dinheiro(t.fieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).asFloat()));
    txtADistribuir->setText(dinheiro(t.fieldByName(QStringLiteral("VALOR_A_DISTRIBUIR")).asFloat()));
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::B_NovoClick()
{
    TCF_DetailGridXE::B_NovoClick();
    // The totals are reopened before FormShow because it copies them to the labels.
    // Q_DistribBeforePost also takes the limit for the next row from this query.
    m_item->AbreTotalDistribuicao();
    FormShow();
}

// Typing and searching are locked together. The field stays readable, and code can still write the
// cost object through the dataset while it is locked.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::liberaObjeto(bool livre)
{
    b_ObjCusto->setEnabled(livre);
    dbObjCusto->setReadOnly(!livre);
}

// Leaves Q_ContaContabil open on the given account, and b_ObjCustoClick and
// verificaContaPlanoUnificado go on reading it. With a cost centre of 1 and one object, the object
// is filled in and locked; with 1 and three objects, the user chooses; with 0, the object is
// cleared and locked. Empresa must be set beforehand.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::verifica_conta_contabil(const QVariant &codigo_empenho)
{
    db::Query &conta = *Q_ContaContabil;
    conta.close();
    conta.paramByName(QStringLiteral("CODIGO_EMPENHO")).setValue(codigo_empenho);
    conta.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(Empresa);
    conta.open();
    db::Query &q = *m_item->Q_Distrib;
    // Fields can be written only while the row is in edit or insert state. A row already in one of
    // these is left as it is, so pending input survives.
    if (q.state() == db::DataSetState::Browse)
        q.edit();
    // An account the query doesn't find counts as having no cost centre and no objects, so it ends
    // in the last branch.
    const int centro = conta.isEmpty() ? 0 : conta.fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).asInteger();
    const int objetos = conta.isEmpty() ? 0 : conta.fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).asInteger();
    if (centro == 1 && objetos == 1) {
        // The account fixes its only cost object.
        linha("CODIGO_OBJETO_CUSTO").setValue(conta.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value());
        linha("DESCRICAO_OBJ").setValue(conta.fieldByName(QStringLiteral("DESCRICAO")).value());
        liberaObjeto(false);
    } else if (centro != 0) {
        // Covers a cost centre with no object or with several: the code already in the row is
        // kept, since nothing here can decide it.
        liberaObjeto(true);
    } else {
        linha("CODIGO_OBJETO_CUSTO").clear();
        linha("DESCRICAO_OBJ").clear();
        liberaObjeto(false);
    }
}

namespace {

// Pairs a statement with the message for its refusal, so the text names the conditions that the
// statement tests.
struct CasoValidacao {
    sql::CasoEmpenho caso;
    QString mensagem;
};

// The commitments this row may use, by the item's application and the chart.
CasoValidacao casoDoItem(const QString &tipoAplicacao, bool unificado)
{
    // The application is tested before the chart. Type "A" gets GrupoMaterial with either chart,
    // while "E" gets PlanoUnificado with the unified chart and EmpenhoUsuario with the classic
    // one.
    if (tipoAplicacao != QLatin1String("E"))
        return {sql::CasoEmpenho::GrupoMaterial,
                QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no grupo "
                               "famila deste material! Verifique o cadastro de Conta Contábil!")};
    if (unificado)
        return {sql::CasoEmpenho::PlanoUnificado,
                QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como "
                               "visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!")};
    return {sql::CasoEmpenho::EmpenhoUsuario,
            QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo "
                           "ou não ser um empenho financeiro! Verifique no cadastro de empenho!")};
}

// Binds the parameters a commitment statement names.
void ligaParametros(db::Query &q, const QVariantMap &valores)
{
    // Values whose name the statement doesn't use are ignored, so a caller can pass one full set
    // for whichever statement was chosen. A parameter without a matching value is left unbound.
    for (db::Param &p : q.params())
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (it.key().compare(p.name(), Qt::CaseInsensitive) == 0)
                p.setValue(it.value());
}

} // namespace

// An empty code is accepted and just clears the description. Otherwise the account's cost-object
// rule is applied first and then the code is tested against the statement for this item;
// b_EmpenhoClick sends a searched code through the same path.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbEmpenhoExit()
{
    const db::Field &codigo = linha("CODIGO_EMPENHO");
    if (codigo.isNull() || codigo.asString().trimmed().isEmpty()) {
        linha("DESCRICAO_EMPENHO").clear();
        return;
    }
    const QVariant empenho = codigo.value();
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(empenho);
    const CasoValidacao caso =
        casoDoItem(m_item->MainTable->fieldByName(QStringLiteral("TIPO_APLICACAO")).asString(), plano_contas_unificado == 1);
    db::Query valida(*m_item->conexao());
    // False asks for the statement that tests the one code bound to EMPENHO. The search in
    // b_EmpenhoClick passes true and supplies no EMPENHO, as it lists the candidates.
    valida.sql() << sql::empenhosPermitidos(caso.caso, false);
    ligaParametros(valida, {{QStringLiteral("EMPENHO"), empenho},
                            {QStringLiteral("MATERIAL"), m_item->MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()},
                            {QStringLiteral("EMPRESA"), Empresa},
                            {QStringLiteral("USUARIO"), m_item->conexao()->session()->user()}});
    valida.open();
    // No row means the code may not be used here. It stays in the field with the focus on it, and
    // the exception ends the exit before a description is looked up.
    if (valida.isEmpty()) {
        ui::showWarning(caso.mensagem);
        dbEmpenho->setFocus();
        throw rtl::SilentAbort();
    }
    linha("DESCRICAO_EMPENHO")
        .setValue(core::BuscaCampo(*m_item->conexao()->session(), QStringLiteral("KOLVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("CODIGO_EMPENHO"), QString(), empenho));
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::b_EmpenhoClick()
{
    dbEmpenho->setFocus();
    const CasoValidacao caso =
        casoDoItem(m_item->MainTable->fieldByName(QStringLiteral("TIPO_APLICACAO")).asString(), plano_contas_unificado == 1);
    QVariantMap parametros;
    const QString texto = sql::empenhosPermitidos(caso.caso, true);
    // Collects values just for the parameters this statement contains, under the spelling it uses,
    // since the three cases need different ones.
    for (const QString &nome : db::Params::parseNames(texto)) {
        if (nome.compare(QLatin1String("MATERIAL"), Qt::CaseInsensitive) == 0)
            parametros[nome] = m_item->MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value();
        else if (nome.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0)
            parametros[nome] = Empresa;
        else if (nome.compare(QLatin1String("USUARIO"), Qt::CaseInsensitive) == 0)
            parametros[nome] = m_item->conexao()->session()->user();
    }
    const QVariant escolhido = framework::F_PesquisaGlobalXE->Open(texto, parametros, 2, 2, 1, framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    // Editing starts after a choice has been made, so a search closed without one leaves a browsed
    // row untouched.
    db::Query &q = *m_item->Q_Distrib;
    if (q.state() == db::DataSetState::Browse)
        q.edit();
    linha("CODIGO_EMPENHO").setValue(escolhido);
    linha("DESCRICAO_EMPENHO")
        .setValue(core::BuscaCampo(*m_item->conexao()->session(), QStringLiteral("KOLVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("CODIGO_EMPENHO"), QStringLiteral("ATIVO = 1"), escolhido));
    // The code was written through the dataset, so the control is reset before the exit check is
    // run by hand. That check applies the cost-object rule and validates the choice as if it had
    // been typed.
    dbEmpenho->reset();
    dbEmpenhoExit();
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::b_ObjCustoClick()
{
    dbObjCusto->setFocus();
    QString texto = QStringLiteral("SELECT CODIGO_OBJETO_CUSTO AS \"Código\", DESCRICAO AS \"Descrição\" "
                                   "FROM KOLVA_GER.OBJETO_CUSTO WHERE ATIVO = 1");
    QString ordem = QStringLiteral("Código");
    QVariantMap parametros;
    // Q_ContaContabil may still hold another account, so it is reopened for the row's current one.
    // With three linked objects the search is limited to those three; with none or one, the
    // general list of active objects stays.
    if (plano_contas_unificado == 1) {
        verifica_conta_contabil(linha("CODIGO_EMPENHO").value());
        if (!Q_ContaContabil->isEmpty() && Q_ContaContabil->fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).asInteger() > 1) {
            texto = sql::objetosDaConta();
            // The ordering column named above is an alias of the general statement, so it is
            // dropped along with that text.
            ordem.clear();
            parametros[QStringLiteral("CONTA")] = Q_ContaContabil->fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value();
        }
    }
    const QVariant escolhido = framework::F_PesquisaGlobalXE->Open(texto, parametros, 1, 2, 1, framework::pgWordSearch, ordem);
    if (escolhido.isNull())
        return;
    db::Query &q = *m_item->Q_Distrib;
    if (q.state() == db::DataSetState::Browse)
        q.edit();
    linha("CODIGO_OBJETO_CUSTO").setValue(escolhido);
    linha("DESCRICAO_OBJ")
        .setValue(core::BuscaCampo(*m_item->conexao()->session(), QStringLiteral("KOLVA_GER.OBJETO_CUSTO"),
                                   QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral(" ATIVO = 1 "),
                                   escolhido));
    dbObjCusto->reset();
}

// The code typed stays in the row whatever the lookup finds.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbObjCustoExit()
{
    // A row may go without a cost object, so an empty code is no error here.
    const db::Field &codigo = linha("CODIGO_OBJETO_CUSTO");
    if (codigo.isNull() || codigo.asString().trimmed().isEmpty()) {
        linha("DESCRICAO_OBJ").clear();
        return;
    }
    db::Query q(*m_item->conexao());
    q.sql() << QStringLiteral("SELECT DESCRICAO, ATIVO FROM KOLVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :CODIGO");
    q.paramByName(QStringLiteral("CODIGO")).setValue(codigo.value());
    q.open();
    // An unknown code and an inactive one get different messages; an empty text means that the
    // object was found and is active.
    const QString texto = q.isEmpty() ? QStringLiteral("\"Objeto de Custo\" não encontrado!")
                          : q.fieldByName(QStringLiteral("ATIVO")).asInteger() != 1
                              ? QStringLiteral("\"Objeto de Custo\" não ativado!")
                              : QString();
    if (!texto.isEmpty()) {
        ui::showWarning(texto, kAdvertencia);
        dbObjCusto->setFocus();
        throw rtl::SilentAbort();
    }
    linha("DESCRICAO_OBJ").setValue(q.fieldByName(QStringLiteral("DESCRICAO")).value());
}

// The amount is checked before the tests that query the database. The chart check must precede the
// approval check, because it can set or clear the cost object that the approval check reads. An
// exception from any of them keeps the row from being posted.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::Q_DistribBeforePost()
{
    const double valor = linha("VALOR").asFloat();
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // amounts.
    if (!(valor > 0)) {
        ui::showError(QStringLiteral("O Valor deve ser maior do que 0 (zero)."), kAdvertencia);
        throw rtl::SilentAbort();
    }
    // The remainder was worked out with the row's former value, so that value goes along. For an
    // item of 1000 with rows of 400 and 350, 250 is left; changing 350 to 500 passes 250, 500 and
    // 350, a rise of 150.
    const double aDistribuir = m_item->Q_TotalDistrib->fieldByName(QStringLiteral("VALOR_A_DISTRIBUIR")).asFloat();
    if (ultrapassaADistribuir(aDistribuir, valor, m_item->Valor_Antigo_Distrib)) {
        ui::showError(QStringLiteral("Valor a ser distribuído foi ultrapassado !"));
        throw rtl::SilentAbort();
    }
    if (plano_contas_unificado == 1)
        verificaContaPlanoUnificado();
    verificaRegrasAlcada();
}

// With the unified chart: the account's cost-object rule, the cost object
// among the account's, none without cost centre, and the account itself
// valid for the company.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::verificaContaPlanoUnificado()
{
    // Repeated at the post because the account may have been set without leaving its field. It
    // also makes sure that Q_ContaContabil holds this row's account for the tests below.
    verifica_conta_contabil(linha("CODIGO_EMPENHO").value());
    db::Query &conta = *Q_ContaContabil;
    db::Connection &c = *m_item->conexao();
    // An account without linked objects skips this test. With links, an empty cost object is
    // refused as well, since a comparison with null matches no row.
    if (!conta.isEmpty() && conta.fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).asInteger() >= 1) {
        db::Query objeto(c);
        objeto.sql() << QStringLiteral("/*PRG #1507*/ SELECT 1 FROM KOLVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO L")
                     << QStringLiteral("JOIN KOLVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO")
                     << QStringLiteral("WHERE L.CODIGO_CONTA_CONTABIL = :CONTA AND L.CODIGO_OBJETO_CUSTO = :OBJETO AND O.ATIVO = 1");
        objeto.paramByName(QStringLiteral("CONTA")).setValue(conta.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value());
        objeto.paramByName(QStringLiteral("OBJETO")).setValue(linha("CODIGO_OBJETO_CUSTO").value());
        objeto.open();
        if (objeto.isEmpty()) {
            ui::showError(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "));
            throw rtl::SilentAbort();
        }
    }
    if (!conta.isEmpty() && conta.fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).asInteger() == 0) {
        linha("CODIGO_OBJETO_CUSTO").clear();
        linha("DESCRICAO_OBJ").clear();
    }
    // A row without an account passes; the test below applies to a code that was filled in.
    if (linha("CODIGO_EMPENHO").isNull())
        return;
    db::Query valida(c);
    // Uses the unified statement whatever the item's application, so a row of an "A" item, tested
    // by material group on exit, has to satisfy this one too.
    valida.sql() << sql::empenhosPermitidos(sql::CasoEmpenho::PlanoUnificado, false);
    ligaParametros(valida, {{QStringLiteral("EMPENHO"), linha("CODIGO_EMPENHO").value()}, {QStringLiteral("EMPRESA"), Empresa}});
    valida.open();
    if (valida.isEmpty()) {
        ui::showError(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                                     "É necessário configurá-la no cadastro de Plano de Contas! "));
        throw rtl::SilentAbort();
    }
}

// With the company's approval rules on, an item of direct application takes
// only cost objects with a rule, and the same rule as its first cost row's
// object. A refusal also lets the item dialog close without its check.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::verificaRegrasAlcada()
{
    db::Connection &c = *m_item->conexao();
    const int empresa = m_item->editor().lista().empresaEscolhida();
    db::Query parametro(c);
    parametro.sql() << QStringLiteral("SELECT COALESCE(ATIVAR_ALCADAS_COMPRAS, 0) AS ATIVAR FROM KOLVA_MAT.PARAMETRO_MATERIAIS")
                    << QStringLiteral("WHERE CODIGO_EMPRESA = :EMPRESA");
    parametro.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
    parametro.open();
    // The rules are skipped when the company has no parameter row, when they are switched off, or
    // when the item's application is not "A".
    if (parametro.isEmpty() || parametro.fieldByName(QStringLiteral("ATIVAR")).asInteger() != 1
        || m_item->MainTable->fieldByName(QStringLiteral("TIPO_APLICACAO")).asString() != QLatin1String("A"))
        return;

    // The first row is the one with the lowest key in the table, not in the grid. While the item
    // has no stored row, x becomes 0.
    db::Query primeiro(c);
    primeiro.sql() << QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ITEM")
                   << QStringLiteral("ORDER BY ID_ITEM_COMPRA_CUSTO LIMIT 1");
    primeiro.paramByName(QStringLiteral("ITEM")).setValue(linha("ID_ITEM_COMPRA").value());
    primeiro.open();
    const qint64 x = primeiro.isEmpty() ? 0 : primeiro.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asInteger();

    // The %1 takes a parameter name, so the same text can select the rules of this row's object
    // and of the first row's object within one statement.
    const QString regras = QStringLiteral(
        "SELECT W.ALCADA_VALOR, W.NIVEL_1, W.NIVEL_2, W.NIVEL_3, W.NIVEL_4 FROM KOLVA_GER.ALCADA_WF_CUSTO C "
        "JOIN KOLVA_GER.ALCADA_WF W ON W.ID_ALCADA_WF = C.ID_ALCADA_WF "
        "WHERE W.CODIGO_EMPRESA = :EMPRESA AND C.CODIGO_OBJETO_CUSTO = %1");
    const QString objeto = linha("CODIGO_OBJETO_CUSTO").asString();
    const QString inicio = QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque a Regra de "
                                          "Alçada para o Objeto de Custo ")
                           + objeto + QStringLiteral(" - ") + linha("DESCRICAO_OBJ").asString();
    // Each call ends in an exception, so the code after it runs only for an accepted object. The
    // flag is set before the message, so it already holds when control returns to the item dialog.
    auto recusa = [&](const QString &texto) {
        m_item->vNaoValidarDistribuicao = true;
        ui::showWarning(texto);
        throw rtl::SilentAbort();
    };
    db::Query doObjeto(c);
    doObjeto.sql() << regras.arg(QStringLiteral(":OBJETO"));
    doObjeto.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
    doObjeto.paramByName(QStringLiteral("OBJETO")).setValue(linha("CODIGO_OBJETO_CUSTO").value());
    doObjeto.open();
    if (doObjeto.isEmpty())
        recusa(inicio);
    // Rules are compared by limit and four levels, not by their key. Two objects whose rules both
    // have limit 5000 and the same levels give one group and pass; limits of 5000 and 8000 give
    // two and are refused. Without a first row, this object's own rules are all that is counted,
    // provided none is linked to object 0.
    db::Query grupos(c);
    grupos.sql() << QStringLiteral("SELECT COUNT(*) AS GRUPOS FROM (SELECT DISTINCT ALCADA_VALOR, NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4 FROM (")
                 << regras.arg(QStringLiteral(":OBJETO")) << QStringLiteral("UNION ALL")
                 << regras.arg(QStringLiteral(":PRIMEIRO")) << QStringLiteral(") R) D");
    grupos.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
    grupos.paramByName(QStringLiteral("OBJETO")).setValue(linha("CODIGO_OBJETO_CUSTO").value());
    grupos.paramByName(QStringLiteral("PRIMEIRO")).setValue(x);
    grupos.open();
    if (grupos.fieldByName(QStringLiteral("GRUPOS")).asInteger() > 1)
        recusa(inicio + QStringLiteral(" diverge da regra dos ítens já incluídos!"));
}

} // namespace kolva::purchasing
