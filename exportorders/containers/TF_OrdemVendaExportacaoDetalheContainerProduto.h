#pragma once
// "Item do Container": the record editor of one product line of a
// container, on the container editor's line dataset. The product must be an
// item of the order and, unless the company lets prices change, so must its
// prices. "Critérios Expedição" opens the line's expedition criteria.
#include "exportorders/containers/RegrasContainer.h"
#include "framework/DetailGrid.h"

class QGroupBox;
class QToolButton;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbEdit; class DbRadioGroup; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDetalheContainer;
class TF_OrdemVendaExportacaoCriterioExpedicaoContainer;

class TF_OrdemVendaExportacaoDetalheContainerProduto : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_OrdemVendaExportacaoDetalheContainerProduto(db::Query &linhas, db::DataSource *ds,
                                                   TF_OrdemVendaExportacaoDetalheContainer &editor,
                                                   const ContextoContainer &contexto, QWidget *parent = nullptr);

    // Set by the container editor before each opening.
    bool containerLiberadoExpedicao = false;
    int Parametro_OSGT = 0;

    ui::DbEdit *edtEmpresa, *edtRazaoEmpresa, *edtProduto, *edtDescProduto, *edtSequencia, *edtQuantidade, *edtValor,
        *edtValorFob, *edtFrete, *edtDesconto, *edtEstufadoUnd, *edtEstufadoPeso, *edtDescricaoCliente, *edtTotal,
        *edtTotalFob, *edtTotalTransferencia, *edtTotalFobTransferencia;
    QToolButton *btnEmpresa, *btnProduto, *btnValor, *btnValorFob, *B_Criterios;
    QWidget *pnlSequencia, *pnlFob;
    QGroupBox *grpEstufado;
    ui::DbRadioGroup *rgUnidade, *rgLocalExpedicao;
    // The criteria form of the last opening (kept for tests until the next).
    TF_OrdemVendaExportacaoCriterioExpedicaoContainer *F_Criterios = nullptr;

    void habilitaCampos();
    void desabilitarCampos();
    void BuscaDadosProdutoOrdem(const QString &codigoProduto, const QVariant &idOrdem);
    void saiEmpresa();
    void saiProduto();
    void saiValor(bool fob);
    void pesquisa(int qual); // 0 company, 1 product, 2 price, 3 FOB price
    void B_CriteriosClick();

    void FormShow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Field &campo(const char *nome) const;
    db::Session &sessao() const;
    void edita();

    db::Query &m_linhas;
    db::DataSource *m_ds;
    TF_OrdemVendaExportacaoDetalheContainer &m_editor;
    const ContextoContainer &m_contexto;
};

} // namespace kolva::exportorders
