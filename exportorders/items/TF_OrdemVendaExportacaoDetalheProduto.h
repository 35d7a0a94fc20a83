#pragma once
// The item dialog "Detalhes do Produto": a record editor on the order
// editor's item query. Product (search with F3), unit type, quantity, the
// summary name, prices (with the company's FOB base the sale price is FOB
// plus freight, computed) and the product's packing and label details:
// label layouts, label picture, technical sheet, and the label file kept in
// the item (loaded from a file, shown through the private folder under a
// safe name, removed). A product chosen while inserting brings its export
// template once.
#include "exportorders/items/ItensOrdem.h"
#include "framework/DetailGrid.h"

#include <functional>

class QGroupBox;
class QLabel;
class QToolButton;

namespace kolva::db { class DataSource; class Query; class Session; class SessionSource; }
namespace kolva::ui { class DbCheckBox; class DbComboBox; class DbDateEdit; class DbEdit; class DbRadioGroup; }

namespace kolva::exportorders {

// What the dialog reads of the order editor.
struct ContextoItem {
    std::function<bool()> baseFob = [] { return false; };          // utiliza_valor_base_fob = 1
    std::function<bool()> usaEspecificacao = [] { return false; }; // utiliza_especificacao_produto = 1
    std::function<bool()> vinculadaProforma = [] { return false; };
    std::function<QVariant()> idOrdem = [] { return QVariant(); };
};

class TF_OrdemVendaExportacaoDetalheProduto : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_OrdemVendaExportacaoDetalheProduto(db::Query &produto, db::DataSource *dsProduto, ContextoItem contexto,
                                          QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDetalheProduto() override;

    // ---- top panel
    ui::DbEdit *edtCodigoProduto, *edtDescProduto;
    QToolButton *btnProduto;
    ui::DbRadioGroup *rgTipoUnidade;
    ui::DbEdit *edtQuantidade;
    ui::DbCheckBox *chkResumido;
    ui::DbComboBox *cbNome;
    QWidget *pnlFob;
    ui::DbEdit *edtValorFob, *edtFrete, *edtValorUnitario, *edtValorTotal;
    // ---- packing and label details
    QGroupBox *grpEspecificacao;
    ui::DbEdit *edtDescricaoProduto, *edtEmbalagemPrimaria, *edtEmbalagemSecundaria, *edtEtiquetaInterna,
        *edtEtiquetaExterna, *edtTesteira, *edtQuantidadePecas, *edtTara, *edtValidade, *edtPadraoLimpeza,
        *edtPesoPadrao, *edtSifDipoa;
    ui::DbDateEdit *edtPrevisaoInicio, *edtPrevisaoEmbarque;
    ui::DbEdit *edtLayoutTesteira, *edtDescLayoutTesteira, *edtLayoutInterna, *edtDescLayoutInterna;
    QToolButton *btnLayoutTesteira, *btnLayoutInterna;
    ui::DbEdit *edtImagem, *edtDescImagem;
    QToolButton *btnImagem, *btnVisualizarImagem;
    ui::DbEdit *edtArquivo;
    QToolButton *btnCarregarArquivo, *btnVisualizarArquivo, *btnExcluirArquivo;
    ui::DbEdit *edtFichaTecnica, *edtDescFichaTecnica;
    QToolButton *btnFichaTecnica;
    // ---- short panel (supply register on)
    QWidget *pnlCurto;
    ui::DbDateEdit *edtPrevisaoInicioCurto, *edtPrevisaoEmbarqueCurto;
    QLabel *lblVisualizarFichaTecnica;

    // The dialog's state.
    CopiaTemplate copiaTemplate;
    bool vAtivaCadProdutoSuprimento = false;

    // ---- actions (buttons, F3, exits)
    void pesquisaProduto();
    void saiProduto();
    void CarregarArquivoClick();
    void VisualizarArquivoClick();
    void ExcluirArquivoClick();
    void VisualizarImagemClick();
    // The link "Visualizar Ficha Técnica": the item's product in the export layout, in the viewer.
    void VisualizarFichaTecnicaClick();
    // The name's box follows "Resumido"; a click that turns it off clears
    // the name, the show only locks the box.
    void resumidoClick(bool limpaNome = true);

    void FormShow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Busca { LayoutTesteira, LayoutInterna, Imagem, FichaTecnica };
    void pesquisa(Busca b);
    void preencheDescricao(Busca b);
    void habilitaArquivo();
    void edita();
    db::Field &campo(const char *nome) const;
    db::Session &sessao() const;

    db::Query &m_produto;
    ContextoItem m_contexto;
};

} // namespace kolva::exportorders
