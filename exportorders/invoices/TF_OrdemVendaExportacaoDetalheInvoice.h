#pragma once
// The invoice editor "Detalhes Invoice": a record editor on the order
// editor's invoice dataset (MainTable = Q_Invoice, shown through DS_Invoice).
// Tabs: "Geral" (shipping data with lookups filtered by transport mode,
// billing company, dispatcher, export declaration, the order's data and the
// totals panel), "Comissão" (percentage, type, bank data, agent), "Contrato
// de Câmbio", "Envio de Documentos" (bank courier shipments written at once),
// "Histórico", "Pedidos Gerados" (sales orders of the invoice's containers)
// and "Despesas". The contract, history and expense tabs are host pages
// whose contents are installed by instalaAbasDaInvoice (ConteudoAbaInvoice).
#include "exportorders/invoices/ConteudoAbaInvoice.h"
#include "framework/DetailGrid.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;

namespace kolva::db { class DataSource; class Field; class Query; class Session; }
namespace kolva::ui { class DbDateEdit; class DbEdit; class DbGrid; class DbLineEdit; class LevelGrid; class DbLookupComboBox; class DbMemo; class DbRadioGroup; }

namespace kolva::exportorders {

// What the invoice editor reads of the order editor.
struct ContextoEditorInvoice {
    std::function<db::Session &()> sessao;
    db::Query *ordem = nullptr;                     // the order row (the list's MainTable)
    std::function<int(const char *)> parametro;    // the order company's export parameter (0 without)
    std::function<QVariant(const char *)> empresa; // the list's chosen company
    std::function<QVariant()> agenteDaOrdem;       // what the order editor's agent edit shows
};

class TF_OrdemVendaExportacaoDetalheInvoice : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_OrdemVendaExportacaoDetalheInvoice(db::DataSource *dsInvoice, ContextoEditorInvoice contexto,
                                          QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDetalheInvoice() override;

    // 0, or the company's UTILIZA_INTEGRACAO_OSGT when the order editor opens
    // the invoice under the integration (set at every such opening).
    double Parametro_OSGT = 0;
    db::DataSource *DS_Invoice;
    // "&Novo" disabled at show (the list's advanced search edits one invoice
    // and adds none); set before the opening, cleared after it.
    bool semNovo = false;

    // ---- datasets of its own
    db::Query *Q_OrdemVenda;
    db::Query *Q_InvoiceEnvioBanco;
    db::Query *Q_PedidosGerados;
    db::Query *Q_Total;

    // ---- tabs
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet5, *TS_EnvioDocumentos, *TabSheet3, *tbPedidosGerados, *TabSheet4;

    // ---- "Geral"
    ui::DbEdit *DBEdit3, *DBEdit1, *DBEdit2, *edtNumeroBL, *edtValorPrevisto, *edtSituacao;
    ui::DbRadioGroup *cxDBRadioGroup1;
    ui::DbEdit *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit14;
    ui::DbEdit *edtCompanhia, *edtPortoOrigem, *edtPortoDestino, *edtEmpresaFaturamento, *edtDespachante;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *b_despachante;
    QLabel *lblCompanhia, *lblOrigem, *lblDestino, *lblNavio, *lblNumeroBL, *lblDataBL, *lblDeadLineCarga;
    ui::DbDateEdit *edtDeadLineDraft, *edtDeadLineCarga, *edtDataBL, *edtExpectativaSaida, *edtExpectativaChegada,
        *edtEntregaDocumento;
    ui::DbMemo *memoObservacao;
    QGroupBox *grpOrdemVenda;
    QLabel *lblOrdem, *lblDescricaoOrdem, *lblEmpresaOrdem, *lblRefFrigorifico, *lblRefCliente, *lblShippingMarks;
    ui::DbLookupComboBox *cbTipoExportacao;
    ui::DbEdit *edtNumeroDE, *edtNumeroRUC;
    ui::DbDateEdit *edtDataDE, *edtDataAverbacao;
    // The totals panel (values as shown).
    QLabel *lblValorMoeda, *lblFrete, *lblValor, *lblAdiantamento, *lblLiquido, *lblComissao, *lblValorTotal, *lblSaldo;

    // ---- "Comissão"
    ui::DbEdit *DBEditPercentInvoice;
    ui::DbRadioGroup *RadioGroupTipoComissao;
    ui::DbMemo *DBMemoDadosBancInvoirce;
    ui::DbEdit *DBEdit13, *edtRazaoAgente;
    QToolButton *b_agente_comissao;

    // ---- "Envio de Documentos"
    ui::DbGrid *grdEnvioBanco;
    QToolButton *b_adiciona, *b_exclui;

    // ---- "Pedidos Gerados"
    ui::LevelGrid *grdPedidosGerados;

    // ---- operations
    db::Session &sessao() const;
    const ContextoEditorInvoice &contexto() const { return m_ctx; }
    // Recomputes the totals panel (after an advance or application changed).
    void AtualizaTotais();
    // The transport captions by the invoice's mode.
    void atualiza_labels();
    // The default agent of a company's export parameters; 0 when none.
    int BuscaAgentePadrao(const QString &codigoEmpresa);
    // Reads the invoice's status back from the database into its row.
    void CarregaSituacaoInvoice();
    // Parametro_OSGT and the controls the integration locks, from the order
    // company's parameters (at every opening).
    void aplicaEstadosOsgt();
    // Registers the contents of a host page (not owned).
    void instalaConteudo(QWidget *pagina, ConteudoAbaInvoice *conteudo);

    // Lookups (button, F3, exit) and clicks.
    enum class Busca { Companhia, PortoOrigem, PortoDestino, Despachante, EmpresaFaturamento, Agente };
    void pesquisa(Busca b);
    void sai(Busca b);
    void modoTransporteClick();
    void tipoComissaoClick();
    void b_adicionaClick();
    void b_excluiClick();
    void PageControl1Change();

    // ---- hooks of the record editor
    void FormShow() override;
    void FormActivate() override;
    bool FormClose() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    void B_SairClick() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Field &campo(const char *nome) const;
    bool editandoOuInserindo() const;
    void saiDoControle();
    void abreEnvios();
    void travaComissao(bool sem);
    QToolButton *botaoDe(Busca b) const;
    ui::DbEdit *editDe(Busca b) const;

    ContextoEditorInvoice m_ctx;
    std::vector<std::unique_ptr<db::Query>> m_queries;
    std::vector<std::pair<QWidget *, ConteudoAbaInvoice *>> m_conteudos;
    std::array<std::pair<ui::DbEdit *, QToolButton *>, 6> m_buscas{}; // by Busca
    bool m_abriuPedidos = false;
    // "Geral" is shown when the editor opens, not each time it becomes
    // active again after a dialog of its own (a movement, a search) closed.
    bool m_geralNaAtivacao = false;
};

// Installs the contents of the contract, history and expense tabs (once,
// when the editor is created).
void instalaAbasDaInvoice(TF_OrdemVendaExportacaoDetalheInvoice &editor);

} // namespace kolva::exportorders
