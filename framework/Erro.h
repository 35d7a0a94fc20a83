#pragma once
#include "framework/BaseForms.h"

#include <QString>
#include <exception>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace kolva::db {
class DataSource;
class Query;
class Session;
}
namespace kolva::report { class Report; class ReportDataset; }
namespace kolva::ui { class DbGrid; }

namespace kolva::framework {

// The module's exception handler: shows the database's translation of an
// error in a borderless message form, keeps the exception's own text for
// "Copiar informações técnicas", and turns errors of the online accounting
// check ("CTB_ONLINE") into the list of recorded inconsistencies.
// Creating it needs no database; Translate reads "Data_Base" when it runs.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    QLabel *Image1;           // background
    QLabel *Image2;           // icon
    QPlainTextEdit *Memo1;    // the translated message
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    // The application's exception handler (install with
    // ui::app().setExceptionHandler([f](const std::exception &e) { f->Translate(e); })).
    void Translate(const std::exception &e);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The exception's own text of the last error shown.
    QString mensagemTecnica() const { return sMensagemTecnica; }

private:
    void mostraMensagem(const QString &mensagem);
    void processaInconsistencias(const QString &mensagem);
    QString traduz(const QString &mensagem) const;

    QString sMensagemTecnica;
};

// The accounting inconsistencies recorded by a failed online accounting
// check, as a list with a count footer and a printable report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    db::Query *Q_Inconsistencia;
    db::DataSource *DS_Inconsistencia;
    ui::DbGrid *cxGrid1;
    QToolButton *B_Imprime;
    report::Report *Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Shows the print dialog and prints the report on the chosen printer.
    virtual void B_ImprimeClick();
    // The report with its header labels filled in, laid out (tests and printing).
    void preparaRelatorio();

protected:
    void FormCreate();
    void RelatorioBeforePrint();

private:
    void montaRelatorio();
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<report::ReportDataset> m_pipeline;
    std::unique_ptr<report::Report> m_report;
};

} // namespace kolva::framework
