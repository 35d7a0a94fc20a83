#pragma once
// The order editor's tab "Contra Marca": the order's counter-marks with
// their items (one row per counter-mark and item), loaded when the tab is
// shown, and the buttons that add, change and delete one through the dialog
// "Detalhes Contra Marca". An order with produced boxes refuses all three.
#include "exportorders/editor/ContextoOrdemVenda.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

class QTabWidget;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class UpdateSql; }
namespace kolva::ui { class LevelGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheContraMarca;

class AbaContraMarca : public QObject {
    Q_OBJECT
public:
    // Builds the tab's controls on `pagina` (a page of `abas`) and the dialog,
    // owned by `dono`.
    AbaContraMarca(QWidget *pagina, QTabWidget *abas, ContextoOrdemVenda &contexto, QWidget *dono);
    ~AbaContraMarca() override;

    db::Query *Q_ContraMarca;
    db::UpdateSql *upd_ContraMarca;
    db::DataSource *dsContraMarca;
    ui::LevelGrid *grdContraMarca;
    QToolButton *AddContraMarca;
    QToolButton *AltContraMarca;
    QToolButton *ExclContraMarca;
    TF_OrdemVendaExportacaoDetalheContraMarca *dialogo;

    // Loads the order's items (Q_Produto) and attachments when the editor
    // has not loaded them yet: the dialog lists the items.
    std::function<void()> carregaProdutos;

    // The order's counter-marks again.
    void abre();
    void AddContraMarcaClick();
    void AltContraMarcaClick();
    void ExclContraMarcaClick();

private:
    void preparaOrdem();
    void verificaProducao(const QString &mensagem);
    void novaContraMarca();

    ContextoOrdemVenda &m_contexto;
    std::unique_ptr<db::Query> m_contraMarca;
    std::unique_ptr<db::UpdateSql> m_upd;
    QVariant m_excluida; // the counter-mark being deleted
};

} // namespace kolva::exportorders
