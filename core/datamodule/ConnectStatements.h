#pragma once
#include <QStringList>

namespace kolva::db { class Session; }

namespace kolva::core {

// The statements every connection that the module opens itself runs right
// after connecting: enable the role KOLVA_USER with its password (a setting),
// set the national-language parameters, and set the session's company from
// the connection parameter "DEFAULT COMPANY" (when missing or not a number,
// `defaultCompany`: 1 on the host's line, 0 on the module's own line).
// A failure raises out of the connect; the password never appears in the
// message.
void runConnectStatements(db::Session &session, const QStringList &params, double defaultCompany);

// "DEFAULT COMPANY" read with the module's format settings, or the default.
double defaultCompanyOf(const QStringList &params, double fallback);

} // namespace kolva::core
