/*
 * Edits one attachment row in a dialog: the file name and the observation are bound to the
 * caller's data source, and the attach button loads a file into the row. A click goes from
 * btnAnexarDocumentoClick, which picks and checks the path, to AnexaDocumento, which fills the
 * fields of MainTable and saves. Failures are shown to the user first and then leave as
 * SilentAbort. FormShow decides whether a file may be attached at all.
 */
#include "exportorders/documents/TF_OrdemVendaExportacaoDetalheDocsAnexos.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace kolva::exportorders {

TF_OrdemVendaExportacaoDetalheDocsAnexos::TF_OrdemVendaExportacaoDetalheDocsAnexos(db::DataSource *dsDocsAnexos,
                                                                                   QWidget *parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheDocsAnexos"));
    setWindowTitle(QStringLiteral("Documentos Anexos"));
    auto *form = new QFormLayout(clientArea());
    edtNomeArquivo = new ui::DbEdit(clientArea());
    edtNomeArquivo->setObjectName(QStringLiteral("edtNomeArquivo"));
    // Read-only because the name must match the stored bytes; AnexaDocumento sets both together.
    edtNomeArquivo->setReadOnly(true);
    ui::bindField(edtNomeArquivo, dsDocsAnexos, QStringLiteral("NOME_ARQUIVO"));
    btnAnexarDocumento = ui::makeSpeedButton(clientArea(), QStringLiteral("btnAnexarDocumento"),
                                             QStringLiteral("Anexar Documento"), QStringLiteral("Anexar Documento"));
    // The handler reports failure by throwing, and an exception must not escape into Qt's signal
    // delivery, hence the guard.
    connect(btnAnexarDocumento, &QToolButton::clicked, this, [this] { ui::guard([this] { btnAnexarDocumentoClick(); }); });
    auto *linha = new QHBoxLayout();
    linha->addWidget(edtNomeArquivo, 1);
    linha->addWidget(btnAnexarDocumento);
    form->addRow(QStringLiteral("Nome Arquivo"), linha);
    mmObservacao = new ui::DbMemo(clientArea());
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    ui::bindField(mmObservacao, dsDocsAnexos, QStringLiteral("OBSERVACAO"));
    form->addRow(QStringLiteral("Observação"), mmObservacao);
    FirstTabField = mmObservacao;
    resize(620, 320);
}

void TF_OrdemVendaExportacaoDetalheDocsAnexos::FormShow()
{
    TF_DetailGrid5::FormShow();
    // A stored document keeps its file; only its observation changes.
    btnAnexarDocumento->setEnabled(MainTable && MainTable->state() == db::DataSetState::Insert);
}

void TF_OrdemVendaExportacaoDetalheDocsAnexos::btnAnexarDocumentoClick()
{
    // A disabled button sends no clicks, but this method can also be called directly, so the rule
    // set in FormShow is checked again.
    if (!btnAnexarDocumento->isEnabled())
        return;
    const QString arquivo = ui::interaction().openFileName(QStringLiteral("Anexar Documento"), QString(),
                                                           QStringLiteral("Todos os Arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    if (!QFileInfo(arquivo).isFile()) {
        ui::showError(QStringLiteral("O arquivo não foi encontrado!"));
        throw rtl::SilentAbort();
    }
    AnexaDocumento(arquivo);
}

void TF_OrdemVendaExportacaoDetalheDocsAnexos::AnexaDocumento(const QString &arquivo)
{
    db::Query &q = *MainTable;
    try {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Não foi possível ler o arquivo " + QFileInfo(arquivo).fileName() + ": "
                                      + f.errorString())
                                         .toStdString());
        // The file is read in full before the row is touched, so an unreadable file leaves the
        // name and the bytes as they were.
        const QByteArray bytes = f.readAll();
        // A row being browsed must enter edit before its fields can be set; a row being inserted
        // is already writable.
        if (q.state() == db::DataSetState::Browse)
            q.edit();
        q.fieldByName(QStringLiteral("NOME_ARQUIVO")).setAsString(QFileInfo(arquivo).fileName());
        q.fieldByName(QStringLiteral("ANEXO")).setAsBlob(bytes);
        // The row and its bytes in one save: a failure stores neither.
        Grava();
    } catch (const rtl::SilentAbort &) {
        // Passed on ahead of the general handler, so a failure already reported does not bring up
        // a second message.
        throw;
    } catch (const std::exception &e) {
        ui::showError(QStringLiteral("Erro ao anexar o documento. Erro: ") + QString::fromUtf8(e.what()));
        throw rtl::SilentAbort();
    }
    Altera();
    // The row now has its file, and FormShow applies its rule only when the dialog is shown, so
    // the button is switched off here.
    btnAnexarDocumento->setEnabled(false);
}

} // namespace kolva::exportorders
