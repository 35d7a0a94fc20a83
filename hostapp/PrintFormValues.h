#pragma once
// The values of the host print form read from a JSON file (kolva-host print
// --form): one key per member of the form that a layout reads, named as the
// form names it. The file is read and every value checked here, without the
// form; PrintFormFile.h sets them on it. A key the form does not have, a key
// given twice, or a value of the wrong type or out of what the form can hold
// is refused with a message naming the key.
//
//   text edits       "edSerie", "edGrau1", "edGrau2", "edit_notas", "edit_consignatario",
//                    "edit_destino", "edit_remetente", "edit_embarcador", "edObsGeral", "EdtSIF",
//                    and the transfer-split edits "edtPontoEmbarque", "edtMarca",
//                    "edtEstabelecimentoOrigem", "edtRemetente", "edtEmbarcador": strings;
//                    the temperature "edGrau1" a number as typed ("-18", "4,5")
//   memos            "Memo1", "DBMemo1": a string (split at its line breaks) or an array of lines
//   check boxes      "CheckBox1" (validity dates), "CheckBox2" (transfer split): true/false
//   radio group      "AdrockRadioGroup1": 0 guide, 1 certificate, 2 additional certificate
//   copies           "edVias": a number from 0 to 99
//   sealing time     "AdrockDateTimeEdit3": "HH:MM" or "HH:MM:SS" ("" or "00:00" for none)
//   issue date       "edit_data_emissao": "AAAA-MM-DD" or "DD/MM/AAAA" ("" or null for none)
//   host fields      "NumeroDocumentoLote": an integer; "DeslocamentoColuna" -135 to 135,
//                    "ContadorDiversos" 0 to 9999, "LinhaInicialAlternativa" 0 or 1 (or
//                    true/false); "TotalQuantidadeAnterior" 0 to 99.999,99 and
//                    "TotalPesoAnterior" 0 to 999.999.999,999
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kolva::hostapp {

// The largest form file read (a form holds a few dozen values).
inline constexpr qint64 kMaxPrintFormBytes = qint64(1) << 20;

// Reads and checks the file; throws std::invalid_argument with a message in
// Portuguese (file not readable or too large, not a JSON object, a key given
// twice in one object).
QJsonObject readPrintFormFile(const QString &fileName);
// The same over the file's bytes (`fileName` names it in messages). A UTF-8
// byte-order mark before the text is taken.
QJsonObject parsePrintForm(const QByteArray &bytes, const QString &fileName);

// Every key of the object checked (unknown key, wrong type, out of range),
// with its value as the form takes it: QString, QStringList, bool, int,
// double, QTime or QDate. Throws std::invalid_argument naming the first bad key.
QList<QPair<QString, QVariant>> checkPrintForm(const QJsonObject &values);

// Readers of one value of a form file; each refuses a value of the wrong type
// with a message naming the key (std::invalid_argument).
QString formText(const QString &key, const QJsonValue &v);
// A string (split at its line breaks, CR LF, CR or LF) or an array of lines.
QStringList formLines(const QString &key, const QJsonValue &v);
double formNumber(const QString &key, const QJsonValue &v);
int formInteger(const QString &key, const QJsonValue &v);
// A number, or a whole number, from `min` to `max`: what the form can hold
// (a value printed beyond its column's width lands over the form's other
// fields). Refused naming the key and the range (written with `decimals`).
double formNumberIn(const QString &key, const QJsonValue &v, double min, double max, int decimals);
int formIntegerIn(const QString &key, const QJsonValue &v, int min, int max);

// The largest weight and quantity of the form's columns: a weight prints as
// ",0.000" in fifteen characters, a number of packages as ",0.00" in nine.
inline constexpr double kMaxFormWeight = 999999999.999;
inline constexpr double kMaxFormQuantity = 99999.99;

// The keys the form accepts, in the order --help lists them.
QStringList printFormKeys();

} // namespace kolva::hostapp
