#pragma once
// The application object the benchmarks' screens need, created once, on the
// offscreen platform; it lives until the process ends.
#include <QApplication>

inline void garanteAplicacaoOffscreen()
{
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
