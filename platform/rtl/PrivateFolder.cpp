#include "platform/rtl/PrivateFolder.h"

#include "platform/rtl/OutputFile.h"
#include "platform/rtl/StaleFolders.h"

#include <QDir>
#include <QFile>

#include <QtEndian>

#include <cstdlib>
#include <sys/xattr.h>
#include <stdexcept>
#include <unistd.h>

namespace kolva::rtl {

namespace {

[[noreturn]] void refuse(const QString &name, const QString &why)
{
    throw std::runtime_error(QStringLiteral("Nome de arquivo inválido \"%1\": %2.")
                                 .arg(name, why)
                                 .toStdString());
}

// "kolva-<user>-": the folders of this user, followed by the process id.
QString folderPrefix()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(::getuid());
    // Only the characters that cannot make a path of the user name.
    user.replace(QLatin1Char('/'), QLatin1Char('_'));
    user.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral("kolva-%1-").arg(user);
}

// Every file and folder made in the folder from now on, by whatever code
// writes it (a PDF writer, a Word document, a copy), is created readable by
// its owner only: a default access list of the folder takes the place of the
// process's umask. A file system without access lists keeps the umask (the
// folder itself stays closed to others all the same).
void ownerOnlyForNewFiles(const char *folder)
{
    struct Entry {
        quint16 tag, perm;
        quint32 id;
    };
    struct Acl {
        quint32 version;
        Entry entries[3];
    };
    constexpr quint16 UserObj = 0x01, GroupObj = 0x04, Other = 0x20;
    constexpr quint32 Undefined = 0xffffffffu;
    const Acl acl{qToLittleEndian(quint32(2)),
                  {{qToLittleEndian(UserObj), qToLittleEndian(quint16(7)), qToLittleEndian(Undefined)},
                   {qToLittleEndian(GroupObj), 0, qToLittleEndian(Undefined)},
                   {qToLittleEndian(Other), 0, qToLittleEndian(Undefined)}}};
    ::setxattr(folder, "system.posix_acl_default", &acl, sizeof acl, 0);
}

// Created by the first call, removed at exit (static destruction).
class Folder {
public:
    Folder()
    {
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + u'/' + folderPrefix() + QString::number(::getpid())
                                               + QStringLiteral("-XXXXXX"));
        // mkdtemp creates a new folder with mode 0700 and never reuses one.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta temporária em \"%1\".")
                                         .arg(QDir::tempPath())
                                         .toStdString());
        m_path = QFile::decodeName(pattern);
        m_pid = ::getpid();
        ownerOnlyForNewFiles(pattern.constData());
    }
    ~Folder()
    {
        // A child made by fork must not remove its parent's folder.
        if (::getpid() == m_pid)
            QDir(m_path).removeRecursively();
    }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    pid_t m_pid = 0;
};

} // namespace

QString safeFileName(const QString &name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = text.split(QLatin1Char('/'));
    for (const QString &part : parts)
        if (part.trimmed() == QLatin1String(".."))
            refuse(name, QStringLiteral("a pasta acima não é permitida"));
    QString base = parts.last().trimmed();
    // A Windows drive without folder ("C:fatura.pdf").
    if (base.size() > 2 && base.at(1) == QLatin1Char(':') && base.at(0).isLetter())
        base = base.mid(2);
    if (base.isEmpty() || base == QLatin1String("."))
        refuse(name, QStringLiteral("falta o nome do arquivo"));
    for (const QChar c : base)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            refuse(name, QStringLiteral("contém caracteres de controle"));
    if (base.toUtf8().size() > 255)
        refuse(name, QStringLiteral("nome longo demais"));
    return base;
}

int PrivateFolder::removeStale()
{
    return removeStaleFolders(QDir::tempPath(), folderPrefix());
}

QString PrivateFolder::path()
{
    static Folder folder;
    return folder.path();
}

QString PrivateFolder::filePath(const QString &name)
{
    const QString base = safeFileName(name);
    return path() + QLatin1Char('/') + base;
}

QString PrivateFolder::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString target = filePath(name);
    // The caller uses the file at once: it never waits with a run's outputs.
    const OutputGroup::Outside outside;
    PendingOutputFile file(target);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.device().write(bytes);
    file.commit();
    return target;
}

} // namespace kolva::rtl
