#pragma once
#include "platform/db/DbError.h"

namespace kolva::db {

// The database's files could not be read or written: a full disk, a folder
// or file that is read-only, a damaged or missing file. The message names
// the file (or its folder) and what to do; the engine's text and the
// statement are the details.
class DatabaseFileError : public DbError {
public:
    using DbError::DbError;
};

} // namespace kolva::db
