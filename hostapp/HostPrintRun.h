#pragma once
// One print of a layout on the host print form, as the print verb and the
// print dialog run it: the form built for the load's selected orders, the
// person's values applied, the report open on both print components, the
// export called, and its lot stamps kept only with the output.
#include "platform/print/PrintDocument.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace kolva::db { class Session; }

namespace kolva::hostapp {

struct HostPrintRequest {
    qint64 load = 1;
    QList<qint64> orders;          // empty: every order of the load
    QJsonObject formValues;        // keys of the print form file (PrintFormFile.h)
    std::optional<int> kind;       // wins over the values' AdrockRadioGroup1
    std::optional<qint64> document; // wins over the values' NumeroDocumentoLote
};

struct HostPrintResult {
    print::PrintDocument document; // the one the layout printed on
    int documentNumber = 0;
    qint64 stampedLots = 0;        // the load's lots carrying the number after a kept print
};

// Runs the export (address from the module) inside one transaction. `write`
// receives the document before anything is committed (it writes the outputs
// under temporary names); with `keep` the print's changes are committed after
// it returned and then `place` puts the outputs in place, otherwise (a
// preview) the changes are rolled back. What the export or `write` throws
// rolls everything back and reaches the caller (the silent abort after the
// layout's message among them).
HostPrintResult runHostPrint(const std::shared_ptr<db::Session> &session, void *exportAddress,
                             const HostPrintRequest &request,
                             const std::function<void(const print::PrintDocument &)> &write, bool keep,
                             const std::function<void()> &place = {});

} // namespace kolva::hostapp
