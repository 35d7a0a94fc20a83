#pragma once
// "Enviar Documentos": produces the order's document models for its
// invoices. The person ticks invoices (those never printed come ticked)
// and documents (listed by folder for the current invoice), picks the
// destination and presses "&Enviar": each ticked document is produced for
// each ticked invoice. To "Impressora" a report model is shown in the
// viewer and a Word model opens in the system's word processor, and each
// produces one print-log row of the invoice; to "E-mail" the report is
// written as "relatorio.pdf" (a Word model as its filled file) in the
// private folder and the e-mail dialog sends it, with no log row.
#include "exportorders/documents/ModeloDocumento.h"
#include "framework/BaseForms.h"

#include <QVariant>

#include <memory>

class QComboBox;
class QGroupBox;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::mail { class MailSender; }
namespace kolva::report { class Report; }
namespace kolva::ui { class DbGrid; class LevelGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDocumentos : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // The order whose invoices and models are listed, and its company (the
    // mail server of the e-mail dialog).
    TF_OrdemVendaExportacaoDocumentos(const QVariant &idOrdemVenda, const QVariant &codigoEmpresa,
                                      QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDocumentos() override;

    db::Query *Q_Invoices;
    db::Query *Q_Documentos;
    QToolButton *B_Enviar;
    QToolButton *B_SelecionaTodos;
    QComboBox *ComboBox1; // "Destino": "Impressora" or "E-mail"
    ui::DbGrid *cxGrid1;  // invoices
    ui::LevelGrid *cxGrid2; // documents, by folder

    // The mail service the e-mail dialog uses (tests give a fake one).
    mail::MailSender *mailSender = nullptr;

    bool executando = false;
    QString NomeArquivo;          // the last produced file
    QString Grid;                 // the grid last clicked
    QVariant CurrentReportID = 0; // the model whose report is loaded

    void B_EnviarClick();
    void B_SelecionaTodosClick();
    void ComboBox1Change();

protected:
    void FormShow() override;

private:
    void abreDocumentos();
    void habilitaBotoes();
    void produz(const QVariant &idInvoice);
    void GeraDocumentoWord(const QVariant &idInvoice);
    void ImprimeRelatorioModelo(const QVariant &idInvoice);
    void LoadReport();
    void GravaLogImpressao(const QString &forma, const QVariant &idInvoice);
    void enviaPorEmail();
    bool paraEmail() const;

    QVariant m_ordem, m_empresa;
    std::unique_ptr<db::Query> m_invoices, m_documentos;
    DadosRelatorioModelo m_dados;
    std::unique_ptr<report::Report> CurrentReport;
};

} // namespace kolva::exportorders
