#pragma once
// The host print form as kolva-host fills it for a load of the demo database:
// the company, the load's orders, the report rows, the inspection numbers and
// the company's print switches, with the selected orders listed under key 0
// of KOLVA.CLAUSULA_IN. Used by the print verb and the print dialog.
#include "printing/hostform/CertificadoInspecaoMemoria.h"

#include <QList>
#include <memory>

namespace kolva::db { class Session; }

namespace kolva::hostapp {

// The width of both print components on the host: wide enough for the
// layouts that print past the 136 columns of the form's design (up to column
// 156 and a shift) and for the mid-size layouts on RDprint2 (up to 128).
inline constexpr int HostPrintColumns = 160;

// Builds the form for the orders of a load (every order of the load when
// `orders` is empty). Throws std::invalid_argument when the load does not
// exist or an order is not one of the load's. The report is not opened.
std::unique_ptr<printing::CertificadoInspecaoMemoria>
buildHostPrintForm(const std::shared_ptr<db::Session> &session, qint64 load, const QList<qint64> &orders);

} // namespace kolva::hostapp
