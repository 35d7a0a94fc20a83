#pragma once
// The two reports of the technical sheet over FichaTecnicaDados:
// ppRelatorio, the sheet of one product in layout C, E, F or P (a page
// header repeated on each of its pages, the blocks the layout shows, the
// elaboration and approval names, the page footer), and ppReportFiscal,
// the product's fiscal data with its pending changes. Each product is laid
// out on its own, so "PÁGINAS" counts the pages of its sheet; the products'
// pages follow one another in one display list.
//
//   FichaTecnicaDados dados(session);
//   RelatorioFichaTecnica rel(dados);
//   report::Document doc = rel.geraFichas(sequencial, 'F');
//   report::writePdf(doc, path);
#include "exportorders/impressao/FichaTecnicaDados.h"
#include "platform/report/Report.h"

namespace kolva::exportorders {

class RelatorioFichaTecnica {
public:
    explicit RelatorioFichaTecnica(FichaTecnicaDados &dados);

    report::Report ppRelatorio;
    report::Report ppReportFiscal;

    // The sheets of the driving products (the list of key 1 and `sequencial`)
    // in one layout, one after the other.
    report::Document geraFichas(const QVariant &sequencial, QChar layout);
    // The sheet of one product in one layout (the list of key 1 is not read).
    report::Document geraFicha(const QVariant &sequencial, QChar layout);
    // The fiscal report of one product.
    report::Document geraFiscal(const QVariant &sequencial);

    FichaTecnicaDados &dados() const { return m_dados; }

private:
    void montaFicha();
    void montaCabecalho(report::Band &b);
    void montaIdentificacao();
    void montaPadroes();
    void montaNutricional();
    void montaTexto(const QString &nome, const QString &titulo, const QString &campo);
    void montaMateriais(const QString &nome, report::MemoryDataset &ds);
    void montaFotos(const QString &nome, const QString &titulo, report::MemoryDataset &ds);
    void montaRevisao();
    void montaRodape(report::Report &r, report::Band &b);
    void montaFiscal();
    void antesDoRelatorio();
    report::Band &sub(const QString &nome, double altura, report::ReportDataset *ds = nullptr);

    FichaTecnicaDados &m_dados;
    double m_largura = 0;
    bool m_logoCarregado = false;
    QImage m_logo;
    QString m_usuario;
};

} // namespace kolva::exportorders
