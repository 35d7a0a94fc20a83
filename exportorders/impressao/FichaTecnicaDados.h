#pragma once
// The data of the technical sheet: the driving product list and, for one
// product and one layout, the product row and the detail datasets the
// layout shows (PreparaRelatorioFichaTecnica); the fiscal row and its
// pending changes for the fiscal layout.
//
//   FichaTecnicaDados dados(session);
//   for (const QVariant &seq : dados.produtosPrincipais(sequencial)) {
//       dados.preparaRelatorioFichaTecnica('F', seq);
//       ... dados.Q_Produto.value("DESCRICAO") ...
//   }
#include "exportorders/impressao/RegrasFichaTecnica.h"
#include "platform/report/ReportDataset.h"

#include <QDate>
#include <memory>

namespace kolva::db { class Session; }

namespace kolva::exportorders {

class FichaTecnicaDados {
public:
    explicit FichaTecnicaDados(std::shared_ptr<db::Session> sessao);

    // Products of the CLAUSULA_IN list of key 1 plus `sequencial`, by product code.
    QVariantList produtosPrincipais(const QVariant &sequencial);
    // Closes every detail dataset, reads the product for the current company
    // and opens the detail datasets of the layout (C, E, F or P).
    void preparaRelatorioFichaTecnica(QChar layout, const QVariant &sequencial);
    // The fiscal row of the product and its pending fiscal changes.
    void abreFiscal(const QVariant &sequencial);
    void abreFiscalLog(const QVariant &sequencial);

    // The detail datasets opened by the last preparation, by query name.
    const QStringList &consultasAbertas() const { return m_abertas; }
    const BlocosFicha &blocos() const { return m_blocos; }
    // The server's date, read once per object (the sheets' emission date).
    QDate dataEmissao();

    report::MemoryDataset Q_Produto;
    report::MemoryDataset Q_DescricaoIdiomas;
    report::MemoryDataset Q_PadraoQualidade;
    report::MemoryDataset Q_PadraoMicrobiologico;
    report::MemoryDataset Q_InformacaoNutricional; // folded: one row per printed line
    report::MemoryDataset Q_ImagensProduto;
    report::MemoryDataset Q_ImagensEmbalagemPrimaria;
    report::MemoryDataset Q_ImagensEmbalagemSecundaria;
    report::MemoryDataset Q_EmbalagemPrimaria;
    report::MemoryDataset Q_EmbalagemSecundaria;
    report::MemoryDataset Q_Revisao;
    report::MemoryDataset Q_ProdutoFiscal;
    report::MemoryDataset Q_ProdutoFiscalLog;

    std::shared_ptr<db::Session> sessao() const { return m_sessao; }

private:
    void fechaDetalhes();
    void abre(const QString &consulta, const QVariant &sequencial, const QVariant &fichaTecnica);

    std::shared_ptr<db::Session> m_sessao;
    QStringList m_abertas;
    BlocosFicha m_blocos;
    QDate m_hoje;
};

} // namespace kolva::exportorders
