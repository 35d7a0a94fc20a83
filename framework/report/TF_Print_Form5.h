#pragma once
#include "framework/BaseForms.h"

#include <memory>

class QPrinter;
class QToolButton;

namespace kolva::db {
class DataSet;
class Query;
}
namespace kolva::report { class Report; }

namespace kolva::framework {

// Base of the report screens: the tool bar Visualiza, Imprime, Exportar,
// Envia (the last two hidden until a descendant shows them) and Sair; a
// guard so that a second click on Visualiza or Imprime while the first
// still runs is ignored; the viewer; and the export routines (workbook,
// CSV, PDF).
//
// Descendants override B_VisualizaClick and B_ImprimeClick; the buttons
// reach them through ExecutaVisualiza and ExecutaImprime.
class TF_Print_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);
    ~TF_Print_Form5() override;

    QToolButton *B_Visualiza;
    QToolButton *B_Imprime;
    QToolButton *B_Exportar;
    QToolButton *B_Envia;
    QToolButton *B_Sair;

    // For descendants: their query (on "Data_Base"), their report and
    // export settings.
    db::Query *MainTable;
    report::Report *ppRelatorio;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Shows a report in a new viewer window, modally; the window is
    // released afterwards.
    void Preview(QObject *Sender, report::Report &Report);

    // Rows of a dataset into a new workbook at `caminho`: column titles on
    // the first row, each value typed by its text (a number, else a date
    // "dd/mm/yyyy", else text), column widths grown to the longest text.
    // NumeroTotalColunas 0 means every field; a larger count than the
    // dataset has fields is reduced to the field count. Asks before
    // replacing an existing file. Failures propagate.
    void exportar_excel(db::DataSet &Q_Registro, const QString &caminho, int NumeroTotalColunas);
    // Rows of a dataset into a workbook with the sheet "Relatório", typed
    // by field type; then offers to open it. Failures show a message.
    void exportar_excel2(db::DataSet &Q_Registro, const QString &caminho);
    // The same keeping only the fields whose display name, enclosed in
    // commas, occurs in pFields (",Código,Nome,").
    void exportar_excel_filtro_fields(db::DataSet &Q_Registro, const QString &pFields, const QString &caminho);
    // Every row of the dataset into a ";"-separated UTF-8 file, with the
    // columns of a JSON list [{"campo": ..., "descricao": ...}]; fields the
    // dataset lacks are left out. The dataset's position is kept. Failures
    // raise "Erro ao Gerar Arquivo!" followed by the cause.
    void exportar_csv_filtro_fields(db::DataSet &DataSet, const QString &caminho, const QString &pJsonArrayStr);
    // The report into a PDF file; asks before replacing an existing file.
    void exportar_pdf(report::Report &ppRelatorio, const QString &caminho);
    // Asks for a format and a file and exports to it.
    void exportar_relatorio(db::DataSet *Q_Registro, report::Report *ppRelatorio, int NumeroTotalColunas);
    // Opens a file with the desktop's default program for it.
    void AbrePlanilha(const QString &Arquivo);

    // A preview or print is running.
    bool botaoClicado() const { return BotaoClicado; }

    virtual void B_VisualizaClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_SairClick();
    void ToolButton6Click();
    // Runs the printer set-up dialog.
    void B_ConfiguraClick();
    QPrinter &printer() const { return *m_printer; }

    void ExecutaVisualiza();
    void ExecutaImprime();

protected:
    void FormCreate();
    // Hands the file to the desktop; false when no program took it.
    virtual bool abreNoSistema(const QString &arquivo);

private:
    void exportaPlanilha(db::DataSet &dataSet, const QString &caminho, const QString *fields);
    void executa(void (TF_Print_Form5::*handler)());

    std::unique_ptr<db::Query> m_mainTable;
    std::unique_ptr<report::Report> m_relatorio;
    std::unique_ptr<QPrinter> m_printer;
    bool BotaoClicado = false;
};

} // namespace kolva::framework
