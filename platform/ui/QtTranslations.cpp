/*
 * Loads Qt's own catalogue for one fixed locale and gives it to the running application, at most
 * once per application object.
 */
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace kolva::ui {

QLocale portugueseLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

bool installPortugueseQtTranslations()
{
    // Owned by the application object: gone with it.
    static QPointer<QTranslator> installed;
    // The pointer turns null when the application deletes the translator, so a later application
    // object gets its own.
    if (installed)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(portugueseLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // On failure the unique_ptr still deletes the translator, leaving the next call free to retry.
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}

} // namespace kolva::ui
