#pragma once
#include <QLocale>

namespace kolva::ui {

// The locale of the module's screens (Brazilian Portuguese), whatever the
// machine's: calendars, month and day names, Qt's own texts.
QLocale portugueseLocale();

// Installs Qt's own Brazilian Portuguese texts (qtbase_pt_BR from the
// system's Qt translations) into the application, so that the file and print
// dialogs, the edit context menus and the calendars speak Portuguese under
// any machine locale. Installed once; later calls only report. Returns
// whether the translations are installed (false when the file is missing).
bool installPortugueseQtTranslations();

} // namespace kolva::ui
