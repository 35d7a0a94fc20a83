#pragma once
// The order print dialog "Impressão Ordem Venda Exportação": "&Visualiza"
// shows the order as a sales confirmation in the viewer, "&Imprime" prints
// it; with "Imprimir Ficha Técnica dos Produtos" ticked the export-layout
// technical sheets of all the order's products follow it in the same
// display list (the CLAUSULA_IN list of key 1 holds them afterwards).
#include "exportorders/impressao/ImpressaoOrdemVenda.h"
#include "framework/report/TF_Print_Form5.h"

class QCheckBox;

namespace kolva::db { class Query; }

namespace kolva::exportorders {

class TF_OrdemVendaImpressao : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    // `itens`: the order editor's item query (opened for the order when it is
    // closed, and walked from its first item for the sheets); nullptr reads
    // the order's items itself. Works on the host's database "Data_Base".
    TF_OrdemVendaImpressao(const QVariant &idOrdemVenda, db::Query *itens, QWidget *parent = nullptr);
    ~TF_OrdemVendaImpressao() override;

    QCheckBox *chkFichaTecnica;

    // The order print and, when ticked, the products' sheets, laid out.
    report::Document geraDocumento();
    // Lays everything out and writes it as a PDF file.
    void gravaPdf(const QString &arquivo);

    void B_VisualizaClick() override;
    void B_ImprimeClick() override;

    ImpressaoOrdemVenda &impressao() { return *m_impressao; }

private:
    report::Document fichasTecnicas();

    QVariant m_idOrdemVenda;
    db::Query *m_itens;
    std::unique_ptr<ImpressaoOrdemVenda> m_impressao;
};

} // namespace kolva::exportorders
