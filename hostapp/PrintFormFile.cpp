/*
 * Puts the values of a print form object onto the form's members. checkPrintForm first turns the
 * whole object into checked key and value pairs; a table then gives, for each key, the function
 * that sets the matching control or field. The keys of this table and of the one behind
 * checkPrintForm must stay the same, since each checked key is looked up here without a further
 * test.
 */
#include "hostapp/PrintFormFile.h"

#include "printing/hostform/CertificadoInspecao.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <functional>
#include <vector>

namespace kolva::hostapp {

using printing::TF_CertificadoInspecao;

namespace {

using F = TF_CertificadoInspecao;
using Apply = std::function<void(F &, const QVariant &)>;
using Edit = printing::TEdit &(F::*)();

// Makes the setter for a plain text control from the form's accessor, so the many text fields need
// one short table entry each. The member pointer is copied into the function, which the table
// keeps after this call has ended.
Apply edit(Edit e)
{
    return [e](F &f, const QVariant &v) { (f.*e)().setText(v.toString()); };
}

// How each key's checked value is set on the form.
const QHash<QString, Apply> &setters()
{
    // Built on the first call and then shared. The conversions rely on the type the check returned
    // for the same key: toStringList() needs the list from formLines(), and toTime() and toDate()
    // need the QTime and QDate. A changed type there must be followed here.
    static const QHash<QString, Apply> table = {
        {QStringLiteral("edSerie"), edit(&F::edSerie)},
        {QStringLiteral("edGrau1"), edit(&F::edGrau1)},
        {QStringLiteral("edGrau2"), edit(&F::edGrau2)},
        {QStringLiteral("edit_notas"), edit(&F::edit_notas)},
        {QStringLiteral("edit_consignatario"), edit(&F::edit_consignatario)},
        {QStringLiteral("edit_destino"), edit(&F::edit_destino)},
        {QStringLiteral("edit_remetente"), edit(&F::edit_remetente)},
        {QStringLiteral("edit_embarcador"), edit(&F::edit_embarcador)},
        {QStringLiteral("edObsGeral"), edit(&F::edObsGeral)},
        {QStringLiteral("EdtSIF"), edit(&F::EdtSIF)},
        {QStringLiteral("edtPontoEmbarque"), edit(&F::edtPontoEmbarque)},
        {QStringLiteral("edtMarca"), edit(&F::edtMarca)},
        {QStringLiteral("edtEstabelecimentoOrigem"), edit(&F::edtEstabelecimentoOrigem)},
        {QStringLiteral("edtRemetente"), edit(&F::edtRemetente)},
        {QStringLiteral("edtEmbarcador"), edit(&F::edtEmbarcador)},
        {QStringLiteral("Memo1"), [](F &f, const QVariant &v) { f.Memo1().setLines(v.toStringList()); }},
        {QStringLiteral("DBMemo1"), [](F &f, const QVariant &v) { f.DBMemo1().setLines(v.toStringList()); }},
        {QStringLiteral("CheckBox1"), [](F &f, const QVariant &v) { f.CheckBox1().setChecked(v.toBool()); }},
        {QStringLiteral("CheckBox2"), [](F &f, const QVariant &v) { f.CheckBox2().setChecked(v.toBool()); }},
        {QStringLiteral("AdrockRadioGroup1"), [](F &f, const QVariant &v) { f.AdrockRadioGroup1().setItemIndex(v.toInt()); }},
        {QStringLiteral("edVias"), [](F &f, const QVariant &v) { f.edVias().setValue(v.toDouble()); }},
        {QStringLiteral("AdrockDateTimeEdit3"), [](F &f, const QVariant &v) { f.AdrockDateTimeEdit3().setTime(v.toTime()); }},
        {QStringLiteral("edit_data_emissao"), [](F &f, const QVariant &v) { f.edit_data_emissao().setDate(v.toDate()); }},
        {QStringLiteral("NumeroDocumentoLote"), [](F &f, const QVariant &v) { f.NumeroDocumentoLote = v.toInt(); }},
        {QStringLiteral("DeslocamentoColuna"), [](F &f, const QVariant &v) { f.DeslocamentoColuna = v.toInt(); }},
        {QStringLiteral("ContadorDiversos"), [](F &f, const QVariant &v) { f.ContadorDiversos = v.toInt(); }},
        {QStringLiteral("LinhaInicialAlternativa"), [](F &f, const QVariant &v) { f.LinhaInicialAlternativa = v.toInt(); }},
        {QStringLiteral("TotalQuantidadeAnterior"), [](F &f, const QVariant &v) { f.TotalQuantidadeAnterior = v.toDouble(); }},
        {QStringLiteral("TotalPesoAnterior"), [](F &f, const QVariant &v) { f.TotalPesoAnterior = v.toDouble(); }},
    };
    return table;
}

} // namespace

// Members whose keys are absent from the object keep their present values; an empty object changes
// nothing.
void applyPrintForm(const QJsonObject &values, TF_CertificadoInspecao &form)
{
    // Throws at the first refused key. As the whole list is complete before the loop starts, no
    // setter has run by then.
    const QList<QPair<QString, QVariant>> checked = checkPrintForm(values);
    // A key without an entry would yield an empty std::function, and calling that throws
    // std::bad_function_call. A new key therefore needs its line in both tables.
    for (const auto &[key, value] : checked)
        setters().value(key)(form, value);
}

} // namespace kolva::hostapp
