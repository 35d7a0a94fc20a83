/*
 * Backs the getters of the host form with plain members, so a layout works on the very objects a
 * caller filled in beforehand. Getters return references, never copies. Controls and print
 * components live as long as the form, while datasets can be replaced through the setters, which
 * should happen before the form goes to a layout.
 */
#pragma once
// A plain implementation of the host print form: controls held in memory,
// datasets handed in by the owner, its own two print components. Used by the
// tests and by the host program's print verb.
#include "printing/hostform/CertificadoInspecao.h"

#include <memory>

namespace kolva::printing {

class CertificadoInspecaoMemoria : public TF_CertificadoInspecao {
public:
    // RDprint1 and RDprint2 get their designed page settings; every dataset
    // starts as an empty, closed in-memory table until one is set.
    CertificadoInspecaoMemoria();
    ~CertificadoInspecaoMemoria() override;

    // Each setter destroys the dataset held before, so a reference taken earlier from the matching
    // getter is left dangling. The pointer must not be null, because the getters dereference it
    // without a check.
    void setQ_Empresa(std::unique_ptr<db::DataSet> dataSet) { m_empresa = std::move(dataSet); }
    void setQ_Relatorio(std::unique_ptr<db::DataSet> dataSet) { m_relatorio = std::move(dataSet); }
    void setQ_Pedidos(std::unique_ptr<db::DataSet> dataSet) { m_pedidos = std::move(dataSet); }
    void setQ_Verifica_Imprime_Dados(std::unique_ptr<db::DataSet> dataSet) { m_verifica = std::move(dataSet); }
    void setQ_SIF(std::unique_ptr<db::DataSet> dataSet) { m_sif = std::move(dataSet); }

    db::DataSet &Q_Empresa() override { return *m_empresa; }
    print::PrintComponent &RDprint1() override { return m_rdprint1; }
    db::DataSet &Q_Relatorio() override { return *m_relatorio; }
    TDBGrid &DBGrid2() override { return m_dbGrid2; }
    db::DataSet &Q_Pedidos() override { return *m_pedidos; }
    db::DataSet &Q_Verifica_Imprime_Dados() override { return *m_verifica; }
    db::DataSet &Q_SIF() override { return *m_sif; }
    // The layout picks the component: Sandrel prints on RDprint1, the Drelva, DrelvaNorte and
    // Quorlin sanitary certificates on this one.
    print::PrintComponent &RDprint2() override { return m_rdprint2; }

    TRadioGroup &AdrockRadioGroup1() override { return m_radio; }
    TEdit &edSerie() override { return m_edSerie; }
    TEdit &edGrau2() override { return m_edGrau2; }
    TNumEdit &edVias() override { return m_edVias; }
    TEdit &edGrau1() override { return m_edGrau1; }
    TEdit &edit_notas() override { return m_editNotas; }
    TEdit &edit_consignatario() override { return m_editConsignatario; }
    TEdit &edit_destino() override { return m_editDestino; }
    TCheckBox &CheckBox1() override { return m_checkBox1; }
    TTimeEdit &AdrockDateTimeEdit3() override { return m_horaLacre; }
    TEdit &edtPontoEmbarque() override { return m_edtPontoEmbarque; }
    TEdit &edtMarca() override { return m_edtMarca; }
    TEdit &edtEstabelecimentoOrigem() override { return m_edtEstabelecimentoOrigem; }
    // Not the same control as edit_remetente(): the Drelva certificate goes through this one,
    // Quorlin and Sandrel read the other. The edtEmbarcador() and edit_embarcador() pair is
    // separate in the same way.
    TEdit &edtRemetente() override { return m_edtRemetente; }
    TEdit &edtEmbarcador() override { return m_edtEmbarcador; }
    TCheckBox &CheckBox2() override { return m_checkBox2; }
    TEdit &EdtSIF() override { return m_edtSif; }
    TMemo &DBMemo1() override { return m_dbMemo1; }
    // The certificates take the operator's observation from here, not from DBMemo1(); the
    // constructor sets the wrap width of this memo only.
    TMemo &Memo1() override { return m_memo1; }
    TEdit &edObsGeral() override { return m_edObsGeral; }
    TEdit &edit_embarcador() override { return m_editEmbarcador; }
    TEdit &edit_remetente() override { return m_editRemetente; }
    // When this holds no date, Quorlin falls back to the server's date and Sandrel to the billing
    // date.
    TDateEdit &edit_data_emissao() override { return m_editDataEmissao; }

private:
    std::unique_ptr<db::DataSet> m_empresa, m_relatorio, m_pedidos, m_verifica, m_sif;
    print::PrintComponent m_rdprint1, m_rdprint2;
    TDBGrid m_dbGrid2;
    TRadioGroup m_radio;
    TEdit m_edSerie, m_edGrau2, m_edGrau1, m_editNotas, m_editConsignatario, m_editDestino;
    TNumEdit m_edVias;
    TCheckBox m_checkBox1, m_checkBox2;
    TTimeEdit m_horaLacre;
    TEdit m_edtPontoEmbarque, m_edtMarca, m_edtEstabelecimentoOrigem, m_edtRemetente, m_edtEmbarcador;
    TEdit m_edtSif, m_edObsGeral, m_editEmbarcador, m_editRemetente;
    TMemo m_dbMemo1, m_memo1;
    TDateEdit m_editDataEmissao;
};

} // namespace kolva::printing
