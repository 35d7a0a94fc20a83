#pragma once
// The export order list: the companies the user may see, the orders of the
// chosen one by period, situation and category (newest first), the defaults
// of a new order, the post rules of every order row, and the order editor it
// opens on the current row.
#include "exportorders/editor/ContextoOrdemVenda.h"
#include "exportorders/editor/RegrasOrdemVenda.h"
#include "framework/lists/EntryGrid.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QRadioButton;

namespace kolva::db { class DataSource; class MemTable; class Query; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalhe;
class TeclasListaOrdens;

class TF_OrdemVendaExportacao : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacao(QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacao() override;

    db::Query *Q_Empresa;
    db::DataSource *DS_Empresa;
    db::MemTable *cdsSemanas;
    db::DataSource *dsSemanas;

    QComboBox *DBLookupComboBox1;
    QDateEdit *edtDataInicial;
    QDateEdit *edtDataFinal;
    QRadioButton *RdBtnAbertas, *RdBtnFechadas, *RdBtnAmbas;
    QRadioButton *RdBtnComContrato, *RdBtnSemContrato;
    ui::DbGrid *grdOV;
    QToolButton *B_LocalizaInvoice; // "Pes&quisa Avançada"
    QToolButton *SpeedButton2;      // "C&opiar"
    QToolButton *SpeedButton1;      // "&Mover"
    // Enter on the period's dates and the products' pop-up of the grid.
    TeclasListaOrdens *teclas = nullptr;
    static constexpr int ColunaProdutos = 16; // the grid's "Produtos"

    // The order editor, created with the list and released with it.
    TF_OrdemVendaExportacaoDetalhe *editor() const { return m_editor; }
    ContextoOrdemVenda &contexto() { return m_contexto; }

    // The list again with the filters on screen.
    void Atualiza();
    // Whether the order may move: false, after telling the user, when it has
    // production linked (a plan item or a produced lot).
    bool VerificaProducaoVinculada(qint64 idOrdemVenda);
    // Chooses a company in the selector and lists its orders.
    void escolheEmpresa(int codigoEmpresa);

    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void MainTableAfterOpen() override;
    void MainTableAfterPost() override;
    // The advanced search, the copy and the move of the current order.
    void B_LocalizaInvoiceClick();
    void SpeedButton2Click();
    void SpeedButton1Click();

private:
    void CarregaSemanas();
    void MainTableAfterInsert();
    void preencheEmpresas();

    // The workspace's data: the base list holds it (its MainTable is the
    // context's "MainTable"), so it outlives everything here.
    ContextoOrdemVenda &m_contexto;
    std::unique_ptr<db::MemTable> m_semanas;
    TF_OrdemVendaExportacaoDetalhe *m_editor = nullptr;
    std::unique_ptr<RegrasOrdemVenda> m_regras;
};

} // namespace kolva::exportorders
