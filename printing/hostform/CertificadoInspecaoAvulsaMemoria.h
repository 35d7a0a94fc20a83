#pragma once
// A plain implementation of the standalone print form: edits in memory with
// the form's designed defaults, datasets handed in by the owner, its own
// print component. Used by the tests and the host program's print verb.
#include "printing/hostform/CertificadoInspecaoAvulsa.h"

#include <memory>

namespace kolva::printing {

class CertificadoInspecaoAvulsaMemoria : public TF_CertificadoInspecaoAvulsa {
public:
    CertificadoInspecaoAvulsaMemoria();
    ~CertificadoInspecaoAvulsaMemoria() override;

    void setQ_Certificado_Avulsa(std::unique_ptr<db::DataSet> dataSet) { m_itens = std::move(dataSet); }
    void setQ_Empresa(std::unique_ptr<db::DataSet> dataSet) { m_empresa = std::move(dataSet); }

    db::DataSet &Q_Certificado_Avulsa() override { return *m_itens; }
    db::DataSet &Q_Empresa() override { return *m_empresa; }
    print::PrintComponent &RDprint1() override { return m_rdprint1; }

    TEdit &Edit2() override { return m_edits[2]; }
    TEdit &Edit3() override { return m_edits[3]; }
    TEdit &Edit4() override { return m_edits[4]; }
    TEdit &Edit5() override { return m_edits[5]; }
    TEdit &Edit6() override { return m_edits[6]; }
    TEdit &Edit7() override { return m_edits[7]; }
    TEdit &Edit8() override { return m_edits[8]; }
    TEdit &Edit9() override { return m_edits[9]; }
    TEdit &Edit10() override { return m_edits[10]; }
    TEdit &Edit11() override { return m_edits[11]; }
    TEdit &Edit12() override { return m_edits[12]; }
    TEdit &Edit13() override { return m_edits[13]; }
    TEdit &Edit14() override { return m_edits[14]; }
    TEdit &Edit15() override { return m_edits[15]; }
    TMemo &Memo1() override { return m_memo1; }

private:
    std::unique_ptr<db::DataSet> m_itens, m_empresa;
    print::PrintComponent m_rdprint1;
    TEdit m_edits[16];
    TMemo m_memo1;
};

} // namespace kolva::printing
