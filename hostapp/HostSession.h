#pragma once
#include "hostapp/HostOptions.h"

#include <QStringList>
#include <memory>

namespace kolva::db { class Session; }

namespace kolva::hostapp {

// Opens the demo database in the options' folder, creating it with the demo
// data on first use, as the enterprise application's login would; or the
// database of a PostgreSQL server (--db URI), which is never created here
// (the verb init does). The login's password comes from KOLVA_DB_PASSWORD.
std::shared_ptr<db::Session> openHostSession(const HostOptions &options);

// The verb init ([--demo]): on a server's database (a PostgreSQL URI in
// --db, which must not hold the system's tables yet) creates the schemas and
// functions, and the demo data with --demo; in an empty or new folder, the
// demo database. Returns the message for the user.
QString initDatabase(const HostOptions &options);

// Writes one "*BDE*" row of KOLVA.KOLVA_SESSION per database parameter, as the
// enterprise application does before it calls DBSync. The password comes from
// the environment variable KOLVA_DB_PASSWORD and is not shown anywhere.
void writeSessionParameters(db::Session &session, const HostOptions &options);

// Makes the options' company the session's current company
// (KOLVA.PKG_KOLVA.SET_EMPRESA), as the enterprise application's session
// works in the company the user logged into. A company that is not a number
// leaves the session without one.
void enterCompany(db::Session &session, const HostOptions &options);

// "NAME=value" lines with the value of every password parameter masked.
QStringList maskPasswords(const QStringList &params);

} // namespace kolva::hostapp
