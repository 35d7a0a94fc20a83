#pragma once
// One cost row of a purchase item ("Distribuição Financeira"): its value,
// commitment or ledger account and cost object. The row's value may not be 0
// or exceed what is left of the item's total; the commitment must be one the
// item's material may use; the cost object must exist and be active. With the
// unified chart of accounts the ledger account's cost-object links decide
// whether the object is fixed, free or not allowed.
#include "framework/DetailGrid.h"

#include <memory>

class QLabel;
class QToolButton;

namespace kolva::db { class Query; }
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
    QToolButton *b_Empenho;
    ui::DbLineEdit *txtEmpenho;
    QLabel *Label4;
    ui::DbEdit *dbObjCusto;
    QToolButton *b_ObjCusto;
    ui::DbLineEdit *txtObjCusto;
    QLabel *txtDistribuido;
    QLabel *txtADistribuir;

    // The account query, the configuration's unified chart (1) and the
    // purchase order's company, read when the dialog shows.
    db::Query *Q_ContaContabil;
    int plano_contas_unificado = 0;
    int Empresa = 0;

    // Applies the account's cost-object rule to the current row.
    void verifica_conta_contabil(const QVariant &codigo_empenho);

    void FormShow() override;
    void B_NovoClick() override;
    void dbEmpenhoExit();
    void dbObjCustoExit();
    void b_EmpenhoClick();
    void b_ObjCustoClick();
    void Q_DistribBeforePost();

private:
    db::Field &linha(const char *nome) const;
    void verificaContaPlanoUnificado();
    void verificaRegrasAlcada();
    void liberaObjeto(bool livre);
    TF_OrdemCompraDiretaDetalheItem *m_item;
    std::unique_ptr<db::Query> m_contaContabil;
};

} // namespace kolva::purchasing
