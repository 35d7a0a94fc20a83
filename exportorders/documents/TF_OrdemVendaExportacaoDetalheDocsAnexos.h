#pragma once
// "Documentos Anexos": one document attached to an export order, with its
// observation. "Anexar Documento" (only for a new row) takes a file and
// saves the row with the file's bytes in one transaction; a stored
// document keeps its file, only its observation changes.
#include "framework/DetailGrid.h"

class QPlainTextEdit;

namespace kolva::db { class DataSource; }
namespace kolva::ui { class DbEdit; class DbMemo; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheDocsAnexos : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_OrdemVendaExportacaoDetalheDocsAnexos(db::DataSource *dsDocsAnexos, QWidget *parent = nullptr);

    ui::DbEdit *edtNomeArquivo;
    ui::DbMemo *mmObservacao;
    QToolButton *btnAnexarDocumento;

    void btnAnexarDocumentoClick();
    // Saves the row with the chosen file's bytes and puts it back into edit.
    void AnexaDocumento(const QString &arquivo);

protected:
    void FormShow() override;
};

} // namespace kolva::exportorders
