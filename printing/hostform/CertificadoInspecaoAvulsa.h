#pragma once
// The host's standalone print form TF_CertificadoInspecaoAvulsa as the
// standalone guide and certificate layouts see it: the items typed on the
// form (Q_Certificado_Avulsa over KOLVA_VEN.TEMP_CERTIFICADO_AVULSA), the
// issuing company, the edits with the footer texts, the observation memo and
// the print component. The layouts only read it.
#include "printing/hostform/Apara.h"
#include "printing/hostform/CertificadoInspecao.h"

namespace kolva::printing {

class TF_CertificadoInspecaoAvulsa {
public:
    virtual ~TF_CertificadoInspecaoAvulsa();

    // Items: SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO, VOLUME,
    // NATUREZA, PESO_TOTAL, VOLUME_TOTAL.
    virtual db::DataSet &Q_Certificado_Avulsa() = 0;
    // The issuing company; DESCRICAO_CIDADE is its city, " - " and state.
    virtual db::DataSet &Q_Empresa() = 0;
    // 136 columns, 44 lines, default pitch 17 cpi.
    virtual print::PrintComponent &RDprint1() = 0;

    virtual TEdit &Edit2() = 0;  // consignee
    virtual TEdit &Edit3() = 0;  // means of transport
    virtual TEdit &Edit4() = 0;  // destination
    virtual TEdit &Edit5() = 0;  // vehicle sealing time
    virtual TEdit &Edit6() = 0;  // seal number
    virtual TEdit &Edit7() = 0;  // number of copies, as text
    virtual TEdit &Edit8() = 0;  // invoice number
    virtual TEdit &Edit9() = 0;  // invoice series
    virtual TEdit &Edit10() = 0; // temperature value
    virtual TEdit &Edit11() = 0; // temperature unit
    virtual TEdit &Edit12() = 0; // shipping point
    virtual TEdit &Edit13() = 0; // sender
    virtual TEdit &Edit14() = 0; // establishment of origin
    virtual TEdit &Edit15() = 0; // shipper
    virtual TMemo &Memo1() = 0;  // observation

    QString SubstituiQuebraLinha(const QString &Texto) const { return SubstituiQuebraLinhaTexto(Texto); }
};

// The statement of Q_Certificado_Avulsa: the typed items with their product's
// certificate description (a composition's description first).
QStringList SqlCertificadoAvulsa();

} // namespace kolva::printing
