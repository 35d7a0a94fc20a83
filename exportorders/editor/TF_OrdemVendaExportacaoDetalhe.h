#pragma once
// The order editor: edits the list's current order row (MainTable) through
// the record editor base. Its tabs load their data the first time they are
// shown after the editor opens; the save writes the OSGT update row; the
// post rules ask it what they need (EditorDaOrdem).
#include "exportorders/purchases/AbaOrdemCompra.h"
#include "exportorders/items/AbaProducao.h"
#include "exportorders/items/AbaProdutos.h"
#include "exportorders/editor/AbaVenda.h"
#include "exportorders/items/TextosDaOrdem.h"
#include "exportorders/editor/AbasOrdemVenda.h"
#include "exportorders/editor/ContextoOrdemVenda.h"
#include "exportorders/editor/RegrasOrdemVenda.h"
#include "framework/DetailGrid.h"

#include <QSet>

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbEdit; class DbGrid; class DbLookupComboBox; class DbRadioGroup; }

namespace kolva::exportorders {

class AbaContainers;
class AbaRtc;
class AbaContraMarca;
class AbaFinanceiro;
class AbaOrdensPagamento;
class AbaInvoices;
class RegrasInvoice;
class AbaDocumentos;
class AnexosOrdem;
class TF_OrdemVendaExportacaoCopia;
class TF_OrdemVendaExportacaoDetalheInvoice;

class TF_OrdemVendaExportacaoDetalhe : public framework::TF_DetailGrid5, public EditorDaOrdem {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacaoDetalhe(ContextoOrdemVenda &contexto, QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDetalhe() override;

    // ---- datasets
    db::Query *Q_ParametroExportacao;
    db::Query *Q_ParametroMatriz;
    db::Query *Q_Integracao_OSGT;
    db::DataSource *DS_Integracao_OSGT;
    db::Query *Q_TipoExportacao;
    db::Query *Q_Produto;
    db::Query *Q_OrdemLinhaOP;
    db::Query *Q_EtqOv;
    db::Query *Q_Invoice;
    db::Query *Q_Container;

    // ---- controls
    QLabel *lblEmpresa;
    ui::DbEdit *edtOrdemVenda;
    ui::DbEdit *edtDescricao;
    ui::DbEdit *edtUsuarioDigitacao;
    ui::DbRadioGroup *rgCategoria;
    QWidget *pnlTipo;
    ui::DbRadioGroup *rdgTipo;
    QLabel *lblTituloIntegracao, *lblIntegracao; // "Integração" and the queue row's status
    QLabel *lblTituloOperacao, *lblOperacao;     // "Operação" and the queue row's operation
    QLabel *lblTipoExportacao;
    ui::DbLookupComboBox *dbTipoExportacao;
    QToolButton *B_Imprimir;
    QToolButton *B_Integrar_OSGT;
    QTabWidget *PageControl1;
    QWidget *TabDados, *TabProdutos, *tbContraMarca, *TabLinhaProducao, *tabOrdemCompra, *TabInvoices,
        *TabFinanceiro, *TabDocumento, *TabDocsAnexos, *tabOrdensPagamento, *TabSheetrtc;
    // Fields of the tab "Venda" the post rules point at (edits of abaVenda but the contract).
    ui::DbEdit *edtCodigoPais, *edtIncoterms, *edtFormaPagamento, *edtImportador, *edtDestinoAbate, *edtComprador,
        *edtProforma, *edtContrato;
    ui::DbGrid *grdProdutos, *grdLinhaProducao;
    // The tab "Venda": its lookups, checks and the proforma link.
    AbaVenda *abaVenda = nullptr;
    // "Copia Itens" of the tab "Produtos" and its dialog; the tab "Contra Marca".
    QToolButton *btnCopiar = nullptr;
    TF_OrdemVendaExportacaoCopia *F_OrdemVendaExportacaoCopia = nullptr;
    AbaContraMarca *abaContraMarca = nullptr;
    // The tab "Produtos": the items and their dialog.
    AbaProdutos *abaProdutos = nullptr;
    // The tab "Produção": release to the producing companies and the produced labels.
    AbaProducao *abaProducao = nullptr;
    // The tab "Ordem Compra": the order's purchase orders.
    AbaOrdemCompra *abaOrdemCompra = nullptr;
    // The tab "Invoices" and the invoice editor.
    AbaInvoices *abaInvoices = nullptr;
    TF_OrdemVendaExportacaoDetalheInvoice *F_OrdemVendaExportacaoDetalheInvoice = nullptr;
    // The containers and their lines under the invoices, their editor and dialogs.
    AbaContainers *abaContainers = nullptr;
    // The tab "RTC": the order's commodity transaction record.
    AbaRtc *abaRtc = nullptr;
    // The bank and requirement memos of "Venda" with their standard texts.
    TextosDaOrdem *textosDaOrdem = nullptr;
    // The tabs "Financeiro" (contracts, summary, interest titles, discounts)
    // and "Ordens Pagamento".
    AbaFinanceiro *abaFinanceiro = nullptr;
    AbaOrdensPagamento *abaOrdensPagamento = nullptr;
    // The tab "Documentos": the order's document models and their sending.
    AbaDocumentos *abaDocumentos = nullptr;
    // The pictures of "Produtos" and the tab "Documentos Anexos".
    AnexosOrdem *anexos = nullptr;

    // ---- state
    int empresaMatriz = 0;
    bool vAtivaControleFinanceiroNaOrdemPagamento = false;
    bool obrigaInformarProforma_ = false;
    QString numeroProformaOld;
    QString TempKolva; // the module's private folder for files opened for viewing

    // ---- the list's advanced search: the invoice or the container of the
    // list's current order in its own editor, without the order editor
    // (its "&Novo" disabled meanwhile). Nothing opens when the row is gone.
    void AlteraInvoiceDaOrdem(const QVariant &idInvoice);
    void AlteraContainerDaOrdem(const QVariant &idContainer);

    // ---- routines the tab screens and the list call
    void reiniciaControlesTela();
    void buscaParametrosExp();
    void ConfiguraAbasCategoria();
    bool SemAtualizacaoPendente(const QVariant &idOrdemVenda);
    // The tab-change handler (also run when a rule shows a tab).
    void PageControl1Change();
    // Reads the order's items (Q_Produto) and the pictures of "Produtos".
    void abreProdutos();
    void B_Integrar_OSGTClick();
    // "&Imprimir": saves a pending change and opens the order print dialog.
    void B_ImprimirClick();
    // Shows the item copy dialog, then lists the order's items again.
    void btnCopiarClick();
    // Times each tab's data was loaded since the editor was created (tests).
    int carregamentos(QWidget *aba) const;

    // ---- EditorDaOrdem
    bool abaProducaoVisivel() const override;
    bool obrigaInformarProforma() const override { return obrigaInformarProforma_; }
    bool permiteAlterarProforma() override;
    bool possuiInvoices() override;
    void focaControle(ControleOrdem controle) override;
    void mostraAba(AbaOrdem aba) override;

    // ---- hooks of the record editor
    void FormShow() override;
    void FormActivate() override;
    bool FormClose() override;
    void B_GravaClick() override;
    void B_NovoClick() override;
    void B_SairClick() override;

protected:
    db::WorkspaceContext *contextoDeTrabalho() const override { return &m_contexto; }

private:
    db::Session &sessao() const;
    db::Field &campo(const char *nome) const;
    bool editandoOuInserindo() const;
    int parametroExportacao(const char *nome) const; // 0 without the company's row
    double valorInvoices() const; // the order's invoices' value, as the invoice grid sums it
    void aplicaVisibilidade(const AbasVisiveis &abas);
    void categoriaClick();
    void tipoClick();
    void integracaoAberta();
    void integracaoGravada();
    void abreFila();
    void appendFila(const char *tipo);
    // The item copy and the counter-marks (TF_OrdemVendaExportacaoDetalheAcoes.cpp).
    void criaAcoes();
    // The invoices tab, its rules and the invoice editor
    // (TF_OrdemVendaExportacaoDetalheInvoices.cpp).
    void criaInvoices();
    void abreInvoices();
    void mostraInvoices();
    // The containers under the invoices (TF_OrdemVendaExportacaoDetalheContainers.cpp).
    void criaContainers();
    // The export parameters and the invoices, containers and lines of the
    // list's current order, for a dialog opened without the order editor.
    void preparaOrdemSemEditor();

    ContextoOrdemVenda &m_contexto;
    std::vector<db::Query *> m_queries; // the context's queries the editor made
    std::unique_ptr<db::UpdateSql> m_updFila;
    std::unique_ptr<RegrasInvoice> m_regrasInvoice;
    std::unique_ptr<db::UpdateSql> m_updEtqOv; // holds no statements: marks never reach the database
    std::unique_ptr<db::UpdateSql> m_updLinhaOP; // writes nothing: the release is written before the post
    QHash<QWidget *, int> m_carregamentos;
    // The tabs that read their data once per opened order, how each reads
    // it, and those read since the order opened.
    QHash<QWidget *, std::function<void()>> m_aberturas;
    QSet<QWidget *> m_abasAbertas;
    void abreUmaVez(QWidget *aba);
    bool m_mudandoAba = false;
};

} // namespace kolva::exportorders
