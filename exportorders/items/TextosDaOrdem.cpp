/*
 * Adds four memos bound to the order record to two pages and lets the person fill them from stored
 * texts. A button opens the shared search dialog, the chosen row comes back as a key or as the
 * text itself, and copia writes the text into the order's field. Nothing is posted here, so the
 * copy stays part of the record's pending edit. Two further buttons open the list screens that
 * keep those texts. The order query is held by reference and must outlive this object, while the
 * session is asked for again at each lookup.
 */
#include "exportorders/items/TextosDaOrdem.h"

#include "core/Kolva.h"
#include "exportorders/items/TextosPadrao.h"
#include "framework/Controles.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Turns an uncreated dialog into a DbError with a readable message, so callers can use the
// reference without a null test.
framework::TF_PesquisaGlobal5 &pesquisa()
{
    if (!framework::F_PesquisaGlobal5)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    return *framework::F_PesquisaGlobal5;
}

// Word search, "Contendo" on the first column.
QVariant escolhe(const QString &sql, int colunaResultado, const QVariantMap &parametros = {})
{
    // colunaResultado counts from 1: callers pass 3 when the key is the third column of the SELECT
    // and 1 when it is the first. They take a null result as nothing chosen.
    return pesquisa().Open(sql, parametros, colunaResultado, 1, 3, framework::pgWordSearch, QString());
}

} // namespace

TextosDaOrdem::TextosDaOrdem(QWidget *bancarios, QWidget *exigencias, db::Query &ordem, db::DataSource *ds,
                             std::function<db::Session &()> sessao)
    : QObject(bancarios), m_ordem(ordem), m_sessao(std::move(sessao))
{
    setObjectName(QStringLiteral("TextosDaOrdem"));
    auto memo = [&](QWidget *pai, const char *nome, const char *campo) {
        auto *m = new ui::DbMemo(pai);
        m->setObjectName(QLatin1String(nome));
        ui::bindField(m, ds, QLatin1String(campo));
        m->setMinimumHeight(60);
        return m;
    };
    auto botao = [&](QWidget *pai, const char *nome, const char *texto, const char *dica) {
        return ui::makeSpeedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(dica));
    };
    // The bank page already holds other fields in a grid: the memos go below them.
    auto *gradeBancos = qobject_cast<QGridLayout *>(bancarios->layout());
    // New rows go after the existing ones: a grid reporting 5 rows puts the three memos on rows 5,
    // 6 and 7.
    int linha = gradeBancos ? gradeBancos->rowCount() : 0;
    // Captures by reference, so it sees the grid created further down and the row counter advances
    // with each call. The label takes column 0, the memo columns 1 to 3, and the buttons are
    // stacked in column 4.
    auto poe = [&](const char *rotulo, ui::DbMemo *m, std::initializer_list<QToolButton *> botoes) {
        auto *coluna = new QVBoxLayout();
        for (QToolButton *b : botoes)
            coluna->addWidget(b);
        coluna->addStretch(1);
        gradeBancos->addWidget(new QLabel(QString::fromUtf8(rotulo), bancarios), linha, 0, Qt::AlignTop);
        gradeBancos->addWidget(m, linha, 1, 1, 3);
        gradeBancos->addLayout(coluna, linha, 4);
        ++linha;
    };
    // Must come before the first call of poe, which uses the grid without a null test.
    if (!gradeBancos)
        gradeBancos = new QGridLayout(bancarios);
    mmoBancoBrasil = memo(bancarios, "mmoBancoBrasil", "BANCO_BRASIL");
    mmoBancoExterior = memo(bancarios, "mmoBancoExterior", "BANCO_EXTERIOR");
    mmoBancoCoResponsavel = memo(bancarios, "mmoBancoCoResponsavel", "BANCO_CO_RESPONSAVEL");
    SpeedButton13 = botao(bancarios, "SpeedButton13", "...", "Pesquisa Observação");
    btnBancoCliente = botao(bancarios, "btnBancoCliente", "...", "Pesquisa Observação");
    SpeedButton14 = botao(bancarios, "SpeedButton14", "...", "Pesquisa Observação");
    SpeedButton12 = botao(bancarios, "SpeedButton12", "Observações", "Cadastro de observações dos bancos");
    poe("Banco Beneficiário", mmoBancoBrasil, {SpeedButton13, SpeedButton12});
    poe("Banco do Cliente", mmoBancoExterior, {btnBancoCliente});
    poe("Banco Co-responsável", mmoBancoCoResponsavel, {SpeedButton14});

    auto *gradeExigencias = qobject_cast<QGridLayout *>(exigencias->layout());
    if (!gradeExigencias)
        gradeExigencias = new QGridLayout(exigencias);
    mmoObservacaoExigencia = memo(exigencias, "mmoObservacaoExigencia", "OBSERVACAO_EXIGENCIA");
    btnObservacaoExigencia = botao(exigencias, "btnObservacaoExigencia", "...", "Pesquisa Observação");
    btnAddObservacaoExigencia = botao(exigencias, "btnAddObservacaoExigencia", "+", "Cadastro de exigências");
    gradeExigencias->addWidget(new QLabel(QStringLiteral("Observação"), exigencias), 0, 0, Qt::AlignTop);
    gradeExigencias->addWidget(mmoObservacaoExigencia, 0, 1);
    auto *coluna = new QVBoxLayout();
    coluna->addWidget(btnObservacaoExigencia);
    coluna->addWidget(btnAddObservacaoExigencia);
    coluna->addStretch(1);
    gradeExigencias->addLayout(coluna, 0, 2);
    gradeExigencias->setColumnStretch(1, 1);

    // The member pointer is captured by value because the connection outlives this constructor.
    // The handler runs inside ui::guard, so an exception such as DbError or SilentAbort meets it
    // before it can reach Qt's event dispatch.
    auto liga = [this](QToolButton *b, void (TextosDaOrdem::*acao)()) {
        connect(b, &QToolButton::clicked, this, [this, acao] { ui::guard([this, acao] { (this->*acao)(); }); });
    };
    liga(SpeedButton13, &TextosDaOrdem::SpeedButton13Click);
    liga(btnBancoCliente, &TextosDaOrdem::btnBancoClienteClick);
    liga(SpeedButton14, &TextosDaOrdem::SpeedButton14Click);
    liga(SpeedButton12, &TextosDaOrdem::SpeedButton12Click);
    liga(btnObservacaoExigencia, &TextosDaOrdem::btnObservacaoExigenciaClick);
    liga(btnAddObservacaoExigencia, &TextosDaOrdem::btnAddObservacaoExigenciaClick);
}

// Replaces the whole field and appends nothing. An order already in edit or insert keeps that
// state, so the copy joins the changes in progress; otherwise it is put into edit before the memo
// and the field are touched.
void TextosDaOrdem::copia(ui::DbMemo *memo, const char *campo, const QString &texto)
{
    if (m_ordem.state() != db::DataSetState::Edit && m_ordem.state() != db::DataSetState::Insert)
        m_ordem.edit();
    memo->updateRecord(); // a pending typed text is replaced, not kept aside
    db::Field &f = m_ordem.fieldByName(QLatin1String(campo));
    f.clear();
    f.setAsString(texto);
    framework::FocaControle(memo);
}

// `condicao` is either empty, which offers the observations of all banks, or a predicate on
// :codigo_banco, the one parameter supplied here.
void TextosDaOrdem::copiaObservacaoBanco(const QString &condicao, ui::DbMemo *memo, const char *campo)
{
    // The search returns the observation's own key: the text copied is the
    // row chosen, whole, even when the bank has several observations.
    QVariantMap parametros;
    // The SUBSTR serves the search list alone: an observation of 600 characters is cut to 250
    // there, yet copied in full by the key lookup below.
    QString sql = QStringLiteral("SELECT /*PRG #7313*/ O.CODIGO_BANCO AS \"Banco\", "
                                 "SUBSTR(O.OBSERVACAO, 1, 250) AS \"Observação\", "
                                 "O.ID_ORDEM_VENDA_OBS_BANCO AS \"Código\" FROM KOLVA_VEN.ORDEM_VENDA_OBS_BANCO O");
    if (!condicao.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + condicao;
        parametros.insert(QStringLiteral("codigo_banco"), m_ordem.fieldByName(QStringLiteral("CODIGO_BANCO")).value());
    }
    const QVariant chave = escolhe(sql, 3, parametros);
    if (chave.isNull())
        return;
    const QVariant texto = core::BuscaCampo(m_sessao(), QStringLiteral("KOLVA_VEN.ORDEM_VENDA_OBS_BANCO"),
                                            QStringLiteral("OBSERVACAO"), QStringLiteral("ID_ORDEM_VENDA_OBS_BANCO"),
                                            QString(), chave);
    // A null text becomes an empty string, so choosing such a row empties the memo.
    copia(memo, campo, texto.toString());
}

// Tests the bank first because a null CODIGO_BANCO would match no row in the filter; a code made
// of blanks counts as empty too. The exception ends the click once the warning has been shown.
void TextosDaOrdem::SpeedButton13Click()
{
    const QVariant banco = m_ordem.fieldByName(QStringLiteral("CODIGO_BANCO")).value();
    if (banco.isNull() || banco.toString().trimmed().isEmpty()) {
        ui::interaction().message(ui::MessageKind::Warning, QStringLiteral(".:: Advertência ::."),
                                  QStringLiteral("Informe o Banco."), ui::Buttons::Ok);
        throw rtl::SilentAbort();
    }
    copiaObservacaoBanco(QStringLiteral("O.CODIGO_BANCO = :codigo_banco"), mmoBancoBrasil, "BANCO_BRASIL");
}

// The order's own CODIGO_BANCO plays no part here, so no bank has to be filled in beforehand.
void TextosDaOrdem::btnBancoClienteClick()
{
    copiaObservacaoBanco(QString(), mmoBancoExterior, "BANCO_EXTERIOR");
}

// The result column is the text itself, so no key lookup follows. A stored text of 400 characters
// is copied as its first 250, and two texts that differ only after that point form a single row in
// the search.
void TextosDaOrdem::SpeedButton14Click()
{
    // The texts of the client's bank other orders carry, each once, as shown (250 characters).
    const QVariant texto = escolhe(QStringLiteral("SELECT DISTINCT /*PRG #7313*/ SUBSTR(O.BANCO_EXTERIOR, 1, 250) "
                                                  "AS \"Observação\" FROM KOLVA_VEN.ORDEM_VENDA O "
                                                  "WHERE O.BANCO_EXTERIOR IS NOT NULL"),
                                   1);
    if (texto.isNull())
        return;
    copia(mmoBancoCoResponsavel, "BANCO_CO_RESPONSAVEL", texto.toString());
}

void TextosDaOrdem::btnObservacaoExigenciaClick()
{
    const QVariant chave = escolhe(QStringLiteral("SELECT /*PRG #7313*/ O.ID_ORDEM_VENDA_EXIGENCIA AS \"Código\", "
                                                  "SUBSTR(O.OBSERVACAO, 1, 250) AS \"Observação\" "
                                                  "FROM KOLVA_VEN.ORDEM_VENDA_EXIGENCIA O"),
                                   1);
    if (chave.isNull())
        return;
    const QVariant texto = core::BuscaCampo(m_sessao(), QStringLiteral("KOLVA_VEN.ORDEM_VENDA_EXIGENCIA"),
                                            QStringLiteral("OBSERVACAO"), QStringLiteral("ID_ORDEM_VENDA_EXIGENCIA"),
                                            QString(), chave);
    copia(mmoObservacaoExigencia, "OBSERVACAO_EXIGENCIA", texto.toString());
}

void TextosDaOrdem::btnAddObservacaoExigenciaClick()
{
    // parent() is the bank page given to the constructor, so window() is the form holding it, also
    // for a click on the requirements page.
    auto *owner = qobject_cast<QWidget *>(parent())->window();
    auto lista = std::make_unique<TF_OrdemVendaDetalheExigencia>(owner);
    lista->setWindowFlags(Qt::Dialog);
    ui::interaction().showModal(*lista);
}

void TextosDaOrdem::SpeedButton12Click()
{
    auto *owner = qobject_cast<QWidget *>(parent())->window();
    // The unique_ptr destroys the list when the click ends. Its destructor takes it off the
    // owner's list of children, so the owner does not delete it a second time.
    auto lista = std::make_unique<TF_OrdemVendaExportacaoObservacaoBanco>(owner);
    lista->setWindowFlags(Qt::Dialog);
    ui::interaction().showModal(*lista);
}

} // namespace kolva::exportorders
