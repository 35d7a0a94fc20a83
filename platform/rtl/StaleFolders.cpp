#include "platform/rtl/StaleFolders.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace kolva::rtl {

bool processExists(qint64 pid)
{
    if (pid <= 0)
        return false;
    // EPERM: it exists, as another user's process.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

int removeStaleFolders(const QString &parent, const QString &prefix)
{
    int removed = 0;
    const QDir dir(parent);
    // The prefix is compared as text: a name filter would read "[" or "*"
    // of a database's name as a wildcard.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        const qsizetype dash = rest.indexOf(u'-');
        bool ok = false;
        const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&ok) : 0;
        if (!ok || processExists(pid))
            continue;
        const QString path = dir.filePath(name);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace kolva::rtl
