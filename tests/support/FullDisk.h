#pragma once
// Tests on a real full disk. The test program runs under
// tests/support/on-full-disk.sh, which mounts a 64 KB tmpfs of its own and
// names it in KOLVA_FULL_DISK. A test puts its previous files in a folder of
// that disk, then fills the disk to the last byte (the kernel then refuses
// every write with ENOSPC), runs the writer and frees the disk again.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kolva::testing {

// The full disk's mount point; empty when the program is not run under
// on-full-disk.sh.
inline QString fullDiskPoint()
{
    return qEnvironmentVariable("KOLVA_FULL_DISK");
}

inline void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.flush());
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(sem o arquivo)");
    return f.readAll();
}

// A folder of the full disk for one test: created empty, emptied again (and
// the disk freed) when the test ends.
class FullDiskFolder {
public:
    FullDiskFolder()
    {
        const QString point = fullDiskPoint();
        if (point.isEmpty())
            return;
        m_path = point + QStringLiteral("/teste");
        QDir(m_path).removeRecursively();
        QDir().mkpath(m_path);
    }
    ~FullDiskFolder()
    {
        if (m_path.isEmpty())
            return;
        QFile::remove(fillerPath());
        QDir(m_path).removeRecursively();
    }
    FullDiskFolder(const FullDiskFolder &) = delete;
    FullDiskFolder &operator=(const FullDiskFolder &) = delete;

    bool valid() const { return !m_path.isEmpty() && QDir(m_path).exists(); }
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Fills the disk: writes a filler file (hidden from the listing below)
    // until the kernel answers ENOSPC, first by pages, then byte by byte.
    // True when the disk is full. With `room`, that many bytes of the filler
    // are given back, so that a small file still fits and a larger one not.
    bool fill(qint64 room = 0) const
    {
        const QByteArray name = QFile::encodeName(fillerPath());
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'x');
        for (const qsizetype size : {qsizetype(4096), qsizetype(1)}) {
            while (::write(fd, page.constData(), size_t(size)) == ssize_t(size)) {
            }
        }
        const int error = errno;
        bool given = true;
        if (room > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            given = size >= room && ::ftruncate(fd, size - room) == 0;
        }
        ::close(fd);
        return error == ENOSPC && given;
    }

    // The names in the folder (temporary files included), sorted.
    QStringList names() const
    {
        return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

private:
    static QString fillerPath() { return fullDiskPoint() + QStringLiteral("/.enchimento"); }
    QString m_path;
};

} // namespace kolva::testing
