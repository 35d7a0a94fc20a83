#pragma once
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kolva::hostapp {

// A command line a verb cannot run: the program ends with status 2, as it
// does for a bad host option.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Command line of kolva-host.
struct HostOptions {
    QString dbFolder;      // --db DIR
    QString modulePath;    // --module FILE (default: the build's libkolvaexp.so)
    QString user = QStringLiteral("KOLVA");       // --user
    QString company = QStringLiteral("1");        // --company
    QString language = QStringLiteral("1");       // --language
    QString serverName;                           // --server (default: the database folder)
    bool batch = false;    // --batch: messages on the terminal, no windows
    bool help = false;     // --help / -h before the verb (after it, the verb's own)
    // Without a verb: "workspace" with a screen, "check" in batch mode.
    QString verb;
    QStringList verbArgs;
};

// Parses argv (without the program name). Throws std::invalid_argument with a
// message naming the bad option (also one given twice, or one whose value is
// missing). "--batch" is read before the verb and after it (but for the slips
// verb, whose --batch names its batch file); `noScreen` starts in batch mode.
HostOptions parseHostOptions(const QStringList &args, bool noScreen = false);
QString hostUsage();

// How --db names the server in the session's parameters: a URI's or a
// connection string's password is left out.
QString serverNameOf(const QString &location);

// The demo database folder used when --db is not given.
QString defaultDbFolder();

} // namespace kolva::hostapp
