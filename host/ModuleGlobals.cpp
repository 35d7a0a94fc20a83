#include "host/ModuleGlobals.h"

#include "core/datamodule/DataModuleLibrary.h"
#include "platform/rtl/FormatSettings.h"

#include <QCoreApplication>
#include <QDir>

namespace kolva::host {
namespace {
bool g_created = false;
} // namespace

QString hostExecutableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void createGlobals()
{
    if (g_created)
        return;
    // Order of creation: the search dialogs and the error form (when their
    // screens exist), then the data module.
    core::DataModule_Library = new core::TDataModule_Library(hostExecutableDir());
    g_created = true;
}

void freeGlobals()
{
    if (!g_created)
        return;
    // Same order as creation: clear the global, then free what it held.
    core::TDataModule_Library *dataModule = core::DataModule_Library;
    core::DataModule_Library = nullptr;
    delete dataModule;
    g_created = false;
}

bool globalsCreated() { return g_created; }

} // namespace kolva::host
