#pragma once
// The files of the embedded engine's database folder, which no output may
// replace or lie among (see OutputFile.h).
#include <QStringList>

namespace kolva::rtl {

// The main file, the catalog and one file per schema.
const QStringList &databaseFileNames();

} // namespace kolva::rtl
