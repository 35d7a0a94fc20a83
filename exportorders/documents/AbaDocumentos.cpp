/*
 * Binds one query on the order's document rows to an editable grid and its buttons. A new row
 * receives its key and order in afterInsert; its model is then typed or searched, and both ways
 * pass through preencheModelo, which reads the description and type from the database. After an
 * opening, a post or a delete, habilita asks the database whether the order has rows and sets the
 * view button by the answer. Order and company come from callbacks and are read at each use. The
 * list stays closed until abre runs, which adding a document does by itself when needed.
 */
#include "exportorders/documents/AbaDocumentos.h"

#include "core/Kolva.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentos.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace kolva::exportorders {

namespace {

// MODELO and TIPO are not columns of ORDEM_VENDA_DOCUMENTO but come from the join, so for a row
// being entered preencheModelo has to supply them. The LEFT JOIN keeps a row whose model no longer
// exists; its MODELO is then null and its TIPO falls to the ELSE, "Documento".
const char *const kDocumentos =
    "/*PROG# 7313*/ SELECT D.ID_ORDEM_VENDA_DOCUMENTO, D.ID_ORDEM_VENDA, D.ID_MODELO_DOCUMENTO, M.DESCRICAO AS MODELO, "
    "CASE M.TIPO WHEN 'R' THEN 'Relatório' ELSE 'Documento' END AS TIPO "
    "FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO D "
    "LEFT JOIN KOLVA.MODELO_DOCUMENTO M ON M.ID_MODELO_DOCUMENTO = D.ID_MODELO_DOCUMENTO "
    "WHERE D.ID_ORDEM_VENDA = :id_ordem_venda ORDER BY D.ID_ORDEM_VENDA_DOCUMENTO";

// Models of the folders whose document group lists the user, not yet on this order.
const char *const kModelos =
    "/*PRG# 7313*/ SELECT M.ID_MODELO_DOCUMENTO AS \"Código\", M.DESCRICAO AS \"Modelo\", "
    "CASE M.TIPO WHEN 'R' THEN 'Relatório' ELSE 'Documento' END AS \"Tipo\" "
    "FROM KOLVA.MODELO_DOCUMENTO M "
    "JOIN KOLVA.GRUPO_DOCUMENTO_PASTA P ON P.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA "
    "WHERE EXISTS (SELECT 1 FROM KOLVA.GRUPO_DOCUMENTO_USUARIO U WHERE U.ID_GRUPO_DOCUMENTO = P.ID_GRUPO_DOCUMENTO "
    "AND UPPER(U.USUARIO) = UPPER(:USUARIO)) "
    "AND NOT EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO D WHERE D.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO "
    "AND D.ID_ORDEM_VENDA = :ID_ORDEM_VENDA)";

} // namespace

// The tab is the parent of this object and of the grid. The query belongs to m_query, and
// Q_OrdemVendaDocumento is only a plain pointer to it, valid as long as this object.
AbaDocumentos::AbaDocumentos(QWidget *aba, std::function<QVariant()> idOrdem, std::function<QVariant()> empresa)
    : QObject(aba), m_idOrdem(std::move(idOrdem)), m_empresa(std::move(empresa)), m_query(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("AbaDocumentos"));
    Q_OrdemVendaDocumento = m_query.get();
    Q_OrdemVendaDocumento->setDatabaseName(QStringLiteral("Data_Base"));
    Q_OrdemVendaDocumento->sql().setText(QString::fromUtf8(kDocumentos));
    // The SELECT joins two tables, so the one that receives the writes and its key are named
    // explicitly.
    Q_OrdemVendaDocumento->setUpdateTableName(QStringLiteral("KOLVA_VEN.ORDEM_VENDA_DOCUMENTO"));
    Q_OrdemVendaDocumento->setKeyFields({QStringLiteral("ID_ORDEM_VENDA_DOCUMENTO")});
    Q_OrdemVendaDocumento->setCachedUpdates(true);
    Q_OrdemVendaDocumento->setApplyOnPost(true); // each post and delete written at once
    // Key and order are filled as soon as the row appears, so it is complete but for the model
    // when the user starts typing.
    Q_OrdemVendaDocumento->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_DOCUMENTO"))
            .setAsFloat(core::ProximoSequencial(core::sessaoDataBase(), QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_DOCUMENTO")));
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(m_idOrdem());
    };
    // A code typed in the grid brings its model's description and type.
    Q_OrdemVendaDocumento->beforePost = [this](db::DataSet &d) {
        // The exception stops the post. The user has already seen the message, so SilentAbort
        // carries no further text.
        if (d.fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).isNull()) {
            ui::showError(QStringLiteral("Informe o modelo do documento."));
            throw rtl::SilentAbort();
        }
        // Runs even when the search has filled the row already, because a code typed by hand
        // reaches the lookup only here.
        preencheModelo(d.fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).value());
    };
    Q_OrdemVendaDocumento->afterPost = [this](db::DataSet &) { habilita(); };
    Q_OrdemVendaDocumento->afterDelete = [this](db::DataSet &) { habilita(); };
    DS_OrdemVendaDocumento = new db::DataSource(Q_OrdemVendaDocumento, this);

    auto *raiz = new QHBoxLayout(aba);
    cxGrid6 = new ui::DbGrid(aba, ui::DbGrid::Kind::Library);
    cxGrid6->setObjectName(QStringLiteral("cxGrid6"));
    ui::GridColumn codigo{QStringLiteral("ID_MODELO_DOCUMENTO"), QStringLiteral("Código")};
    codigo.editor = ui::GridColumn::Editor::Button;
    codigo.onButton = [this] { pesquisaModelo(); };
    codigo.width = 90;
    ui::GridColumn modelo{QStringLiteral("MODELO"), QStringLiteral("Modelo")};
    // Description and type follow from the code, so the user may not type them.
    modelo.readOnly = true;
    modelo.width = 320;
    ui::GridColumn tipo{QStringLiteral("TIPO"), QStringLiteral("Tipo")};
    tipo.readOnly = true;
    tipo.width = 110;
    cxGrid6->setDataSource(DS_OrdemVendaDocumento, {codigo, modelo, tipo});
    raiz->addWidget(cxGrid6, 1);
    auto *botoes = new QVBoxLayout();
    // The outer lambda captures by reference because it is used only inside this constructor. The
    // click handler outlives it and therefore copies the member pointer.
    auto botao = [&](const char *nome, const char *texto, void (AbaDocumentos::*acao)()) {
        QToolButton *b = ui::makeSpeedButton(aba, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(texto));
        connect(b, &QToolButton::clicked, this, [this, acao] { ui::guard([this, acao] { (this->*acao)(); }); });
        botoes->addWidget(b);
        return b;
    };
    B_ImprimeDocumento = botao("B_ImprimeDocumento", "Visualizar o Anexo", &AbaDocumentos::B_ImprimeDocumentoClick);
    B_AdicionaDocumento = botao("B_AdicionaDocumento", "Inclui Anexo", &AbaDocumentos::B_AdicionaDocumentoClick);
    B_ExcluiDocumento = botao("B_ExcluiDocumento", "Exclui Anexo", &AbaDocumentos::B_ExcluiDocumentoClick);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
    // Stays off until habilita has asked the database for rows.
    B_ImprimeDocumento->setEnabled(false);

    // The grid's popup menu; "Imprime Documento" does nothing here, as the
    // documents are printed from "Visualizar o Anexo".
    PopupMenu = new QMenu(cxGrid6);
    PopupMenu->addAction(QStringLiteral("Adiciona"), this, [this] { ui::guard([this] { B_AdicionaDocumentoClick(); }); });
    PopupMenu->addAction(QStringLiteral("Exclui"), this, [this] { ui::guard([this] { B_ExcluiDocumentoClick(); }); });
    PopupMenu->addAction(QStringLiteral("Imprime Documento"));
    // Qt emits customContextMenuRequested only under this policy. For a scroll area the point is
    // in viewport coordinates, hence the mapping through viewport().
    cxGrid6->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid6, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(cxGrid6->viewport()->mapToGlobal(p)); });
}

// The order matters. The grid, which must still exist here, lets go of the data source first; then
// the handlers that capture this object are cleared; only then does fecha cancel and close, so
// neither step can call back into an object being destroyed.
AbaDocumentos::~AbaDocumentos()
{
    cxGrid6->setDataSource(nullptr, {});
    Q_OrdemVendaDocumento->afterInsert = nullptr;
    Q_OrdemVendaDocumento->beforePost = nullptr;
    Q_OrdemVendaDocumento->afterPost = nullptr;
    Q_OrdemVendaDocumento->afterDelete = nullptr;
    fecha();
}

// Asks the database rather than the dataset, so a row appended but not yet posted does not count.
// The query yields 1 or no row at all, and no row reads as null.
bool AbaDocumentos::temDocumentos() const
{
    db::Params p;
    p.add(QStringLiteral("ID")).setValue(m_idOrdem());
    return !core::sessaoDataBase()
                .scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO WHERE ID_ORDEM_VENDA = :ID LIMIT 1"), p)
                .isNull();
}

void AbaDocumentos::habilita()
{
    B_ImprimeDocumento->setEnabled(temDocumentos());
}

// Serves as first opening and as refresh: the query is closed so that it runs again with the id of
// the order now being edited.
void AbaDocumentos::abre()
{
    Q_OrdemVendaDocumento->close();
    Q_OrdemVendaDocumento->paramByName(QStringLiteral("id_ordem_venda")).setValue(m_idOrdem());
    Q_OrdemVendaDocumento->open();
    habilita();
}

void AbaDocumentos::fecha()
{
    if (Q_OrdemVendaDocumento->state() != db::DataSetState::Browse && Q_OrdemVendaDocumento->active())
        Q_OrdemVendaDocumento->cancel();
    Q_OrdemVendaDocumento->close();
}

// Opens the list when the tab has not been read yet, since append needs an open dataset. The new
// row is stored only when it is posted with a model.
void AbaDocumentos::B_AdicionaDocumentoClick()
{
    if (!Q_OrdemVendaDocumento->active())
        abre();
    cxGrid6->setFocus();
    Q_OrdemVendaDocumento->append();
}

void AbaDocumentos::B_ExcluiDocumentoClick()
{
    if (!Q_OrdemVendaDocumento->active() || Q_OrdemVendaDocumento->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
        return;
    // A row still being inserted is not in the database, so it is dropped by cancel and there is
    // nothing to delete. The stored rows do not change, so the view button needs no update either.
    if (Q_OrdemVendaDocumento->state() == db::DataSetState::Insert) {
        Q_OrdemVendaDocumento->cancel();
        return;
    }
    Q_OrdemVendaDocumento->deleteRecord();
}

void AbaDocumentos::pesquisaModelo()
{
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(
        QString::fromUtf8(kModelos),
        QVariantMap{{QStringLiteral("USUARIO"), core::BuscaUsuarioBanco().trimmed()}, {QStringLiteral("ID_ORDEM_VENDA"), m_idOrdem()}},
        1, 2, 3, framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    db::Query &q = *Q_OrdemVendaDocumento;
    // A row just appended is in Insert and takes the value directly; a stored one must enter edit
    // first. Nothing is posted here, so the user can still cancel the choice.
    if (q.state() == db::DataSetState::Browse)
        q.edit();
    q.fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).setValue(escolhido);
    preencheModelo(escolhido);
}

// Needs the row in edit or insert, as it sets two of its fields. The lookup comes first, so an
// unknown key throws with both fields unchanged, and from beforePost it also stops the post.
void AbaDocumentos::preencheModelo(const QVariant &idModelo)
{
    db::Query modelo;
    modelo.setDatabaseName(QStringLiteral("Data_Base"));
    modelo.sql().setText(QStringLiteral("SELECT DESCRICAO, TIPO FROM KOLVA.MODELO_DOCUMENTO WHERE ID_MODELO_DOCUMENTO = :ID"));
    modelo.paramByName(QStringLiteral("ID")).setValue(idModelo);
    modelo.open();
    if (modelo.isEmpty()) {
        ui::showError(QStringLiteral("Modelo de documento não encontrado!"));
        throw rtl::SilentAbort();
    }
    db::Query &q = *Q_OrdemVendaDocumento;
    q.fieldByName(QStringLiteral("MODELO")).setValue(modelo.fieldByName(QStringLiteral("DESCRICAO")).value());
    // Same rule as the CASE in kDocumentos: 'R' gives "Relatório" and anything else, null
    // included, gives "Documento". Keep the two alike, or a row would change its text when the
    // list is reopened.
    q.fieldByName(QStringLiteral("TIPO"))
        .setAsString(modelo.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("R") ? QStringLiteral("Relatório")
                                                                                                : QStringLiteral("Documento"));
}

// The enabled state is tested again because this method is public and can be called without a
// click.
void AbaDocumentos::B_ImprimeDocumentoClick()
{
    if (!B_ImprimeDocumento->isEnabled())
        return;
    // A row still being typed is stored before the form opens. If beforePost refuses it, the
    // exception leaves here and no form appears.
    if (Q_OrdemVendaDocumento->active() && Q_OrdemVendaDocumento->state() != db::DataSetState::Browse)
        Q_OrdemVendaDocumento->post();
    // The form lives on the stack until showModal returns, so formularioCriado must not keep the
    // reference it is given.
    TF_OrdemVendaExportacaoDocumentos form(m_idOrdem(), m_empresa(), cxGrid6->window());
    if (formularioCriado)
        formularioCriado(form);
    ui::interaction().showModal(form);
}

} // namespace kolva::exportorders
