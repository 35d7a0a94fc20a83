#pragma once
// The standalone print form as kolva-host fills it for the standalone guide
// and certificate: the issuing company, the items of the work table
// KOLVA_VEN.TEMP_CERTIFICADO_AVULSA and the edits and memo, which a JSON
// file (kolva-host print --form) may set:
//
//   text edits   "Edit2" (consignee), "Edit3" (means of transport), "Edit4"
//                (destination), "Edit5" (sealing time), "Edit6" (seal),
//                "Edit7" (copies), "Edit8" (invoice), "Edit9" (series),
//                "Edit10"/"Edit11" (temperature and unit), "Edit12" (shipping
//                point), "Edit13" (sender), "Edit14" (establishment of
//                origin), "Edit15" (shipper): strings
//   memo         "Memo1": a string or an array of lines
//   items        "itens": an array of {"SEQUENCIAL_PRODUTO": n, "PESO": x,
//                "VOLUME": x, "NATUREZA": "..."}, one per product; they
//                replace the work table's rows, as the form's grid saves them
//
// A key the form does not have, a value of the wrong type, an unknown or
// repeated product is refused with a message naming it.
#include "printing/hostform/CertificadoInspecaoAvulsaMemoria.h"

#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace kolva::db { class Session; }

namespace kolva::hostapp {

// The form's values read from a form file, checked before anything changes.
struct StandaloneFormValues {
    std::vector<std::function<void(printing::TF_CertificadoInspecaoAvulsa &)>> edits;
    bool replacesItems = false;
    struct Item {
        qint64 produto = 0;
        double peso = 0, volume = 0;
        QString natureza;
    };
    std::vector<Item> items;
};

// Checks every key and value; throws std::invalid_argument with a message in
// Portuguese. Products are checked against the database.
StandaloneFormValues readStandaloneForm(const QJsonObject &values, db::Session &session);

// Builds the form for the company: sets the edits, writes the items into the
// work table when the values carry them (in the session's open transaction)
// and opens the company and item queries. Throws std::invalid_argument when
// the company does not exist.
std::unique_ptr<printing::CertificadoInspecaoAvulsaMemoria>
buildStandalonePrintForm(const std::shared_ptr<db::Session> &session, qint64 company, const StandaloneFormValues &values);

// The exports that print from the standalone form.
bool isStandaloneExport(const QString &exportName);

// The keys the standalone form accepts, in the order --help lists them.
QStringList standaloneFormKeys();

} // namespace kolva::hostapp
