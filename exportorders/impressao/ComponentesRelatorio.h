#pragma once
// Small builders of report components shared by the technical sheet and the
// order print: captions, field texts, lines and frames in one call each.
#include "platform/report/Band.h"

namespace kolva::exportorders::rel {

// Inches to design units.
constexpr double pol(double polegadas) { return polegadas * 96.0; }

report::Label &rotulo(report::Band &b, const QString &nome, const QString &texto, double x, double y, double w,
                      double fonte = 8, bool negrito = false, double h = 14);
report::DataText &dado(report::Band &b, const QString &nome, report::ReportDataset *ds, const QString &campo, double x,
                       double y, double w, double fonte = 8, const QString &formato = {},
                       Qt::Alignment alinhamento = Qt::AlignLeft, double h = 14);
report::Memo &memo(report::Band &b, const QString &nome, double x, double y, double w, double h, double fonte = 7.5);
report::Shape &linhaH(report::Band &b, const QString &nome, double x, double y, double w);
report::Shape &linhaV(report::Band &b, const QString &nome, double x, double y, double h);
report::Shape &moldura(report::Band &b, const QString &nome, double x, double y, double w, double h);
// A section title: bold caption on a grey bar over the band's width.
void titulo(report::Band &b, const QString &nome, const QString &texto, double y, double largura);

} // namespace kolva::exportorders::rel
