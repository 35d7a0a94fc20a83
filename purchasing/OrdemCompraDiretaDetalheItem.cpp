#include "purchasing/OrdemCompraDiretaDetalheItem.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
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

QString dinheiro(double v) { return rtl::FormatFloat(QStringLiteral("###,###,##0.00"), v); }

} // namespace

TF_OrdemCompraDiretaDetalheItem::TF_OrdemCompraDiretaDetalheItem(TF_OrdemCompraDiretaDetalhe *editor)
    : TCF_DetailGridXE(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaDetalheItem"));
    setWindowTitle(QStringLiteral("Detalhes Itens Compra Direta"));
    db::Connection &conexao = *editor->lista().connection();
    setConnection(&conexao);
    m_distrib = std::make_unique<db::Query>(conexao);
    Q_Distrib = m_distrib.get();
    Q_Distrib->sql() << QStringLiteral("SELECT C.*, O.DESCRICAO AS DESCRICAO_OBJ, E.DESCRICAO AS DESCRICAO_EMPENHO")
                     << QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA_CUSTO C")
                     << QStringLiteral("LEFT JOIN KOLVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO")
                     << QStringLiteral("LEFT JOIN KOLVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO")
                     << QStringLiteral("WHERE C.ID_ITEM_COMPRA = :ID_ITEM_COMPRA")
                     << QStringLiteral("ORDER BY C.ID_ITEM_COMPRA_CUSTO");
    Q_Distrib->setCachedUpdates(true);
    Q_Distrib->setUpdateTableName(QStringLiteral("KOLVA_MAT.ITEM_COMPRA_CUSTO"));
    Q_Distrib->setKeyFields({QStringLiteral("ID_ITEM_COMPRA_CUSTO")});
    Q_Distrib->afterOpen = [this](db::DataSet &) {
        SetFlagField(*Q_Distrib, {QStringLiteral("DESCRICAO_OBJ"), QStringLiteral("DESCRICAO_EMPENHO")}, SemFlags);
        Q_Distrib->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    };
    DS_Distrib = new db::DataSource(Q_Distrib, this);
    m_totalDistrib = std::make_unique<db::Query>(conexao);
    Q_TotalDistrib = m_totalDistrib.get();
    Q_TotalDistrib->sql() << QStringLiteral("SELECT COALESCE(SUM(C.VALOR), 0) AS VALOR_DISTRIBUIDO,")
                          << QStringLiteral("       COALESCE((SELECT I.VALOR_TOTAL FROM KOLVA_MAT.ITEM_COMPRA I")
                          << QStringLiteral("                  WHERE I.ID_ITEM_COMPRA = :ID_ITEM_COMPRA), 0)")
                          << QStringLiteral("       - COALESCE(SUM(C.VALOR), 0) AS VALOR_A_DISTRIBUIR")
                          << QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA_CUSTO C WHERE C.ID_ITEM_COMPRA = :ID_ITEM_COMPRA");
    DS_TotalDistrib = new db::DataSource(Q_TotalDistrib, this);
    montaTela();
    tamanhoOriginalTela = height();
    tamanhoOriginalGrupoDistribuicao = gbDistribuicao->sizeHint().height();
}

TF_OrdemCompraDiretaDetalheItem::~TF_OrdemCompraDiretaDetalheItem()
{
    delete F_OrdemCompraDiretaDetalheItemDistribuicao;
    Q_Distrib->close();
    Q_TotalDistrib->close();
}

db::Connection *TF_OrdemCompraDiretaDetalheItem::conexao() const { return m_editor->lista().connection(); }

db::Field &TF_OrdemCompraDiretaDetalheItem::item(const char *nome) const
{
    return m_editor->Q_ItemCompra->fieldByName(QString::fromLatin1(nome));
}

bool TF_OrdemCompraDiretaDetalheItem::itemEditando() const
{
    const auto estado = m_editor->Q_ItemCompra->state();
    return estado == db::DataSetState::Edit || estado == db::DataSetState::Insert;
}

bool TF_OrdemCompraDiretaDetalheItem::aplicacaoDireta() const
{
    return item("TIPO_APLICACAO").asString() == QLatin1String("A");
}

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
    rgAplicacao->onExit = [this](QWidget &) { ConfiguraDistribuicao(); };
    raiz->addWidget(rgAplicacao);

    auto *grade = new QGridLayout;
    edtMaterial = new ui::DbEdit(clientArea());
    edtMaterial->setObjectName(QStringLiteral("edtMaterial"));
    edtMaterial->setMaximumWidth(90);
    ui::bindField(edtMaterial, ds, QStringLiteral("CODIGO_MATERIAL"));
    edtMaterial->onExit = [this](QWidget &) { edtMaterialExit(); };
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
    material->addWidget(texto(txtMaterial, "txtMaterial", "DESCRICAO_MATERIAL"), 1);
    material->addWidget(texto(txtUnidade, "txtUnidade", "CODIGO_UNIDADE_MEDIDA"));
    grade->addLayout(material, 0, 1, 1, 5);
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

void TF_OrdemCompraDiretaDetalheItem::FormShow()
{
    FirstTabField = edtMaterial;
    TCF_DetailGridXE::FormShow();
    vNaoValidarDistribuicao = false;
    // The category's application by its first letter ("A"/"Ambos": both,
    // "E"/"Estoque": stock, anything else direct application).
    const QString aplicacao =
        m_editor->lista().MainTable->fieldByName(QStringLiteral("APLICACAO")).asString().trimmed().left(1).toUpper();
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

void TF_OrdemCompraDiretaDetalheItem::ConfiguraDistribuicao()
{
    if (aplicacaoDireta()) {
        Q_Distrib->close();
        Q_Distrib->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setValue(item("ID_ITEM_COMPRA").value());
        Q_Distrib->open();
        AbreTotalDistribuicao();
        delete F_OrdemCompraDiretaDetalheItemDistribuicao;
        F_OrdemCompraDiretaDetalheItemDistribuicao = new TF_OrdemCompraDiretaDetalheItemDistribuicao(this);
        gbDistribuicao->show();
        resize(width(), tamanhoOriginalTela);
    } else {
        delete F_OrdemCompraDiretaDetalheItemDistribuicao;
        F_OrdemCompraDiretaDetalheItemDistribuicao = nullptr;
        gbDistribuicao->hide();
        resize(width(), tamanhoOriginalTela - tamanhoOriginalGrupoDistribuicao);
    }
    QApplication::processEvents();
}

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
    if (itemEditando()) {
        Grava();
        Altera();
    }
    AbreTotalDistribuicao();
    if (nova)
        F_OrdemCompraDiretaDetalheItemDistribuicao->NovoRegistro(*Q_Distrib);
    else if (!Q_Distrib->isEmpty())
        F_OrdemCompraDiretaDetalheItemDistribuicao->AlteraRegistro(*Q_Distrib);
    AbreTotalDistribuicao();
}

void TF_OrdemCompraDiretaDetalheItem::mostraTotais()
{
    txtDistribuido->setText(dinheiro(Q_TotalDistrib->fieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).asFloat()));
    txtADistribuir->setText(dinheiro(Q_TotalDistrib->fieldByName(QStringLiteral("VALOR_A_DISTRIBUIR")).asFloat()));
}

void TF_OrdemCompraDiretaDetalheItem::HabilitaEdicaoItem()
{
    const bool pode = m_editor->permiteAlteracao;
    if (!pode)
        rgAplicacao->setEnabled(false);
    for (ui::DbLineEdit *e : std::initializer_list<ui::DbLineEdit *>{edtMaterial, edtQuantidade, edtValorUnitario, edtIPI,
                                                                     edtST, edtAcrescimo, edtDesconto}) {
        e->setReadOnly(!pode);
        QPalette cores = e->palette();
        cores.setColor(QPalette::Base, palette().color(pode ? QPalette::Base : QPalette::Button));
        e->setPalette(cores);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{cmbTipo, B_AdicionaDistribuicao, B_AlteraDistribuicao,
                                                       B_ExcluiDistribuicao, B_Novo, B_Grava})
        w->setEnabled(pode);
}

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
    if (!itemEditando())
        return;
    item("VALOR_IPI").setAsFloat(t.valorIpi);
    item("PERCENTUAL_IPI").setAsFloat(t.percentualIpi);
    item("VALOR_TOTAL").setAsFloat(t.valorTotal);
}

void TF_OrdemCompraDiretaDetalheItem::edtMaterialExit()
{
    if (!itemEditando())
        return;
    auto limpa = [this] {
        for (const char *c : {"DESCRICAO_MATERIAL", "CODIGO_UNIDADE_MEDIDA", "ID_TIPO_MATERIAL_BRC", "DESCRICAO_TIPO_MATERIAL_BRC"})
            item(c).clear();
    };
    const db::Field &codigo = item("CODIGO_MATERIAL");
    if (codigo.isNull() || codigo.asFloat() == 0) {
        limpa();
        return;
    }
    db::Query q(*m_editor->lista().connection());
    q.sql() << QStringLiteral("SELECT M.NOME, M.CODIGO_UNIDADE_MEDIDA, COALESCE(M.ID_TIPO_MATERIAL_BRC, 0) AS ID_TIPO,")
            << QStringLiteral("       COALESCE(B.DESCRICAO, '-') AS DESCRICAO_TIPO")
            << QStringLiteral("FROM KOLVA_MAT.MATERIAL M")
            << QStringLiteral("LEFT JOIN KOLVA_MAT.BRC_TIPO_MATERIAL B ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC")
            << QStringLiteral("WHERE M.CODIGO_MATERIAL = :MATERIAL AND M.SITUACAO = 'D'")
            << (aplicacaoDireta() ? QStringLiteral("  AND M.FORMA_COMPRA IN ('DI', 'AM')") : QString());
    q.paramByName(QStringLiteral("MATERIAL")).setValue(codigo.value());
    q.open();
    if (q.isEmpty()) {
        limpa();
        ui::showError(QStringLiteral("ATENÇÃO! Material não localizada. Por favor verifique."));
        throw rtl::SilentAbort();
    }
    item("DESCRICAO_MATERIAL").setValue(q.fieldByName(QStringLiteral("NOME")).value());
    item("CODIGO_UNIDADE_MEDIDA").setValue(q.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value());
    item("ID_TIPO_MATERIAL_BRC").setValue(q.fieldByName(QStringLiteral("ID_TIPO")).value());
    item("DESCRICAO_TIPO_MATERIAL_BRC").setValue(q.fieldByName(QStringLiteral("DESCRICAO_TIPO")).value());
}

bool TF_OrdemCompraDiretaDetalheItem::ValidaDistribuicaoItem()
{
    db::Session &s = *m_editor->lista().connection()->session();
    db::Params p;
    if (aplicacaoDireta()) {
        if (!m_editor->permiteAlteracao)
            return true;
        const QString soma = QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM KOLVA_MAT.ITEM_COMPRA_CUSTO "
                                            "WHERE ID_ITEM_COMPRA = :ID");
        p.parse(soma);
        p[0].setValue(item("ID_ITEM_COMPRA").value());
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
    const bool transacao = s.inTransaction();
    s.execute(apaga, p);
    if (transacao)
        s.commit();
    return true;
}

bool TF_OrdemCompraDiretaDetalheItem::FormClose()
{
    if (!vNaoValidarDistribuicao && !m_editor->vNaoValidarDistribuicao && !ValidaDistribuicaoItem())
        return false;
    return TCF_DetailGridXE::FormClose();
}

void TF_OrdemCompraDiretaDetalheItem::B_NovoClick()
{
    ExecutaOnExit();
    if (ValidaDistribuicaoItem())
        TCF_DetailGridXE::B_NovoClick();
}

void TF_OrdemCompraDiretaDetalheItem::B_GravaClick()
{
    ExecutaOnExit();
    if (ValidaDistribuicaoItem())
        TCF_DetailGridXE::B_GravaClick();
}

} // namespace kolva::purchasing
