#pragma once
// The technical sheet screen "Ficha Técnica": a product (code with its
// search, F3) and the layouts to produce (commercial, export, plant, P&D,
// fiscal); "&Visualiza" shows each ticked layout in the viewer, "&Imprime"
// prints it, one report after the other. The item dialog opens it for the
// item's product in the export layout; the order print runs it for all the
// order's products (the CLAUSULA_IN list of key 1).
#include "exportorders/impressao/FichaTecnicaDados.h"
#include "exportorders/impressao/RelatorioFichaTecnica.h"
#include "framework/report/TF_Print_Form5.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kolva::exportorders {

class TF_RFichaTecnica : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    // Works on the host's database "Data_Base".
    explicit TF_RFichaTecnica(QWidget *parent = nullptr);
    ~TF_RFichaTecnica() override;

    QVariant vSequencialProduto = 0;
    QString tipoRelatorio;

    QWidget *pnlProduto;
    QLineEdit *edtProduto;
    QToolButton *btnProduto;
    QLabel *txtProduto;
    QCheckBox *ckbLayoutComercial, *ckbLayoutExportacao, *ckbLayoutFabrica, *ckbLayoutPD, *ckbLayoutFiscal;

    void setSequencialProduto(const QVariant &pSequencialProduto) { vSequencialProduto = pSequencialProduto; }
    // Shows (true) or hides the product panel; true also clears the product.
    void habilitaPesquisaProduto(bool ativar);
    // The sheet of a product in layout 0 to 4 (C, E, F, P, fiscal) as a PDF
    // file in the private folder ("Produto<sequence>.pdf"); returns its path.
    QString gerarPDF(const QVariant &pSequencialProduto, int layout);
    double retornaTamanhoMemo(const QString &pTexto, int pTamanhoLinha, double pAlturaLinha) const;

    void btnProdutoClick();
    void edtProdutoExit();
    void B_VisualizaClick() override;
    void B_ImprimeClick() override;

    // The ticked layouts as one display list (what "&Visualiza" shows one
    // report at a time); refuses like the buttons when nothing is chosen.
    report::Document geraDocumento();
    // Display lists shown or printed since the form was created (tests).
    const std::vector<report::Document> &documentos() const { return m_documentos; }

    FichaTecnicaDados &dados() { return *m_dados; }
    RelatorioFichaTecnica &relatorio() { return *m_relatorio; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void executa(bool tela);
    QList<QChar> layoutsMarcados() const;
    void verificaEscolhas();
    report::Document geraLayout(QChar layout);

    std::unique_ptr<FichaTecnicaDados> m_dados;
    std::unique_ptr<RelatorioFichaTecnica> m_relatorio;
    std::vector<report::Document> m_documentos;
};

// Opens the sheet form for a product code, runs its exit step, ticks only
// the export layout and shows the sheet in the viewer; the form is released
// afterwards, also on failure. The CLAUSULA_IN list of key 1 is emptied
// first, so only that product's sheet shows.
void visualizaFichaTecnicaExportacao(const QVariant &codigoProduto);

} // namespace kolva::exportorders
