#pragma once
// "Critério Expedição Container": the expedition criteria of one container
// line (production periods with the quantity that may be loaded from each),
// three expedition switches of the line, and the copy of the current
// criterion to the container's other lines ("Alterar").
#include "exportorders/containers/CriteriosExpedicao.h"
#include "framework/BaseForms.h"

#include <functional>
#include <memory>

class QToolButton;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbCheckBox; class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoCriterioExpedicaoContainer : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // `linha` is the container editor's line dataset (its current line), `dsLinha` its source.
    TF_OrdemVendaExportacaoCriterioExpedicaoContainer(db::Query &linha, db::DataSource *dsLinha,
                                                      std::function<db::Session &()> sessao, QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoCriterioExpedicaoContainer() override;

    db::Query *Q_CriterioExpedicao, *Q_Produtos;
    db::DataSource *DS_CriterioExpedicao, *DS_Produtos;
    ui::DbGrid *grdCriterios, *grdProdutos;
    QToolButton *btnIncluiItem, *btnExcluiItem;
    ui::DbCheckBox *chkPermiteCarregar, *chkDesativarContrato, *chkDesativarTolerancia;

    void IncluiItemClick();
    void ExcluiItemClick();
    // "Alterar" of the current row of Q_Produtos ticked or cleared.
    void AlterarClick();
    void reabreProdutos();

protected:
    void FormShow() override;
    bool onClose() override;

private:
    LinhaCriterio linhaAtual() const;
    db::Query &m_linha;
    std::function<db::Session &()> m_sessao;
    std::unique_ptr<db::Query> m_criterios, m_produtos;
};

} // namespace kolva::exportorders
