#pragma once
// The items of an export order (the order editor's Q_Produto) and their rules:
// the new item's defaults, the price rule (with the FOB base the sale price is
// FOB plus freight; the total is quantity x sale price), the checks before an
// item is written (product, label picture, technical sheet, quantity never
// below what was produced) and the copy of a product's export template.
// A posted or deleted item is written at once.
#include <QByteArray>
#include <QVariant>

namespace kolva::db { class DataSet; class Query; class Session; class SessionSource; }

namespace kolva::exportorders {

// Statement (parameter id_ordem_venda), display formats and the writing of
// KOLVA_VEN.ORDEM_VENDA_ITEM by ID_ORDEM_VENDA_ITEM (never ARQUIVO_ETIQUETA).
void preparaItensOrdem(db::Query &itens);

// The after-insert step: key, order, weight unit, zero quantity and prices.
void novoItem(db::DataSet &item, db::Session &s, const QVariant &idOrdem);

// CalculaTotalProdutoOrdem: only while the item is inserted or edited.
void calculaTotalItem(db::DataSet &item, bool baseFob);

// The before-post steps in their order; shows the refusal and aborts
// silently (the quantity refusal also cancels the item's changes).
void antesDeGravarItem(db::DataSet &item, db::Session &s, const QVariant &idOrdem);

// VerificaQuantidadeProduzida: an edited item's quantity may not go below
// what was produced for the order and its previous product (box count for a
// unit item, net weight otherwise).
void verificaQuantidadeProduzida(db::DataSet &item, db::Session &s, const QVariant &idOrdem);

// The item dialog's copy of the export template of a product: once per
// product chosen while inserting; what the template lacks is cleared.
class CopiaTemplate {
public:
    // The dialog's show.
    void reinicia();
    // CopiaTemplateExportacao.
    void copia(db::DataSet &item, db::SessionSource &linha, double codigoProduto);
    // After the item was written: the template's label file into the stored
    // item, when one was copied.
    void gravaArquivo(db::Session &s, const QVariant &idItem);

    double codigoProdutoAntes = 0;
    bool gravaArquivoEtiqueta = false;

private:
    QByteArray m_arquivo;
};

// The label file of the stored item into its blob (bound, never in the SQL text).
void gravaArquivoEtiqueta(db::Session &s, const QVariant &idItem, const QByteArray &bytes);

} // namespace kolva::exportorders
