#pragma once
// The order editor's tab "Produtos": the order's items (Q_Produto) with
// their totals and the advance, the buttons that add, change and delete
// an item through the item dialog, and two texts of the order itself, its
// observation and its inner label text. An order linked to a proforma lets only
// the packing and label details of its items change.
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheProduto.h"

#include <QObject>
#include <functional>

class QLabel;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbGrid; class DbMemo; }

namespace kolva::exportorders {

class AbaProdutos : public QObject {
    Q_OBJECT
public:
    // `gravaOrdem` saves the order being inserted or edited and puts it back
    // into edit (the item needs the stored order).
    // `ordemInserindo` says the order is still being inserted.
    // `dsOrdem` is the order record's data source.
    AbaProdutos(QWidget *aba, db::DataSource *dsOrdem, db::Query &produto, ContextoItem contexto, std::function<void()> gravaOrdem,
                std::function<bool()> ordemEmEdicao, std::function<bool()> ordemInserindo);

    ui::DbGrid *grdProdutos = nullptr;
    QLabel *lblAdiantamento = nullptr;
    ui::DbMemo *mmoObservacao = nullptr;           // the order's OBSERVACAO, 500 characters
    ui::DbMemo *mmoTextoEtiquetaInterna = nullptr; // the order's TEXTO_ETIQUETA_INTERNA
    QToolButton *b_AdicionaProduto = nullptr;
    QToolButton *SpeedButton8 = nullptr;     // "Altera Item"
    QToolButton *b_ExcluiProduto = nullptr;
    QToolButton *b_CopiaItens = nullptr;     // copy of items from another order (the order editor's)
    TF_OrdemVendaExportacaoDetalheProduto *dialogo = nullptr;
    db::DataSource *DS_Produto = nullptr;

    void b_AdicionaProdutoClick();
    void SpeedButton8Click();
    void b_ExcluiProdutoClick();
    // The product column's button (or F3): nothing while linked to a proforma.
    void pesquisaProdutoNaGrade();
    // After the items were read: the proforma lock and the advance.
    void itensAbertos();

private:
    db::Query &m_produto;
    ContextoItem m_contexto;
    std::function<void()> m_gravaOrdem;
    std::function<bool()> m_ordemEmEdicao;
    std::function<bool()> m_ordemInserindo;
    bool m_calculando = false;
};

} // namespace kolva::exportorders
