#include "host/kolvaexp.h"

#include "core/Kolva.h"
#include "core/datamodule/DataModuleLibrary.h"
#include "framework/Erro.h"
#include "framework/ErroGlobal.h"
#include "host/ModuleGlobals.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtTranslations.h"

#include <cstring>

namespace {

// The parameter LANGUAGE as an integer; 1 when missing or not a number.
int languageOf(const kolva::db::Database &database)
{
    bool ok = false;
    const int language = database.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

} // namespace

extern "C" void DBSync(void *, KolvaDatabaseHandle *Handle, void *)
{
    using namespace kolva;
    host::createGlobals();
    core::TDataModule_Library &dm = *core::DataModule_Library;

    // (1) The module's application object and forms exist already.
    // (2) Exceptions raised in the module's forms go to the error form.
    ui::app().setExceptionHandler([](const std::exception &e) {
        if (framework::F_Erro)
            framework::F_Erro->Translate(e);
    });

    // Qt's own dialogs and menus (files, printing, the edit menu) in Portuguese.
    ui::installPortugueseQtTranslations();

    // (3) Close Database1.
    dm.Database1.close();

    // (4) Attach to the host's handle; it must belong to the engine session "Default".
    if (!Handle || !Handle->session)
        throw db::DbError(QStringLiteral("Handle de banco de dados inválido."));
    const char *engine = Handle->engineSession ? Handle->engineSession : "";
    if (QString::fromUtf8(engine).compare(QStringLiteral("Default"), Qt::CaseInsensitive) != 0)
        throw db::DbError(QStringLiteral("O handle de banco de dados pertence à sessão \"%1\", "
                                         "e não à sessão \"Default\" do módulo.")
                              .arg(QString::fromUtf8(engine)));
    dm.Database1.attach(Handle->session);

    // (5) The host's parameters; the rows are deleted in the host's transaction, if any.
    const QStringList params = core::BuscaParametrosSessao(*Handle->session);

    // (6, 7, 8) The parameter list changes only while detached.
    dm.Database1.detach();
    dm.Database1.setParams(params);
    dm.Database1.attach(Handle->session);

    // (9) The interface language; a number outside the three languages keeps Portuguese.
    const int language = languageOf(dm.Database1);
    dm.siLangDispatcher_Main.setActiveLanguage(language >= 1 && language <= 3 ? language : 1);
}
