/*
 * Prepares one database object with fixed driver parameters, attaches the statements that must
 * follow its own connect, and loads the grid translations when their file is present. The
 * constructor sets the parameters first, then the connect handler, then looks for the
 * translations. The destructor undoes this by closing the database and emptying the shared
 * localizer.
 */
#include "core/datamodule/DataModuleLibrary.h"

#include "core/datamodule/ConnectStatements.h"
#include "platform/db/Param.h"
#include "platform/rtl/TextLocalizer.h"

#include <QDir>
#include <QFile>

namespace kolva::core {

TDataModule_Library *DataModule_Library = nullptr;

const QStringList &TDataModule_Library::driverDefaults()
{
    static const QStringList defaults = {
        QStringLiteral("NET PROTOCOL=TNS"),       QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SQLQRYMODE=SERVER"),      QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),    QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),  QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BATCH COUNT=200"),        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("BLOBS TO CACHE=6144"),    QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("DEFAULT COMPANY=1"),      QStringLiteral("SERVER NAME="),
        QStringLiteral("USER NAME="),             QStringLiteral("PASSWORD="),
    };
    return defaults;
}

TDataModule_Library::TDataModule_Library(const QString &hostExecutableDir)
{
    // Set before a connect can happen, because Database1AfterConnect reads the company back from
    // these parameters.
    Database1.setParams(driverDefaults());
    Database1.afterConnect = [this](db::Database &) { Database1AfterConnect(); };
    DataModuleCreate(hostExecutableDir);
}

TDataModule_Library::~TDataModule_Library()
{
    // Closing an attached database leaves the host's session open.
    Database1.close();
    // The localizer is one shared instance, so texts loaded by DataModuleCreate would otherwise
    // outlive this object.
    rtl::TextLocalizer::instance().clear();
}

void TDataModule_Library::DataModuleCreate(const QString &hostExecutableDir)
{
    const QString path = QDir(hostExecutableDir).filePath(translationFileName());
    if (!QFile::exists(path))
        return; // the grid texts stay in their built-in language
    auto &localizer = rtl::TextLocalizer::instance();
    localizer.loadFromFile(path);
    localizer.setLanguage(1);
    localizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect()
{
    // The 1 counts only when "DEFAULT COMPANY" is missing, blank or not a number.
    runConnectStatements(*Database1.session(), Database1.params(), 1);
}

void TDataModule_Library::SetEmpresa(double CodigoEmpresa)
{
    // Needs a connected Database1, since the call goes straight to its session.
    Database1.session()->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {CodigoEmpresa});
}

} // namespace kolva::core
