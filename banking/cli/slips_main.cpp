// A standalone runner of the slips verb, for trying it outside kolva-host.
#include "banking/cli/SlipsVerb.h"
#include "platform/rtl/RuntimeFolder.h"

#include <QGuiApplication>

#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char **argv)
{
    // The PIX client secret comes from the environment: no core file.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // The slip forms need fonts: a GUI application, off screen without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kolva::rtl::ensureRuntimeFolder();
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kolva::banking::cli::runSlipsVerb(app.arguments().mid(1), out, err);
}
