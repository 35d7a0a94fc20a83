// kolva-host: loads the export-order module the way the enterprise application
// does (database session, session parameter rows, DBSync, a verb, LibExit).
#include "hostapp/BatchMode.h"
#include "hostapp/CheckVerb.h"
#include "hostapp/OrderPrintVerb.h"
#include "hostapp/HostOptions.h"
#include "hostapp/HostReport.h"
#include "hostapp/HostSession.h"
#include "hostapp/VerbArgs.h"
#include "hostapp/ModuleLoader.h"
#include "hostapp/WorkspaceVerb.h"
#include "platform/db/Session.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/RuntimeFolder.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/QtTranslations.h"
#include "hostapp/PrintDialog.h"
#include "hostapp/PrintVerb.h"
#include "hostapp/PurchasesVerb.h"
#include "banking/cli/SlipsVerb.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <new>
#include <optional>
#include <sys/prctl.h>
#include <memory>

using namespace kolva;

namespace {

int runVerb(const hostapp::HostOptions &options, const std::shared_ptr<db::Session> &session,
            hostapp::ModuleLoader &module, QTextStream &out)
{
    if (options.verb == QLatin1String("check"))
        return hostapp::runCheckVerb(out);
    if (options.verb == QLatin1String("workspace"))
        return hostapp::runWorkspaceVerb(options.verbArgs, options.batch,
                                         [&](const char *name) { return module.exportByName(name); });
    if (options.verb == QLatin1String("print"))
        return hostapp::runPrintVerb(options, session,
                                      [&](const QString &name) { return module.exportByName(name.toUtf8().constData()); },
                                      out);
    if (options.verb == QLatin1String("print-dialog"))
        return hostapp::runPrintDialogVerb(options, session,
                                           [&](const QString &name) { return module.exportByName(name.toUtf8().constData()); },
                                           out);
    if (options.verb == QLatin1String("order-print"))
        return hostapp::runOrderPrintVerb(
            options.verbArgs, options.batch,
            [&] { return reinterpret_cast<HostOrderPrintProc>(module.hostEntryPoint("kolva_host_order_print")); },
            out);
    if (options.verb == QLatin1String("purchases"))
        return hostapp::runPurchasesVerb(options.verbArgs, options.batch, [&] {
            return reinterpret_cast<HostPurchasesProc>(module.hostEntryPoint("kolva_host_purchases"));
        });
    throw std::invalid_argument(QStringLiteral("Verbo desconhecido: %1\n\n%2")
                                    .arg(options.verb, hostapp::hostUsage()).toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    // The environment holds the database password and the PIX client secret:
    // no core file, and no other process of the user reads this one's memory.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Without a display there is nobody to click a message box: run in batch
    // mode. "--batch" anywhere (after the verb too) asks for it; until the
    // command line is read, any mention of it keeps windows away.
    const bool headless = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool batch = headless || args.contains(QStringLiteral("--batch"));
    if (batch && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    rtl::ensureRuntimeFolder();
    // Private folders (with PDFs of people's data) of runs that were killed.
    rtl::PrivateFolder::removeStale();
    QApplication app(argc, argv);
    // The plant offices read Portuguese whatever the machine's locale.
    ui::installPortugueseQtTranslations();
    QTextStream out(stdout);

    hostapp::HostOptions options;
    try {
        options = hostapp::parseHostOptions(args, headless);
    } catch (const std::exception &e) {
        hostapp::showError(QString::fromUtf8(e.what()) + QStringLiteral("\n\n") + hostapp::hostUsage(), batch);
        return 2;
    }
    if (options.help) {
        out << hostapp::hostUsage();
        return 0;
    }
    // The verb's arguments (and the files they name) before the database is
    // opened, or made on a first run.
    try {
        hostapp::checkVerbArgs(options);
    } catch (const std::exception &e) {
        hostapp::showError(QString::fromUtf8(e.what()), options.batch);
        return 2;
    }
    // From here on nothing in batch mode waits for a click.
    std::optional<hostapp::BatchMode> batchMode;
    if (options.batch)
        batchMode.emplace();
    const auto unanswered = [&](int status) { return status == 0 && batchMode && batchMode->unanswered() ? 1 : status; };

    // The slip components work on files alone: no database and no module.
    if (options.verb == QLatin1String("slips")) {
        QTextStream err(stderr);
        try {
            return banking::cli::runSlipsVerb(options.verbArgs, out, err);
        } catch (const std::bad_alloc &) {
            out.flush();
            hostapp::showError(hostapp::outOfMemoryMessage(), true);
            return 1;
        }
    }

    if (options.verb == QLatin1String("init")) {
        try {
            out << hostapp::initDatabase(options) << '\n';
            return 0;
        } catch (const hostapp::UsageError &e) {
            hostapp::showError(QString::fromUtf8(e.what()), options.batch);
            return 2;
        } catch (const std::exception &e) {
            hostapp::showError(e, options.batch);
            return 1;
        }
    }

    int status = 0;
    try {
        std::shared_ptr<db::Session> session = hostapp::openHostSession(options);
        hostapp::writeSessionParameters(*session, options);
        hostapp::enterCompany(*session, options);

        const QString modulePath =
            options.modulePath.isEmpty() ? hostapp::ModuleLoader::defaultPath() : options.modulePath;
        hostapp::ModuleLoader module(modulePath, options.modulePath.isEmpty() ? QString() : QStringLiteral("--module"));
        KolvaDatabaseHandle handle{session, "Default"};
        try {
            module.DBSync(nullptr, &handle, nullptr);
            status = runVerb(options, session, module, out);
        } catch (const rtl::SilentAbort &) {
            status = 1; // the module already showed its message
        } catch (const hostapp::UsageError &e) {
            out.flush();
            hostapp::showError(QString::fromUtf8(e.what()), options.batch);
            status = 2;
        } catch (const std::bad_alloc &) {
            out.flush();
            hostapp::showError(hostapp::outOfMemoryMessage(), options.batch);
            status = 1;
        } catch (const std::exception &e) {
            out.flush();
            hostapp::showError(e, options.batch);
            status = 1;
        }
        out.flush();
        module.LibExit();
    } catch (const std::bad_alloc &) {
        out.flush();
        hostapp::showError(hostapp::outOfMemoryMessage(), options.batch);
        status = 1;
    } catch (const std::exception &e) {
        out.flush();
        hostapp::showError(e, options.batch);
        status = 1;
    }
    return unanswered(status);
}
