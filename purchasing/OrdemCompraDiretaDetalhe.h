#pragma once
// The editor of one direct purchase order ("Detalhes Compra Direta"): header
// lookups, items with their traceability and approval-rule checks, the
// order's totals with the commercial and payment-term discounts, delivery,
// the justification, the receiving divergences, and closing (approval or
// the workflow) and reopening. It edits the current row of the purchase
// order list's MainTable.
#include "framework/DetailGrid.h"

#include "platform/ui/GridColumn.h"

#include <QString>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QTabWidget;
class QComboBox;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::framework { class LookupBinding; }
namespace kolva::ui {
class LevelGrid;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbLineEdit;
class DbLookupComboBox;
class DbMemo;
class DbNumericEdit;
class DbRadioGroup;
}

namespace kolva::purchasing {

class TF_OrdemCompraDireta;
class TF_OrdemCompraDiretaDetalheItem;

class TF_OrdemCompraDiretaDetalhe : public framework::TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDiretaDetalhe(TF_OrdemCompraDireta *lista);
    ~TF_OrdemCompraDiretaDetalhe() override;

    bool permiteAlteracao = true;
    int FItensRastreados = -1;
    double condicaoPagamentoCompraOld = 0;

    db::Query *Q_ItemCompra;
    db::DataSource *DS_ItemCompra;
    db::Query *Q_ListaCondicaoPagamento;
    db::Query *Q_CondicaoPagamento;
    db::DataSource *DS_CondicaoPagamento;
    db::Query *Q_ItensOcorencias;
    db::DataSource *DS_ItensOcorencias;
    db::Query *Q_Historico;
    db::DataSource *DS_Historico;

    QLabel *txtEmpresa;
    ui::DbEdit *edtFornecedor;
    QToolButton *btnFornecedor;
    ui::DbLineEdit *txtFornecedor;
    ui::DbEdit *edtCategoria;
    QToolButton *btnCategoria;
    ui::DbLineEdit *txtCategoria;
    ui::DbDateEdit *edtEmissao;
    ui::DbDateEdit *edtFaturamento;
    ui::DbEdit *edtMoeda;
    QToolButton *btnMoeda;
    ui::DbLineEdit *txtMoeda;
    ui::DbEdit *txtTotal;
    ui::DbCheckBox *DBCkB_Redespacho;
    QLabel *lblDestino;
    QLabel *txtDestino;
    ui::DbLineEdit *txtNumeroOrdem;
    ui::DbLineEdit *txtSituacao;
    ui::DbLineEdit *txtOrigem;
    QLabel *lblOrdemVenda;
    ui::DbLineEdit *txtOrdemVenda;
    QLabel *imgBRCFOOD;
    QToolButton *B_FecharReabrir;

    QTabWidget *PageControl1;
    QWidget *tabItensComprados;
    QWidget *tabCondicoesComerciais;
    QWidget *tabEntrega;
    QWidget *tabObservacao;
    QWidget *tabOcorrenciasDivergencias;

    ui::DbGrid *cxGridItens;
    QToolButton *B_Adiciona;
    QToolButton *B_Altera;
    QToolButton *B_Exclui;
    QLabel *txtSubTotal;
    QLabel *txtValorFrete;
    QLabel *txtDesconto;
    QLabel *txtAcrescimo;
    QLabel *txtIPI;
    QLabel *txtST;
    QLabel *txtTotalCompra;

    ui::DbLookupComboBox *cmbPrazoPagamento;
    ui::DbNumericEdit *edtDesconto;
    ui::DbLookupComboBox *cmbTipoDesconto;
    ui::DbNumericEdit *edtAcrescimo;
    ui::DbLookupComboBox *cmbTipoAcrescimo;
    ui::DbEdit *txtDesconto2;
    ui::DbDateEdit *edtPrevisaoEntrega;
    ui::DbGrid *cxGridParcelas;
    QToolButton *btnAlteraParcela;
    QToolButton *btnGeraParcelas;

    ui::DbEdit *edtLocalEntrega;
    QToolButton *btnLocalEntrega;
    ui::DbLineEdit *txtLocalEntrega;
    ui::DbEdit *edtTransportadora;
    QToolButton *btnTransportadora;
    ui::DbLineEdit *txtTransportadora;
    ui::DbRadioGroup *rgFretePorConta;
    ui::DbNumericEdit *edtValorFrete;

    ui::DbMemo *edtJustificativa;

    ui::LevelGrid *cxGridOcorrencias;
    ui::LevelGrid *cxGridHistorico;

    // The item dialog, made at the first item action.
    TF_OrdemCompraDiretaDetalheItem *F_OrdemCompraDiretaDetalheItem = nullptr;
    // Replaces the item dialog when set (tests that type items directly).
    std::function<void(TF_OrdemCompraDiretaDetalhe &, char acao)> abreItem;

    // ---- operations used by the list and the approval
    void CalculaTotais();
    void AbreCondicoesPagamento();
    bool ValidaCondicoesComerciais();
    void HabilitaEdicao();
    void AtualizaCorSituacao();
    bool VerificaAlcadaAprovacao();

    // ---- handlers
    void FormShow() override;
    bool FormClose() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_FecharReabrirClick();
    void B_AdicionaClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void PageControl1Change();
    void edtFornecedorExit();
    void edtCategoriaExit();
    void edtMoedaExit();
    void edtLocalEntregaExit();
    void edtTransportadoraExit();
    void DBCkB_RedespachoClick();
    void Q_ItemCompraAfterInsert();
    void Q_ItemCompraAfterOpen();
    void Q_ItemCompraBeforePost();
    // Instalments of the payment condition (OrdemCompraDiretaParcelas.cpp).
    void RegeraParcelas();
    void cmbPrazoPagamentoEnter();
    void cmbPrazoPagamentoCloseUp();
    void btnGeraParcelasClick();
    void btnAlteraParcelaClick();
    void Q_CondicaoPagamentoAfterPost();
    // The supplier's payment data chosen for the current instalment.
    void cxGridParcelasDBTVFORMA_PAGAMENTOPropertiesButtonClick();

    TF_OrdemCompraDireta &lista() const { return *m_lista; }

private:
    void montaTela();
    void montaPesquisas();
    void saida(framework::LookupBinding &binding, ui::DbEdit *edit);
    void montaDataSets();
    QWidget *montaAbaItens();
    QWidget *montaAbaCondicoes();
    void montaParcelas(QGroupBox *grupo);
    std::vector<ui::GridColumn> colunasParcelas();
    void mostraColunasPagamento(bool visiveis);
    QWidget *montaAbaEntrega();
    QWidget *montaAbaObservacao();
    QWidget *montaAbaOcorrencias();
    void atualizaTotais();
    void acaoItem(char acao);
    void verificaRastreabilidade();
    void verificaRegrasAlcada();
    // An item refused by the approval rules lets its own dialog close
    // without the distribution check (that dialog's flag, not the editor's).
    void naoValidaDistribuicaoDoItem();
    void abreOcorrencias();
    bool estaEditando() const;
    db::Field &campo(const char *nome) const;
    db::Connection &conexao() const;

    TF_OrdemCompraDireta *m_lista;
    std::unique_ptr<framework::LookupBinding> m_fornecedor, m_categoria, m_moeda, m_localEntrega, m_transportadora;
    std::unique_ptr<db::Query> m_itens, m_listaCondicoes, m_parcelas, m_ocorrencias, m_historico;
    bool m_mostrando = false;
};

} // namespace kolva::purchasing
