#pragma once
// The order print: the export order as a sales confirmation in English.
// Q_Relatorio holds one row per item of the order with the order's parties,
// conditions, banks and requirements; RB_Relatorio is layout "A" (A4) and
// ppRep_LayoutB the other (Letter, without the trader block, the price
// column headed "US$"). The configuration's LAYOUT_ORDEM_VENDA chooses.
//
//   ImpressaoOrdemVenda impressao(session);
//   impressao.abre(idOrdemVenda);
//   report::Document doc = impressao.relatorioEscolhido().prepare();
#include "platform/report/Report.h"

#include <memory>

namespace kolva::db { class Session; }

namespace kolva::exportorders {

class ImpressaoOrdemVenda {
public:
    explicit ImpressaoOrdemVenda(std::shared_ptr<db::Session> sessao);

    report::MemoryDataset Q_Relatorio;
    report::Report RB_Relatorio;  // layout "A", A4
    report::Report ppRep_LayoutB; // any other value, Letter

    // Reads the order's rows again.
    void abre(const QVariant &idOrdemVenda);
    // "A" chooses RB_Relatorio; any other value (empty included) ppRep_LayoutB.
    report::Report &relatorioEscolhido();
    static bool layoutA(const QVariant &configuracao);
    std::shared_ptr<db::Session> sessao() const { return m_sessao; }

private:
    void monta(report::Report &r, bool layoutB);
    void montaCabecalho(report::Report &r, report::Band &b, bool layoutB);
    void montaRodapeGrupo(report::Report &r, report::Band &b);
    void montaBancos(report::Report &r, report::Band &b);
    void montaRodape(report::Report &r, report::Band &b);

    std::shared_ptr<db::Session> m_sessao;
};

} // namespace kolva::exportorders
