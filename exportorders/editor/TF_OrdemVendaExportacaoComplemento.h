#pragma once
// The addresses of the order's importer, notify party and consignee as the
// documents print them: one memo each, on the order row itself. An address
// button of the tab "Venda" shows the dialog with only its own group.
#include "framework/BaseForms.h"

class QGroupBox;

namespace kolva::db { class DataSource; }
namespace kolva::ui { class DbMemo; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoComplemento : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // ds: the order's data source (the list's DS_MainTable).
    explicit TF_OrdemVendaExportacaoComplemento(db::DataSource *ds, QWidget *parent = nullptr);

    QGroupBox *gbEnderecoNotificado, *gbEnderecoImportador, *gbEnderecoConsignatario;
    ui::DbMemo *mmoEnderecoNotificado, *mmoEnderecoImportador, *mmoEnderecoConsignatario;

    // Shows the dialog modally with only `grupo` visible, filling it.
    void mostraGrupo(QGroupBox *grupo);

protected:
    bool onClose() override;
};

} // namespace kolva::exportorders
