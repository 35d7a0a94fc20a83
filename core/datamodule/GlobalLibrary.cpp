/*
 * Sets up two database connections, runs the role, language and company statements after they
 * connect, and appends entries to a daily text log. The second connection takes its parameters
 * from the first, so the first has to be configured before it. The offline flag is read when the
 * handlers run, so it must be set before connecting to have an effect.
 */
#include "core/datamodule/GlobalLibrary.h"

#include "core/datamodule/ConnectStatements.h"
#include "core/datamodule/ModuleSettings.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace kolva::core {

TGlobal_Library *Global_Library = nullptr;

TGlobal_Library::TGlobal_Library()
{
    DBXConnection.setConnectionName(QStringLiteral("OracleConnection"));
    DBXConnection.afterConnect = [this](db::Connection &c) { DBXConnectionAfterConnect(c); };
    FormCreate();
}

TGlobal_Library::~TGlobal_Library()
{
    SQLconectionThreads.close();
    DBXConnection.close();
}

void TGlobal_Library::FormCreate()
{
    SQLconectionThreads.close();
}

void TGlobal_Library::DBXConnectionAfterConnect(db::Connection &connection)
{
    if (FePDVOFFLine)
        return;
    // The company falls back to 0 here: a parameter of " 5 " gives 5, an empty or non-numeric one
    // gives 0.
    runConnectStatements(*connection.session(), connection.params(), 0);
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect()
{
    if (!FePDVOFFLine) {
        // Online, the whole parameter list is taken over, login data included.
        SQLconectionThreads.setParams(DBXConnection.params());
    } else {
        SQLconectionThreads.setConnectionName(QStringLiteral("Oracle (Core Lab)"));
        QStringList params;
        // Offline, only the server and the company come from DBXConnection; the user is fixed and
        // the password comes from the settings, where it may be empty.
        params << QStringLiteral("DriverName=Oracle (Core Lab)")
               << QStringLiteral("LibraryName=dbexpoda.dll")
               << QStringLiteral("GetDriverFunc=getSQLDriverORA")
               << QStringLiteral("Database=") + DBXConnection.param(QStringLiteral("Database"))
               << QStringLiteral("User_Name=KOLVA$PDV")
               << QStringLiteral("Password=") + ModuleSettings::pdvPassword()
               << QStringLiteral("DEFAULT COMPANY=") + DBXConnection.param(QStringLiteral("DEFAULT COMPANY"));
        SQLconectionThreads.setParams(params);
    }
    // Set after both branches, so that it applies to whichever list was chosen.
    SQLconectionThreads.setParam(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SQLconectionThreadsAfterConnect()
{
    if (FePDVOFFLine)
        return;
    runConnectStatements(*SQLconectionThreads.session(), SQLconectionThreads.params(), 0);
}

void TGlobal_Library::SetEmpresa(double CodigoEmpresa)
{
    DBXConnection.session()->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {CodigoEmpresa});
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome) const
{
    QString base = m_logBaseDir;
    // A folder given through setLogBaseDir wins. Without an application object there is no
    // executable folder to ask for, so the current directory serves.
    if (base.isEmpty())
        base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString folder = QDir(base).filePath(QStringLiteral("LogPDV"));
    const QDateTime now = rtl::Clock::now();
    const QString stamp = rtl::FormatDateTime(QStringLiteral("yymmdd"), now);
    const QString name = (Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome) + stamp + QStringLiteral(".txt");
    if (!QDir().mkpath(folder))
        return; // no folder, no log: silently
    QFile file(QDir(folder).filePath(name));
    // Unlike a folder that cannot be made, a file that cannot be opened is reported to the caller.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Erro de entrada/saída ao gravar \"%1\": %2")
                                     .arg(file.fileName(), file.errorString()).toStdString());
    QTextStream out(&file);
    // The markers are case-sensitive and INICIO is tested first, so a message with both gets no
    // blank line after it. Marked lines carry no time stamp.
    if (msg.contains(QStringLiteral("INICIO")))
        out << msg << '\n';
    else if (msg.contains(QStringLiteral("FIM")))
        out << msg << '\n' << '\n';
    else
        out << rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), now) << " - " << msg << '\n';
    // Pushes the buffered text to the file now; left to the stream's destructor, a write error
    // would come after the check below.
    out.flush();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Erro de entrada/saída ao gravar \"%1\": %2")
                                     .arg(file.fileName(), file.errorString()).toStdString());
}

} // namespace kolva::core
