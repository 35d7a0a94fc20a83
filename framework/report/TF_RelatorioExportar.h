#pragma once
#include "framework/BaseForms.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kolva::db { class DataSet; }
namespace kolva::report { class Report; }

namespace kolva::framework {

class TF_Print_Form5;

// Asks for the export format ("Excel" or "PDF") and the file, then exports
// the dataset as a workbook or the report as a PDF file.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel *Label1; // "Formato"
    QComboBox *cxComboFormaExportar;
    QLabel *Label2; // "Caminho"
    QLineEdit *caminho;
    QToolButton *b_arquivo;

    db::DataSet *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // The export routines' form.
    TF_Print_Form5 *printForm() const { return m_printForm.get(); }

    // Runs the save dialog and puts the chosen file into `caminho`.
    void b_arquivoClick();
    // "&Salvar": exports to the file in `caminho`.
    void B_LocalizaClick() override;

protected:
    void FormShow() override;

private:
    std::unique_ptr<TF_Print_Form5> m_printForm;
};

} // namespace kolva::framework
