#pragma once
// Stored report layouts: a report's page, bands and components kept as a
// JSON text (the format is described in platform/report/stored-layout.md),
// so a layout can live in a database row and be built at run time.
//
//   report::Report r;
//   report::loadTemplate(r, row["MODELO"].toByteArray(),
//                        [&](const QString &name) { return datasets.value(name.toUpper()); });
//   r.prepare();
#include <QByteArray>
#include <QString>

#include <functional>

namespace kolva::report {

class Report;
class ReportDataset;

// Finds the dataset a layout names (by the layout's name; nullptr when
// there is none).
using DatasetResolver = std::function<ReportDataset *(const QString &name)>;

// Builds the report from a stored layout: page set-up, title, the report's
// dataset and every band with its components. The report must be empty
// (new). A text that is not a layout of this format, an unknown band or
// component kind, or a dataset the resolver does not know is refused with
// a std::runtime_error whose message (Portuguese) names what is wrong.
void loadTemplate(Report &report, const QByteArray &layout, const DatasetResolver &datasets);

} // namespace kolva::report
