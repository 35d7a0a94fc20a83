#pragma once
#include "platform/db/Database.h"
#include "platform/rtl/LangDispatcher.h"

#include <QString>

namespace kolva::core {

// The module's data module: the host-session database Database1 (database
// name "Data_Base") on which every dataset of the host's line works, and the
// language dispatcher. Created at load, freed by LibExit.
class TDataModule_Library {
public:
    // Runs the creation handler (DataModuleCreate); `hostExecutableDir` is where
    // the grid texts' translation file is looked for.
    explicit TDataModule_Library(const QString &hostExecutableDir);
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library &) = delete;
    TDataModule_Library &operator=(const TDataModule_Library &) = delete;

    static const QStringList &driverDefaults();
    static QString translationFileName() { return QStringLiteral("traducaodevexpress.ini"); }

    db::Database Database1{QStringLiteral("Data_Base")};
    rtl::LangDispatcher siLangDispatcher_Main{QStringLiteral("siLangDispatcher_Main"),
                                              {QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                               QStringLiteral("English")}};

    void DataModuleCreate(const QString &hostExecutableDir);
    // Connect statements of a connect of Database1's own (company default 1).
    void Database1AfterConnect();
    void SetEmpresa(double CodigoEmpresa);
};

// The single instance while the module is loaded (nullptr otherwise).
extern TDataModule_Library *DataModule_Library;

} // namespace kolva::core
