#include "purchasing/OrdemCompraDiretaDetalheItemDistribuicao.h"

#include "core/Kolva.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Interaction.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"
#include "purchasing/TotalItemCompra.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kolva::purchasing {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

QString dinheiro(double v) { return rtl::FormatFloat(QStringLiteral("###,###,##0.00"), v); }

} // namespace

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
    auto codigo = [&](ui::DbEdit *&e, const char *nome, const char *campo, ui::DbLineEdit *&t, const char *nomeTexto,
                      const char *campoTexto, const char *rotulo) {
        e = new ui::DbEdit(clientArea());
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaximumWidth(110);
        ui::bindField(e, ds, QString::fromLatin1(campo));
        t = new ui::DbLineEdit(clientArea());
        t->setObjectName(QString::fromLatin1(nomeTexto));
        ui::bindField(t, ds, QString::fromLatin1(campoTexto));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(t, 1);
        form->addRow(QString::fromUtf8(rotulo), h);
    };
    codigo(dbEmpenho, "dbEmpenho", "CODIGO_EMPENHO", txtEmpenho, "txtEmpenho", "DESCRICAO_EMPENHO", "Conta Contábil");
    codigo(dbObjCusto, "dbObjCusto", "CODIGO_OBJETO_CUSTO", txtObjCusto, "txtObjCusto", "DESCRICAO_OBJ", "Objeto Custo");
    dbEmpenho->onExit = [this](QWidget &) { dbEmpenhoExit(); };
    dbObjCusto->onExit = [this](QWidget &) { dbObjCustoExit(); };
    resize(560, 180);
    FirstTabField = dbValor;

    db::Query &q = *item->Q_Distrib;
    q.beforeInsert = [this](db::DataSet &) { m_item->Valor_Antigo_Distrib = 0; };
    q.beforeEdit = [this](db::DataSet &) { m_item->Valor_Antigo_Distrib = linha("VALOR").asFloat(); };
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
    db::Query &q = *m_item->Q_Distrib;
    q.beforeInsert = nullptr;
    q.beforeEdit = nullptr;
    q.afterInsert = nullptr;
    q.beforePost = nullptr;
}

db::Field &TF_OrdemCompraDiretaDetalheItemDistribuicao::linha(const char *nome) const
{
    return m_item->Q_Distrib->fieldByName(QString::fromLatin1(nome));
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::FormShow()
{
    FirstTabField = dbValor;
    TCF_DetailGridXE::FormShow();
    db::Query &t = *m_item->Q_TotalDistrib;
    txtDistribuido->setText(dinheiro(t.fieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).asFloat()));
    txtADistribuir->setText(dinheiro(t.fieldByName(QStringLiteral("VALOR_A_DISTRIBUIR")).asFloat()));
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::B_NovoClick()
{
    TCF_DetailGridXE::B_NovoClick();
    m_item->AbreTotalDistribuicao();
    FormShow();
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbEmpenhoExit()
{
    const db::Field &codigo = linha("CODIGO_EMPENHO");
    if (codigo.isNull() || codigo.asString().trimmed().isEmpty()) {
        linha("DESCRICAO_EMPENHO").clear();
        return;
    }
    db::Query q(*m_item->conexao());
    q.sql() << QStringLiteral("SELECT DESCRICAO FROM KOLVA_GER.EMPENHO WHERE CODIGO_EMPENHO = :CODIGO AND ATIVO = 1");
    q.paramByName(QStringLiteral("CODIGO")).setValue(codigo.value());
    q.open();
    linha("DESCRICAO_EMPENHO").setValue(q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("DESCRICAO")).value());
}

// The code typed stays in the row whatever the lookup finds.
void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbObjCustoExit()
{
    const db::Field &codigo = linha("CODIGO_OBJETO_CUSTO");
    if (codigo.isNull() || codigo.asString().trimmed().isEmpty()) {
        linha("DESCRICAO_OBJ").clear();
        return;
    }
    db::Query q(*m_item->conexao());
    q.sql() << QStringLiteral("SELECT DESCRICAO, ATIVO FROM KOLVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :CODIGO");
    q.paramByName(QStringLiteral("CODIGO")).setValue(codigo.value());
    q.open();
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

void TF_OrdemCompraDiretaDetalheItemDistribuicao::Q_DistribBeforePost()
{
    const double valor = linha("VALOR").asFloat();
    if (!(valor > 0)) {
        ui::showError(QStringLiteral("O Valor deve ser maior do que 0 (zero)."), kAdvertencia);
        throw rtl::SilentAbort();
    }
    const double aDistribuir = m_item->Q_TotalDistrib->fieldByName(QStringLiteral("VALOR_A_DISTRIBUIR")).asFloat();
    if (ultrapassaADistribuir(aDistribuir, valor, m_item->Valor_Antigo_Distrib)) {
        ui::showError(QStringLiteral("Valor a ser distribuído foi ultrapassado !"));
        throw rtl::SilentAbort();
    }
    verificaRegrasAlcada();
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
    if (parametro.isEmpty() || parametro.fieldByName(QStringLiteral("ATIVAR")).asInteger() != 1
        || m_item->MainTable->fieldByName(QStringLiteral("TIPO_APLICACAO")).asString() != QLatin1String("A"))
        return;

    db::Query primeiro(c);
    primeiro.sql() << QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM KOLVA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ITEM")
                   << QStringLiteral("ORDER BY ID_ITEM_COMPRA_CUSTO LIMIT 1");
    primeiro.paramByName(QStringLiteral("ITEM")).setValue(linha("ID_ITEM_COMPRA").value());
    primeiro.open();
    const qint64 x = primeiro.isEmpty() ? 0 : primeiro.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asInteger();

    const QString regras = QStringLiteral(
        "SELECT W.ALCADA_VALOR, W.NIVEL_1, W.NIVEL_2, W.NIVEL_3, W.NIVEL_4 FROM KOLVA_GER.ALCADA_WF_CUSTO C "
        "JOIN KOLVA_GER.ALCADA_WF W ON W.ID_ALCADA_WF = C.ID_ALCADA_WF "
        "WHERE W.CODIGO_EMPRESA = :EMPRESA AND C.CODIGO_OBJETO_CUSTO = %1");
    const QString objeto = linha("CODIGO_OBJETO_CUSTO").asString();
    const QString inicio = QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque a Regra de "
                                          "Alçada para o Objeto de Custo ")
                           + objeto + QStringLiteral(" - ") + linha("DESCRICAO_OBJ").asString();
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
