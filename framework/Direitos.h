#pragma once

namespace kolva::db { class Query; class Connection; }

namespace kolva::framework {

// The user's refusals, read from KOLVA.PKG_KOLVA (get_NO_INSERT,
// get_NO_UPDATE, get_NO_DELETE; a missing value counts as 0, each flag is
// set when its value is 1).
struct Direitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// Reads them through a query already placed on its database or connection;
// a failure propagates.
Direitos LeDireitos(db::Query &query);
// On the host session's database "Data_Base".
Direitos LeDireitosDataBase();
// On the module's own connection.
Direitos LeDireitos(db::Connection &connection);

} // namespace kolva::framework
