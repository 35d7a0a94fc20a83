#pragma once
// The host print form's values from a JSON file (kolva-host print --form):
// one key per member of the form that a layout reads, named as the form
// names it. A key the form does not have, or a value of the wrong type, is
// refused with a message naming the key.
//
//   text edits       "edSerie", "edGrau1", "edGrau2", "edit_notas", "edit_consignatario",
//                    "edit_destino", "edit_remetente", "edit_embarcador", "edObsGeral", "EdtSIF",
//                    and the transfer-split edits "edtPontoEmbarque", "edtMarca",
//                    "edtEstabelecimentoOrigem", "edtRemetente", "edtEmbarcador": strings;
//                    the temperature "edGrau1" a number as typed ("-18", "4,5")
//   memos            "Memo1", "DBMemo1": a string (split at its line breaks) or an array of lines
//   check boxes      "CheckBox1" (validity dates), "CheckBox2" (transfer split): true/false
//   radio group      "AdrockRadioGroup1": 0 guide, 1 certificate, 2 additional certificate
//   copies           "edVias": a number, 0 or more
//   sealing time     "AdrockDateTimeEdit3": "HH:MM" or "HH:MM:SS" ("" or "00:00" for none)
//   issue date       "edit_data_emissao": "AAAA-MM-DD" or "DD/MM/AAAA" ("" or null for none)
//   host fields      "NumeroDocumentoLote", "DeslocamentoColuna", "ContadorDiversos",
//                    "LinhaInicialAlternativa": integers; "TotalQuantidadeAnterior",
//                    "TotalPesoAnterior": numbers
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace kolva::printing { class TF_CertificadoInspecao; }

namespace kolva::hostapp {

// The largest form file read (a form holds a few dozen values).
inline constexpr qint64 kMaxPrintFormBytes = qint64(1) << 20;

// Reads and checks the file; throws std::invalid_argument with a message in
// Portuguese (file not readable or too large, not a JSON object, unknown key,
// wrong type).
QJsonObject readPrintFormFile(const QString &fileName);

// Sets the form's members from the object; checks every key before it sets
// anything, so a refused file leaves the form as it was.
void applyPrintForm(const QJsonObject &values, printing::TF_CertificadoInspecao &form);

// Readers of one value of a form file; each refuses a value of the wrong type
// with a message naming the key (std::invalid_argument).
QString formText(const QString &key, const QJsonValue &v);
// A string (split at its line breaks) or an array of lines.
QStringList formLines(const QString &key, const QJsonValue &v);
double formNumber(const QString &key, const QJsonValue &v);
int formInteger(const QString &key, const QJsonValue &v);

// The keys the form accepts, in the order --help lists them.
QStringList printFormKeys();

} // namespace kolva::hostapp
