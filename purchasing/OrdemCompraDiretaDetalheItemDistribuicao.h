#pragma once
// One cost row of a purchase item ("Distribuição Financeira"): its value,
// commitment or ledger account and cost object. The row's value may not be 0
// or exceed what is left of the item's total; the cost object must exist and
// be active.
#include "framework/DetailGrid.h"

class QLabel;

namespace kolva::ui { class DbEdit; class DbLineEdit; class DbNumericEdit; }

namespace kolva::purchasing {

class TF_OrdemCompraDiretaDetalheItem;

class TF_OrdemCompraDiretaDetalheItemDistribuicao : public framework::TCF_DetailGridXE {
    Q_OBJECT
public:
    explicit TF_OrdemCompraDiretaDetalheItemDistribuicao(TF_OrdemCompraDiretaDetalheItem *item);
    ~TF_OrdemCompraDiretaDetalheItemDistribuicao() override;

    ui::DbNumericEdit *dbValor;
    ui::DbEdit *dbEmpenho;
    ui::DbLineEdit *txtEmpenho;
    ui::DbEdit *dbObjCusto;
    ui::DbLineEdit *txtObjCusto;
    QLabel *txtDistribuido;
    QLabel *txtADistribuir;

    void FormShow() override;
    void B_NovoClick() override;
    void dbEmpenhoExit();
    void dbObjCustoExit();
    void Q_DistribBeforePost();

private:
    db::Field &linha(const char *nome) const;
    void verificaRegrasAlcada();
    TF_OrdemCompraDiretaDetalheItem *m_item;
};

} // namespace kolva::purchasing
