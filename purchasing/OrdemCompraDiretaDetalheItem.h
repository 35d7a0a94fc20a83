#pragma once
// The item dialog of a direct purchase order ("Detalhes Itens Compra
// Direta"): application, material, quantity, unit value, IPI, ST, surcharge
// and discount with the item's total, and for an item of direct application
// its cost distribution, whose sum must equal the item's total before the
// dialog saves, starts a new item or closes. A stock item loses its cost rows.
#include "framework/DetailGrid.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kolva::db { class Connection; class DataSource; class Query; }
namespace kolva::framework { class LookupBinding; }
namespace kolva::ui {
class DbEdit;
class DbGrid;
class DbLineEdit;
class DbLookupComboBox;
class DbNumericEdit;
class DbRadioGroup;
}

namespace kolva::purchasing {

class TF_OrdemCompraDiretaDetalhe;
class TF_OrdemCompraDiretaDetalheItemDistribuicao;

class TF_OrdemCompraDiretaDetalheItem : public framework::TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDiretaDetalheItem(TF_OrdemCompraDiretaDetalhe *editor);
    ~TF_OrdemCompraDiretaDetalheItem() override;

    int tamanhoOriginalTela = 0;
    int tamanhoOriginalGrupoDistribuicao = 0;
    // Lets the dialog close without the distribution check (its item was
    // refused by the approval rules); false at each show.
    bool vNaoValidarDistribuicao = false;
    // VALOR of the cost row before it was changed; 0 for a new row.
    double Valor_Antigo_Distrib = 0;
    // The cost-line dialog, while "Aplicação Direta" is chosen.
    TF_OrdemCompraDiretaDetalheItemDistribuicao *F_OrdemCompraDiretaDetalheItemDistribuicao = nullptr;

    db::Query *Q_Distrib;
    db::DataSource *DS_Distrib;
    db::Query *Q_TotalDistrib;
    db::DataSource *DS_TotalDistrib;

    ui::DbRadioGroup *rgAplicacao;
    ui::DbEdit *edtMaterial;
    QToolButton *btnMaterial;
    ui::DbLineEdit *txtMaterial;
    ui::DbLineEdit *txtUnidade;
    ui::DbNumericEdit *edtQuantidade;
    ui::DbNumericEdit *edtValorUnitario;
    ui::DbNumericEdit *edtIPI;
    ui::DbLookupComboBox *cmbTipo;
    ui::DbNumericEdit *edtST;
    ui::DbNumericEdit *edtAcrescimo;
    ui::DbNumericEdit *edtDesconto;
    ui::DbEdit *txtValorTotal;
    QGroupBox *gbDistribuicao;
    QLineEdit *edtTabelaDistribuicao;
    QToolButton *btnTabelaDistribuicao;
    QLabel *txtTabelaDistribuicao;
    QToolButton *btnGerarDistribuicao;
    ui::DbGrid *cxGridDistribuicao;
    QLabel *txtDistribuido;
    QLabel *txtADistribuir;
    QToolButton *B_AdicionaDistribuicao;
    QToolButton *B_AlteraDistribuicao;
    QToolButton *B_ExcluiDistribuicao;

    void ConfiguraDistribuicao();
    void CalculaTotalItem();
    void HabilitaEdicaoItem();
    void AbreTotalDistribuicao();
    bool ValidaDistribuicaoItem();

    void FormShow() override;
    bool FormClose() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void edtMaterialExit();
    void btnTabelaDistribuicaoClick();
    void edtTabelaDistribuicaoExit();
    void btnGerarDistribuicaoClick();
    db::Connection *conexao() const;
    TF_OrdemCompraDiretaDetalhe &editor() const { return *m_editor; }

private:
    void montaTela();
    bool aplicacaoDireta() const;
    bool itemEditando() const;
    // The item is new, or holds a change not yet saved (its own or a pending row of its grids).
    bool itemAlterado() const;
    db::Field &item(const char *nome) const;
    void mostraTotais();
    void abreLinhaCusto(bool nova);
    void gravaAntesDaDistribuicao();
    void montaPesquisaMaterial();

    TF_OrdemCompraDiretaDetalhe *m_editor;
    std::unique_ptr<db::Query> m_distrib, m_totalDistrib;
    std::unique_ptr<framework::LookupBinding> m_material;
};

} // namespace kolva::purchasing
