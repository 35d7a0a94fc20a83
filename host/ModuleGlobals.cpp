/*
 * Creates and frees the module's forms and data module behind shared global pointers. DBSync calls
 * createGlobals and LibExit calls freeGlobals; g_created turns a repeated call of either into a
 * no-op and allows a new creation after a release.
 */
#include "host/ModuleGlobals.h"

#include "core/datamodule/DataModuleLibrary.h"
#include "framework/Erro.h"
#include "framework/ErroGlobal.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QDir>

namespace kolva::host {
namespace {
bool g_created = false;

// Creates a form owned by the module's application object into its global.
template <class Form>
void createForm(Form *&global)
{
    global = new Form();
    ui::app().adopt(global);
}

// Clears the global, then frees what it held.
template <class Object>
void freeGlobal(Object *&global)
{
    // The global is cleared first, so code run by the destructor that tests it sees null, not an
    // object half destroyed.
    Object *held = global;
    global = nullptr;
    delete held;
}

} // namespace

QString hostExecutableDir()
{
    // Qt needs an application object to know its folder; before one exists the working directory
    // is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void createGlobals()
{
    if (g_created)
        return;
    using namespace framework;
    createForm(F_PesquisaGlobal);
    createForm(F_PesquisaGlobal2);
    createForm(F_PesquisaGlobal5);
    createForm(F_PesquisaGlobalXE);
    createForm(F_Erro);
    core::DataModule_Library = new core::TDataModule_Library(hostExecutableDir());
    g_created = true;
}

void freeGlobals()
{
    if (!g_created)
        return;
    using namespace framework;
    freeGlobal(F_PesquisaGlobal);
    freeGlobal(F_PesquisaGlobal2);
    freeGlobal(F_PesquisaGlobal5);
    freeGlobal(F_PesquisaGlobalXE);
    freeGlobal(F_Erro);
    freeGlobal(core::DataModule_Library);
    g_created = false;
}

bool globalsCreated() { return g_created; }

} // namespace kolva::host
