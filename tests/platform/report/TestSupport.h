#pragma once
#include <QGuiApplication>

namespace kolva::report::test {

// Fonts need a QGuiApplication; one is created on first use.
inline void ensureGuiApp()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_report";
    static char *argv[] = {name, nullptr};
    // Never destroyed: tearing it down among the static destructors crashes.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace kolva::report::test
