#pragma once
// Rules several mid-size layouts share: the plant-city sender rule, the
// company's billing date, the issue-date edit, the transfer-split edits and
// the cells that read the form's edits.
#include "printing/midsize/FluxoMedio.h"

#include <QDate>
#include <optional>

namespace kolva::printing::medio {

// The plant-city sender rule: when the first row's REMETENTE is exactly
// "ORSENDA", the sender is company 3's legal name (empty when company 3 is
// missing) and the shipper is "FRIGORIFICO DRELVA LTDA"; otherwise the
// layout's own texts. Sets p.remetente and p.embarcador. A database error
// goes to the caller.
void RegraRemetenteCidade(Impressao &p, const QString &remetenteProprio, const QString &embarcadorProprio);

// What the company's billing-date function answered.
struct DataFaturamento {
    enum class Resposta { Data, SemData, Falha } resposta = Resposta::Falha;
    QDate data;
};
// Asks KOLVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO for the company on
// "Data_Base". A database error is absorbed into Falha.
DataFaturamento BuscaDataFaturamento(qint64 codigoEmpresa);

// The issue-date edit's date when it holds one (greater than zero).
std::optional<QDate> DataDoEdit(const TDateEdit &edit);

// A footer text that the transfer split replaces: with CheckBox2 ticked,
// the split edit's text (even empty), else the layout's text.
QString Desdobramento(const Impressao &p, TEdit &(TF_CertificadoInspecao::*edit)(), const QString &senao);

// The sealing time as the module's time text.
QString HoraLacre(const Impressao &p);
bool TemHoraLacre(const Impressao &p);
// The number of copies formatted "00".
QString Vias(const Impressao &p);
// edGrau1, one blank and edGrau2.
QString Temperatura(const Impressao &p);

} // namespace kolva::printing::medio
