#include "hostapp/CheckVerb.h"

#include "hostapp/HostSession.h"
#include "platform/db/Database.h"
#include "platform/rtl/LangDispatcher.h"

namespace kolva::hostapp {

namespace {

// The user reads the language's name in Portuguese; the dispatcher keeps its
// own internal names.
QString languageName(const rtl::LangDispatcher &lang)
{
    static const QStringList names{QStringLiteral("Português"), QStringLiteral("Espanhol"), QStringLiteral("Inglês")};
    const int index = lang.activeLanguage() - 1;
    return index >= 0 && index < names.size() ? names[index] : lang.activeLanguageName();
}

} // namespace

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
    out << "Idioma: " << lang->activeLanguage() << " (" << languageName(*lang) << ")\n";
    return 0;
}

} // namespace kolva::hostapp
