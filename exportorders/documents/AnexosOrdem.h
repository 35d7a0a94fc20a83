#pragma once
// Files stored with an export order. Pictures (BMP or JPG, any letter case
// of the extension) are listed in the group "Anexos" of the tab "Produtos",
// each with a description; documents of any type on the tab "Documentos
// Anexos", each with an observation, added and changed in their dialog.
// A file's bytes are written with its row, in one statement, so a failed
// write leaves no row without bytes. Viewing writes the bytes under the
// stored name (a safe base name) into the private folder and opens the file
// with the system's program for it.
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QGroupBox;
class QLayout;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheDocsAnexos;

// What the attachments need of the order editor.
struct ContextoAnexos {
    std::function<QVariant()> idOrdem;
    std::function<bool()> ordemEmEdicao;
    std::function<void()> gravaOrdem; // saves the order and puts it back into edit
    QWidget *dono = nullptr;          // owner of the dialog
};

// Whether a picture's file name has a BMP or JPG extension (any letter case).
bool imagemAceita(const QString &arquivo);

// Writes stored bytes under their stored name into the private folder and
// opens the file in the system; returns the path written.
QString abreArquivoGuardado(const QString &nomeArquivo, const QByteArray &bytes);

class AnexosOrdem : public QObject {
    Q_OBJECT
public:
    // produtos: the tab "Produtos" (the group "Anexos" is added at its
    // foot); docsAnexos: the tab "Documentos Anexos".
    AnexosOrdem(QWidget *produtos, QWidget *docsAnexos, ContextoAnexos contexto);
    ~AnexosOrdem() override;

    // ---- pictures
    db::Query *Q_Anexos;
    ui::DbGrid *cxGrid5;
    QGroupBox *gbAnexos;
    QToolButton *SpeedButton5; // "Visualizar o Anexo"
    QToolButton *SpeedButton6; // "Inclui Anexo"
    QToolButton *SpeedButton7; // "Exclui Anexo"
    void abreImagens();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    // The "Nome Arquivo" button: chooses the picture and stores it.
    void escolheImagem();

    // ---- documents
    db::Query *qryDocsAnexos;
    db::DataSource *dsDocsAnexos;
    ui::DbGrid *grdDocsAnexos;
    QToolButton *btnAdicionarDoc;
    QToolButton *btnExcluirDoc;
    QToolButton *btnAlterarDoc;
    TF_OrdemVendaExportacaoDetalheDocsAnexos *F_DocsAnexos;
    void abreDocumentos();
    void btnAdicionarDocClick();
    void btnExcluirDocClick();
    void btnAlterarDocClick();
    // Opens the current document row's file (a click on its name).
    void AbreArquivoAnexo();

    // Closes both lists (the editor's close).
    void fecha();

private:
    QToolButton *botao(QWidget *pai, QLayout *onde, const char *nome, const char *texto, void (AnexosOrdem::*acao)());

    ContextoAnexos m_contexto;
    QPointer<ui::DbGrid> m_gradeImagens, m_gradeDocumentos;
    QPointer<TF_OrdemVendaExportacaoDetalheDocsAnexos> m_dialogo;
    std::unique_ptr<db::Query> m_imagens, m_documentos;
};

} // namespace kolva::exportorders
