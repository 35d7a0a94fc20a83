#include "hostapp/CheckVerb.h"

#include "hostapp/HostSession.h"
#include "platform/db/Database.h"
#include "platform/rtl/LangDispatcher.h"

namespace kolva::hostapp {

int runCheckVerb(QTextStream &out)
{
    // The module's database and language dispatcher live in the shared
    // platform libraries, so the host finds them by name.
    const db::Database *database = db::Database::find(QStringLiteral("Data_Base"));
    const rtl::LangDispatcher *lang = rtl::LangDispatcher::find(QStringLiteral("siLangDispatcher_Main"));
    if (!database || !lang) {
        out << "O módulo não criou seu banco de dados ou seu seletor de idioma.\n";
        return 1;
    }
    out << "Banco " << database->databaseName() << ": "
        << (database->connected() ? "conectado à sessão do host" : "desconectado") << '\n';
    out << "Parâmetros:\n";
    for (const QString &line : maskPasswords(database->params()))
        out << "  " << line << '\n';
    out << "Idioma: " << lang->activeLanguage() << " (" << lang->activeLanguageName() << ")\n";
    return 0;
}

} // namespace kolva::hostapp
