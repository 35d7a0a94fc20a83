/*
 * Manages two separate lists of files stored with an order: pictures, in a grid added to the
 * products page, and documents, in a grid on a page of their own. Pictures are edited in the grid
 * and written at each post, with name and bytes supplied together by escolheImagem. Documents are
 * added, changed and removed through the dialog F_DocsAnexos. To view either kind, the stored
 * bytes go to a file in the private folder, which the system then opens. The widgets sit under
 * different parents, so the destructor checks which of them still exist before it touches them.
 */
#include "exportorders/documents/AnexosOrdem.h"

#include "core/Kolva.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDetalheDocsAnexos.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

// Only the part after the last dot counts, in any case: "foto.final.JPG" gives "jpg" and is
// accepted, while "foto.jpeg" is refused.
bool imagemAceita(const QString &arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    return ext == QLatin1String("bmp") || ext == QLatin1String("jpg");
}

// Shared by pictures and documents. The file must be written before the system is asked to open
// it, so an exception from the write opens nothing. The returned path is the one writeFile chose.
QString abreArquivoGuardado(const QString &nomeArquivo, const QByteArray &bytes)
{
    // The stored name names a file in the private folder, nothing more.
    const QString caminho = rtl::PrivateFolder::writeFile(nomeArquivo, bytes);
    ui::interaction().openInSystem(caminho);
    return caminho;
}

namespace {

// Prepares a query without opening it, as the order id is bound later. Writing at each post is
// left to the caller, because only the pictures turn it on.
std::unique_ptr<db::Query> consulta(const QString &sql, const QString &tabela, const QString &chave)
{
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->sql().setText(sql);
    q->setUpdateTableName(tabela);
    q->setKeyFields({chave});
    q->setCachedUpdates(true);
    return q;
}

} // namespace

// The connection has this object as its context, so Qt drops it when this object is destroyed,
// even if the button lives on under another parent.
QToolButton *AnexosOrdem::botao(QWidget *pai, QLayout *onde, const char *nome, const char *texto, void (AnexosOrdem::*acao)())
{
    QToolButton *b = ui::makeSpeedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(texto));
    onde->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, acao] { ui::guard([this, acao] { (this->*acao)(); }); });
    return b;
}

// This object is a child of the documents page, while the picture box is a child of the products
// page, so the two halves can be destroyed at different times. The queries belong to m_imagens and
// m_documentos; the public pointers only refer to them.
AnexosOrdem::AnexosOrdem(QWidget *produtos, QWidget *docsAnexos, ContextoAnexos contexto)
    : QObject(docsAnexos), m_contexto(std::move(contexto)),
      m_imagens(consulta(QStringLiteral("/*PROG# 7313*/ SELECT * FROM KOLVA_VEN.ORDEM_VENDA_ANEXO "
                                        "WHERE ID_ORDEM_VENDA = :id_ordem_venda ORDER BY ID_ORDEM_VENDA_ANEXO"),
                         QStringLiteral("KOLVA_VEN.ORDEM_VENDA_ANEXO"), QStringLiteral("ID_ORDEM_VENDA_ANEXO"))),
      m_documentos(consulta(QStringLiteral("SELECT ID_ORDEM_VENDA_DOCUMENTO_ANEXO, ID_ORDEM_VENDA, OBSERVACAO, NOME_ARQUIVO, "
                                           "ANEXO FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO "
                                           "WHERE ID_ORDEM_VENDA = :id_ordem_venda ORDER BY ID_ORDEM_VENDA_DOCUMENTO_ANEXO"),
                            QStringLiteral("KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"),
                            QStringLiteral("ID_ORDEM_VENDA_DOCUMENTO_ANEXO")))
{
    setObjectName(QStringLiteral("AnexosOrdem"));

    // ---- pictures: each posted or deleted row written at once
    Q_Anexos = m_imagens.get();
    Q_Anexos->setApplyOnPost(true);
    // An order in edit is saved before the picture row is created, because that row is written on
    // its own post and does not wait for the order's save.
    Q_Anexos->beforeInsert = [this](db::DataSet &) {
        if (m_contexto.ordemEmEdicao())
            m_contexto.gravaOrdem();
    };
    Q_Anexos->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_ANEXO"))
            .setAsFloat(core::ProximoSequencial(core::sessaoDataBase(), QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_ANEXO")));
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(m_contexto.idOrdem());
    };
    gbAnexos = new QGroupBox(QStringLiteral("Anexos"), produtos);
    gbAnexos->setObjectName(QStringLiteral("gbAnexos"));
    auto *linhaImagens = new QHBoxLayout(gbAnexos);
    cxGrid5 = new ui::DbGrid(gbAnexos, ui::DbGrid::Kind::Library);
    cxGrid5->setObjectName(QStringLiteral("cxGrid5"));
    ui::GridColumn descricao{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")};
    descricao.width = 300;
    ui::GridColumn nome{QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Nome Arquivo")};
    nome.editor = ui::GridColumn::Editor::Button;
    nome.onButton = [this] { escolheImagem(); };
    // Refuses whatever is typed into the name column. The name may change only through the button,
    // which replaces the bytes in the same post; otherwise a row could carry the name of one file
    // and the content of another.
    nome.validate = [](const QVariant &) {
        ui::showError(QStringLiteral("Escolha a imagem pelo botão da coluna."));
        throw rtl::SilentAbort();
    };
    nome.width = 260;
    // The data source is a child of the grid and goes with it when the products page is destroyed.
    cxGrid5->setDataSource(new db::DataSource(Q_Anexos, cxGrid5), {descricao, nome});
    linhaImagens->addWidget(cxGrid5, 1);
    auto *botoesImagens = new QVBoxLayout();
    SpeedButton5 = botao(gbAnexos, botoesImagens, "SpeedButton5", "Visualizar o Anexo", &AnexosOrdem::SpeedButton5Click);
    SpeedButton6 = botao(gbAnexos, botoesImagens, "SpeedButton6", "Inclui Anexo", &AnexosOrdem::SpeedButton6Click);
    SpeedButton7 = botao(gbAnexos, botoesImagens, "SpeedButton7", "Exclui Anexo", &AnexosOrdem::SpeedButton7Click);
    botoesImagens->addStretch(1);
    linhaImagens->addLayout(botoesImagens);
    gbAnexos->setMaximumHeight(170);
    if (QLayout *l = produtos->layout())
        l->addWidget(gbAnexos);

    // ---- documents: written by their dialog's save
    qryDocsAnexos = m_documentos.get();
    qryDocsAnexos->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_DOCUMENTO_ANEXO"))
            .setAsFloat(
                core::ProximoSequencial(core::sessaoDataBase(), QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_DOCUMENTO_ANEXO")));
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(m_contexto.idOrdem());
    };
    // A row must have a file name, and one made only of blanks counts as none. The exception stops
    // the post after the message.
    qryDocsAnexos->beforePost = [](db::DataSet &d) {
        if (d.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString().trimmed().isEmpty()) {
            ui::showError(QStringLiteral("É necessário anexar um arquivo! Por favor verifique!"));
            throw rtl::SilentAbort();
        }
    };
    dsDocsAnexos = new db::DataSource(qryDocsAnexos, this);
    dsDocsAnexos->setObjectName(QStringLiteral("dsDocsAnexos"));
    auto *raiz = new QVBoxLayout(docsAnexos);
    auto *botoesDocs = new QHBoxLayout();
    btnAdicionarDoc =
        botao(docsAnexos, botoesDocs, "btnAdicionarDoc", "Adicionar Documento", &AnexosOrdem::btnAdicionarDocClick);
    btnExcluirDoc = botao(docsAnexos, botoesDocs, "btnExcluirDoc", "Excluir Documento", &AnexosOrdem::btnExcluirDocClick);
    btnAlterarDoc = botao(docsAnexos, botoesDocs, "btnAlterarDoc", "Alterar Documento", &AnexosOrdem::btnAlterarDocClick);
    botoesDocs->addStretch(1);
    raiz->addLayout(botoesDocs);
    grdDocsAnexos = new ui::DbGrid(docsAnexos, ui::DbGrid::Kind::Library);
    grdDocsAnexos->setObjectName(QStringLiteral("grdDocsAnexos"));
    // Changes go through the dialog, so the grid never holds an unsaved edit of its own.
    grdDocsAnexos->setReadOnly(true);
    ui::GridColumn arquivo{QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Nome Arquivo")};
    arquivo.width = 280;
    arquivo.color = QColor(0xE8, 0xF0, 0xFF);
    ui::GridColumn observacao{QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")};
    observacao.width = 480;
    grdDocsAnexos->setDataSource(dsDocsAnexos, {arquivo, observacao});
    raiz->addWidget(grdDocsAnexos, 1);
    // One click on the file's name opens it; a double click changes the row.
    connect(grdDocsAnexos, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Column 0 is NOME_ARQUIVO because it comes first in the list given to setDataSource;
        // reordering the columns means changing this test.
        if (i.column() == 0)
            ui::guard([this] { AbreArquivoAnexo(); });
    });
    // Goes through the button's click, which does nothing while the button is disabled.
    connect(grdDocsAnexos, &QAbstractItemView::doubleClicked, btnAlterarDoc, &QToolButton::click);
    F_DocsAnexos = new TF_OrdemVendaExportacaoDetalheDocsAnexos(dsDocsAnexos, m_contexto.dono);
    // These copies become null when their widget is destroyed elsewhere, which the plain public
    // pointers do not. The destructor relies on that.
    m_dialogo = F_DocsAnexos;
    m_gradeImagens = cxGrid5;
    m_gradeDocumentos = grdDocsAnexos;
}

// Users of the queries go first: the dialog is deleted and the surviving grids are detached. Then
// the handlers are cleared, since they capture this object or its context, and only after that
// does fecha cancel and close.
AnexosOrdem::~AnexosOrdem()
{
    // The pictures' grid lives on another tab, which the editor may have
    // destroyed already.
    if (m_dialogo)
        delete m_dialogo.data();
    for (const QPointer<ui::DbGrid> &g : {m_gradeImagens, m_gradeDocumentos})
        if (g)
            g->setDataSource(nullptr, {});
    for (db::Query *q : {Q_Anexos, qryDocsAnexos}) {
        q->beforeInsert = nullptr;
        q->afterInsert = nullptr;
        q->beforePost = nullptr;
    }
    fecha();
}

// A row in edit or insert is cancelled before its query closes, so unsaved input is discarded.
// Calling this on closed queries does no harm, as cancel is skipped for them.
void AnexosOrdem::fecha()
{
    for (db::Query *q : {Q_Anexos, qryDocsAnexos}) {
        if (q->active() && q->state() != db::DataSetState::Browse)
            q->cancel();
        q->close();
    }
}

// Closes first so that the query runs again with the current order id; this serves both the first
// opening and a refresh.
void AnexosOrdem::abreImagens()
{
    Q_Anexos->close();
    Q_Anexos->paramByName(QStringLiteral("id_ordem_venda")).setValue(m_contexto.idOrdem());
    Q_Anexos->open();
}

void AnexosOrdem::abreDocumentos()
{
    qryDocsAnexos->close();
    qryDocsAnexos->paramByName(QStringLiteral("id_ordem_venda")).setValue(m_contexto.idOrdem());
    qryDocsAnexos->open();
}

// The append goes through beforeInsert, which may save the order, and then afterInsert, which sets
// the key. The file itself is chosen afterwards with the button in the name column.
void AnexosOrdem::SpeedButton6Click()
{
    if (!Q_Anexos->active())
        abreImagens();
    cxGrid5->setFocus();
    Q_Anexos->append();
}

// Chooses a file for the current picture row and stores it at once. Cancelling the file dialog
// changes nothing. A wrong type shows a message but does not throw, so the method still reaches
// its last step; a file that cannot be opened throws before the row is touched.
void AnexosOrdem::escolheImagem()
{
    const QString arquivo = ui::interaction().openFileName(QStringLiteral("Imagem"), QString(),
                                                           QStringLiteral("Imagens (*.bmp *.jpg *.BMP *.JPG)"));
    if (arquivo.isEmpty())
        return;
    db::Query &q = *Q_Anexos;
    if (!imagemAceita(arquivo)) {
        ui::showError(QStringLiteral(" Tipo de Arquivo inválido! "));
    } else {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            ui::showError(QStringLiteral("O arquivo não foi encontrado!"));
            throw rtl::SilentAbort();
        }
        // A row just appended is already in Insert and keeps that state; only a stored row has to
        // enter edit.
        if (q.state() == db::DataSetState::Browse)
            q.edit();
        q.fieldByName(QStringLiteral("NOME_ARQUIVO")).setAsString(QFileInfo(arquivo).fileName());
        q.fieldByName(QStringLiteral("ARQUIVO")).setAsBlob(f.readAll());
        // Name and bytes in one write: a failure stores neither and keeps the row in edit.
        q.post();
    }
    // The post leaves the row in Browse, so it is put back into edit and the user can go on to
    // type the description. After a refused type, an appended row is still in Insert and is left
    // as it is.
    if (q.state() == db::DataSetState::Browse && !q.isEmpty())
        q.edit();
}

void AnexosOrdem::SpeedButton7Click()
{
    if (!Q_Anexos->active() || Q_Anexos->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
        return;
    // An appended row that was never posted exists only in the dataset, so cancel removes it;
    // deleteRecord is for stored rows.
    if (Q_Anexos->state() == db::DataSetState::Insert)
        Q_Anexos->cancel();
    else
        Q_Anexos->deleteRecord();
}

// Reads name and bytes again by key. A row appended but not yet posted has its key but no stored
// counterpart, so the query comes back empty and nothing is opened.
void AnexosOrdem::SpeedButton5Click()
{
    if (!Q_Anexos->active() || Q_Anexos->isEmpty())
        return;
    // The stored row, not what the grid holds in edit.
    db::Query linha;
    linha.setDatabaseName(QStringLiteral("Data_Base"));
    linha.sql().setText(QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM KOLVA_VEN.ORDEM_VENDA_ANEXO "
                                       "WHERE ID_ORDEM_VENDA_ANEXO = :ID_ORDEM_VENDA_ANEXO"));
    linha.paramByName(QStringLiteral("ID_ORDEM_VENDA_ANEXO"))
        .setValue(Q_Anexos->fieldByName(QStringLiteral("ID_ORDEM_VENDA_ANEXO")).value());
    linha.open();
    if (linha.isEmpty())
        return;
    abreArquivoGuardado(linha.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
                        linha.fieldByName(QStringLiteral("ARQUIVO")).asBlob());
}

// The list must be open before the dialog can add a row to it. It is read again once the dialog
// returns, so the grid shows what is stored, whether the user saved or not.
void AnexosOrdem::btnAdicionarDocClick()
{
    if (!btnAdicionarDoc->isEnabled())
        return;
    if (!qryDocsAnexos->active())
        abreDocumentos();
    F_DocsAnexos->NovoRegistro(*qryDocsAnexos);
    abreDocumentos();
}

// Works on the current row, so a closed or empty list ends here. The double click in the grid
// arrives by this way too.
void AnexosOrdem::btnAlterarDocClick()
{
    if (!btnAlterarDoc->isEnabled() || !qryDocsAnexos->active() || qryDocsAnexos->isEmpty())
        return;
    F_DocsAnexos->AlteraRegistro(*qryDocsAnexos);
    abreDocumentos();
}

// The dialog class carries out the removal on the current row. Unlike adding and changing, this is
// not followed by a new reading of the list.
void AnexosOrdem::btnExcluirDocClick()
{
    if (!btnExcluirDoc->isEnabled() || !qryDocsAnexos->active() || qryDocsAnexos->isEmpty())
        return;
    F_DocsAnexos->ExcluiRegistro(*qryDocsAnexos, true, 0);
}

// Takes the bytes straight from the dataset, as its SELECT already brings ANEXO, so no second
// query by key is needed as it is for pictures.
void AnexosOrdem::AbreArquivoAnexo()
{
    if (!qryDocsAnexos->active() || qryDocsAnexos->isEmpty())
        return;
    abreArquivoGuardado(qryDocsAnexos->fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
                        qryDocsAnexos->fieldByName(QStringLiteral("ANEXO")).asBlob());
}

} // namespace kolva::exportorders
