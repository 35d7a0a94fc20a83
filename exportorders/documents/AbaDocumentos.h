#pragma once
// The order editor's tab "Documentos": the document models the order uses
// (added from the models of the user's document groups, removed with a
// question), each row written at once, and "Visualizar o Anexo" that opens
// "Enviar Documentos" to print or e-mail them for the order's invoices.
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

class QMenu;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDocumentos;

class AbaDocumentos : public QObject {
    Q_OBJECT
public:
    // idOrdem/empresa: the order being edited and its company.
    AbaDocumentos(QWidget *aba, std::function<QVariant()> idOrdem, std::function<QVariant()> empresa);
    ~AbaDocumentos() override;

    db::Query *Q_OrdemVendaDocumento;
    db::DataSource *DS_OrdemVendaDocumento;
    ui::DbGrid *cxGrid6;
    QToolButton *B_ImprimeDocumento;  // "Visualizar o Anexo"
    QToolButton *B_AdicionaDocumento; // "Inclui Anexo"
    QToolButton *B_ExcluiDocumento;   // "Exclui Anexo"
    QMenu *PopupMenu;                 // "Adiciona", "Exclui", "Imprime Documento"

    // Reads the order's documents (first visit of the tab).
    void abre();
    // Drops an unsaved row and closes the list (the editor's close).
    void fecha();
    // "Visualizar o Anexo" enabled exactly when the order has document rows.
    void habilita();

    void B_ImprimeDocumentoClick();
    void B_AdicionaDocumentoClick();
    void B_ExcluiDocumentoClick();
    // The "Código" column's button (or F3): the model search.
    void pesquisaModelo();

    // Called with the sending form before it is shown (tests).
    std::function<void(TF_OrdemVendaExportacaoDocumentos &)> formularioCriado;

private:
    bool temDocumentos() const;
    // MODELO and TIPO of the row from the model's key; refuses an unknown key.
    void preencheModelo(const QVariant &idModelo);

    std::function<QVariant()> m_idOrdem, m_empresa;
    std::unique_ptr<db::Query> m_query;
};

} // namespace kolva::exportorders
