#pragma once
// "Detalhes Container": the record editor of one container of an export
// order, on the order editor's container dataset. Besides the container's
// own fields it keeps its product lines (the line dialog adds and changes
// them), sanitary certificates, shipping marks and, for an indirect export,
// the supplier's entry notes it exports. Lines, certificates, marks and
// notes are written as they are posted or deleted; the container by the
// save. Older lines without a key get one when the editor opens.
#include "exportorders/containers/RegrasContainer.h"
#include "exportorders/containers/RegrasLinhaContainer.h"
#include "framework/DetailGrid.h"

#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbCheckBox; class DbDateEdit; class DbEdit; class DbGrid; class DbMemo; class DbRadioGroup; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheContainerProduto;

class TF_OrdemVendaExportacaoDetalheContainer : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // `container` is the order editor's Q_Container, `dsContainer` its data source.
    TF_OrdemVendaExportacaoDetalheContainer(db::Query &container, db::DataSource *dsContainer, ContextoContainer contexto,
                                            QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDetalheContainer() override;

    // ---- datasets
    db::Query *Q_ContainerProduto, *Q_ContainerCertificado, *Q_ShipingMarks, *Q_ExportIndireta, *Q_DescricaoLocal;
    db::DataSource *DS_ContainerProduto, *DS_ContainerCertificado, *DS_ShipingMarks, *DS_ExportIndireta;

    // ---- main panel (Panel1: the container's own fields)
    QWidget *Panel1;
    ui::DbEdit *edtNumeroContainer;
    ui::DbDateEdit *edtDataEstufagem;
    ui::DbRadioGroup *rgTipoEstufagem, *rgCambio;
    ui::DbEdit *edtArmazem, *edtDescArmazem, *edtTransportadora, *edtRazaoTransportadora, *edtPlaca, *edtLacre,
        *edtLacreSif, *edtValorCambio, *edtRiex, *edtFrete, *edtValorSeguro, *edtFreteCompanhia, *edtNumeroTitulo,
        *edtVencimento, *edtMarca;
    ui::DbDateEdit *edtDataCambio;
    QToolButton *btnArmazem, *btnTransportadora;
    QLabel *lblFrete, *lblFreteCompanhia, *lblTitulo, *lblVencimento;
    std::vector<ui::DbDateEdit *> datasProducao; // slaughter, production, validity (always disabled)
    ui::DbCheckBox *chkDestacaValores, *chkFaturamentoAntecipado;
    // ---- tabs
    QTabWidget *pcContainer;
    ui::DbGrid *grdProdutos, *grdCertificados, *grdShippingMarks, *grdNotas;
    QToolButton *btnIncluiItem, *btnExcluiItem, *btnAlteraItem;
    QToolButton *btnIncluiCertificado, *btnExcluiCertificado, *btnIncluiShipping, *btnExcluiShipping;
    ui::DbMemo *memObservacao;
    ui::DbCheckBox *chkExportacaoIndireta;
    QGroupBox *grpNotas;
    ui::DbEdit *edtFornecedor, *edtRazaoFornecedor;
    QToolButton *btnFornecedor, *btnIncluiNota, *btnExcluiNota;
    TF_OrdemVendaExportacaoDetalheContainerProduto *F_ContainerProduto = nullptr;

    // Under the OSGT integration the order editor opens a container with
    // its editing locked unless the company lets containers be edited: the
    // new/save buttons and items, the main panel, the line add/delete
    // buttons and every tab but the lines'. Set before each opening; applied
    // at show.
    void defineBloqueioOsgt(bool bloqueia);
    bool bloqueioOsgt() const { return m_bloqueioOsgt; }
    // "&Novo" disabled at show (the list's advanced search edits one
    // container and adds none); set before the opening, cleared after it.
    bool semNovo = false;

    // ---- routines
    // "Tipo Estufagem" on the stored type: locks, its label, the line columns.
    void ConfiguraTipoEstufagem();
    void HabilitaBotoesProduto();
    // Each band of the line grid as wide as its visible columns.
    void AjustaLarguraBandas();
    void AtribuiIdContainerProduto();
    void CalculaTotalProduto();
    // Creates the container's lines from its remittance note (each posted
    // through the line rules).
    void BuscaDadosProdutoNFRemessa();
    // ---- actions
    void IncluiItemClick();
    void AlteraItemClick();
    void ExcluiItemClick();
    void IncluiCertificadoClick();
    void ExcluiCertificadoClick();
    void IncluiShippingClick();
    void ExcluiShippingClick();
    void ExportacaoIndiretaClick();
    void IncluiNotaClick();
    void ExcluiNotaClick();
    void pesquisa(int qual); // 0 warehouse, 1 carrier, 2 supplier
    void saiArmazem();
    void saiTransportadora();
    void saiFornecedor();
    void cambioClick();
    const ContextoLinha &contextoLinha() const { return m_linha; }

    // ---- hooks of the record editor
    void FormShow() override;
    bool FormClose() override;
    void B_GravaClick() override;
    void B_SairClick() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Field &campo(const char *nome) const;
    db::Session &sessao() const;
    void reabreLinhas();
    void abre(db::Query *q);
    void gravaContainerInserindo();
    void habilitaExportIndireta(bool habilita);
    void habilitaCambio();
    QString situacaoPedido();

    db::Query &m_container;
    ContextoContainer m_contexto;
    ContextoLinha m_linha;
    std::vector<std::unique_ptr<db::Query>> m_queries;
    bool m_mostrando = false;
    bool m_bloqueioOsgt = false;
    void aplicaBloqueioOsgt();
};

} // namespace kolva::exportorders
