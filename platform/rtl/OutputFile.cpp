#include "platform/rtl/OutputFile.h"
#include "platform/rtl/FileErrorReason.h"

#include "platform/rtl/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kolva::rtl {
namespace {

QString reason(int error)
{
    return fileErrorReason(error);
}

} // namespace

QString fileErrorReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
    case EDQUOT: return QStringLiteral("a cota de disco do usuário acabou");
    case EFBIG: return QStringLiteral("o arquivo passa do tamanho permitido");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("a pasta não existe");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de gravação na pasta");
    case EROFS: return QStringLiteral("o disco é somente leitura");
    case EISDIR: return QStringLiteral("o nome é o de uma pasta");
    case EIO: return QStringLiteral("o disco falhou ao gravar (erro de entrada e saída)");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case ELOOP: return QStringLiteral("há links simbólicos demais no caminho");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("o arquivo está em uso");
    case EMFILE:
    case ENFILE: return QStringLiteral("há arquivos abertos demais");
    case ENOMEM: return QStringLiteral("falta memória");
    case EEXIST: return QStringLiteral("não há nome temporário livre na pasta");
    default: break;
    }
    return QStringLiteral("erro %1 do sistema").arg(error);
}

namespace {

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw OutputFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, why), path);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The folders no output may be written into, by canonical path, with the
// number of times each is protected.
QMutex g_protectedMutex;
QHash<QString, int> g_protected;

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

// The protected folder that holds `folder` (itself or a parent), if any.
QString protectingFolder(const QString &folder)
{
    const QString canonical = canonicalFolder(folder);
    QMutexLocker lock(&g_protectedMutex);
    for (auto it = g_protected.cbegin(); it != g_protected.cend(); ++it) {
        const QString &p = it.key();
        if (canonical == p || canonical.startsWith(p.endsWith(u'/') ? p : p + u'/'))
            return p;
    }
    return QString();
}

// The device producers write into: straight to the file descriptor with no
// buffer, every byte accounted for. The first refusal is remembered, and
// every write after it is refused too, so a short file can never pass for a
// complete one.
class DescriptorDevice final : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return m_errno != 0; }
    int failure() const { return m_errno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_errno != 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_errno = n < 0 ? errno : ENOSPC;
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    int m_fd;
    int m_errno = 0;
};

// Whether the file starts with the embedded engine's header: a database,
// wherever it lies and whatever its name.
bool isDatabaseFile(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    char header[16] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    static const char sqlite[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    return n == ssize_t(sizeof header) && std::memcmp(header, sqlite, sizeof header) == 0;
}

// Whether the folder holds a file of the system's embedded database (its
// main file, catalog or a schema file), open in this process or not.
bool holdsDatabaseFiles(const QString &folder)
{
    const QByteArray prefix = encoded(folder) + '/';
    for (const QString &name : databaseFileNames()) {
        struct stat st {};
        if (::lstat((prefix + encoded(name)).constData(), &st) == 0)
            return true;
    }
    return false;
}

} // namespace

const QStringList &databaseFileNames()
{
    static const QStringList names = {
        QStringLiteral("kolva_main.db"),  QStringLiteral("kolva_catalog.db"), QStringLiteral("kolva.db"),
        QStringLiteral("kolva_ven.db"),   QStringLiteral("kolva_fin.db"),     QStringLiteral("kolva_fis.db"),
        QStringLiteral("kolva_mat.db"),   QStringLiteral("kolva_pcp.db"),     QStringLiteral("kolva_pec.db"),
        QStringLiteral("kolva_ger.db"),   QStringLiteral("kolva_rh.db"),      QStringLiteral("kolva_fro.db"),
    };
    return names;
}

QString checkOutputPath(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw OutputFileError(QStringLiteral("Não foi possível gravar o arquivo: falta o nome do arquivo."));
    const QFileInfo info(path);
    QString target = info.absoluteFilePath();
    struct stat st {};
    if (::lstat(encoded(target).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            struct stat to {};
            if (::stat(encoded(target).constData(), &to) != 0 || !S_ISREG(to.st_mode))
                refuse(path, QStringLiteral("é um link simbólico que não leva a um arquivo comum (um link é seguido "
                                            "só até um arquivo comum)"));
            target = info.canonicalFilePath();
        } else if (S_ISDIR(st.st_mode)) {
            refuse(path, QStringLiteral("o nome é o de uma pasta"));
        } else if (!S_ISREG(st.st_mode)) {
            refuse(path, QStringLiteral("o nome é o de um dispositivo ou arquivo especial, não de um arquivo comum"));
        }
    } else if (errno != ENOENT) {
        refuse(path, reason(errno));
    } else {
        struct stat folder {};
        if (::stat(encoded(info.absolutePath()).constData(), &folder) != 0)
            refuse(path, reason(errno));
        if (!S_ISDIR(folder.st_mode))
            refuse(path, reason(ENOTDIR));
    }
    const QString folder = QFileInfo(target).absolutePath();
    const QString guarded = protectingFolder(folder);
    if (!guarded.isEmpty())
        refuse(path, QStringLiteral("o arquivo ficaria na pasta do banco de dados aberto (%1)").arg(guarded));
    // No output replaces a database or lies among a database's files, even
    // of a database this process has not opened: another workstation's.
    if (isDatabaseFile(target))
        refuse(path, QStringLiteral("o arquivo é um banco de dados, que nunca é substituído por uma saída; "
                                    "escolha outro nome"));
    if (holdsDatabaseFiles(folder))
        refuse(path, QStringLiteral("a pasta %1 guarda os arquivos de um banco de dados, onde nenhuma saída é "
                                    "gravada; escolha outra pasta")
                         .arg(folder));
    return target;
}

void protectFolder(const QString &folder)
{
    const QString canonical = canonicalFolder(folder);
    QMutexLocker lock(&g_protectedMutex);
    ++g_protected[canonical];
}

void releaseFolder(const QString &folder)
{
    const QString canonical = canonicalFolder(folder);
    QMutexLocker lock(&g_protectedMutex);
    auto it = g_protected.find(canonical);
    if (it != g_protected.end() && --it.value() <= 0)
        g_protected.erase(it);
}

struct PendingOutputFile::State {
    QString path, target, temporary;
    int fd = -1;
    std::unique_ptr<DescriptorDevice> device;
    bool finished = false;
    bool committed = false;
};

PendingOutputFile::PendingOutputFile(const QString &path) : d(std::make_unique<State>())
{
    d->path = path;
    d->target = checkOutputPath(path);
    const QFileInfo target(d->target);
    QString base = target.fileName();
    if (encoded(base).size() > 200)
        base = QStringLiteral("kolva");
    // A hidden name beside the target, taken exclusively: the permissions
    // asked here (0666) are cut by the user's umask, as for any new file.
    for (int attempt = 0; attempt < 100 && d->fd < 0; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QChar(u"abcdefghijklmnopqrstuvwxyz0123456789"[QRandomGenerator::global()->bounded(36)]);
        d->temporary = target.absolutePath() + QStringLiteral("/.%1.%2").arg(base, suffix);
        d->fd = ::open(encoded(d->temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (d->fd < 0 && errno != EEXIST)
            refuse(path, reason(errno));
    }
    if (d->fd < 0)
        refuse(path, reason(EEXIST));
    // A file replaced keeps its permissions.
    struct stat st {};
    if (::stat(encoded(d->target).constData(), &st) == 0)
        (void)::fchmod(d->fd, st.st_mode & 0777);
    d->device = std::make_unique<DescriptorDevice>(d->fd);
}

PendingOutputFile::~PendingOutputFile()
{
    if (d->fd >= 0)
        ::close(d->fd);
    if (!d->committed)
        ::unlink(encoded(d->temporary).constData());
}

const QString &PendingOutputFile::path() const { return d->path; }
const QString &PendingOutputFile::target() const { return d->target; }
const QString &PendingOutputFile::temporaryPath() const { return d->temporary; }
QIODevice &PendingOutputFile::device() { return *d->device; }

void PendingOutputFile::setPermissions(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    if (d->fd < 0 || ::fchmod(d->fd, mode) != 0)
        fail(d->fd < 0 ? EBADF : errno);
}

void PendingOutputFile::fail(int error) const
{
    if (error == 0) {
        // A library that says only that it failed: a full disk is the
        // likeliest cause, and the disk itself says whether it is full.
        struct statvfs disk {};
        if (::statvfs(encoded(QFileInfo(d->target).absolutePath()).constData(), &disk) == 0 && disk.f_bavail == 0)
            error = ENOSPC;
        else
            error = EIO;
    }
    refuse(d->path, reason(error));
}

void PendingOutputFile::checkWrites() const
{
    if (d->device->failed())
        fail(d->device->failure());
}

void PendingOutputFile::finish(bool mustHaveContent)
{
    if (d->finished)
        return;
    checkWrites();
    struct stat st {};
    if (::fstat(d->fd, &st) != 0)
        fail(errno);
    if (mustHaveContent && st.st_size == 0)
        fail(0);
    if (::fsync(d->fd) != 0 && errno != EINVAL)
        fail(errno);
    const int fd = d->fd;
    d->fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
    d->finished = true;
}

PendingOutputFile::PendingOutputFile(std::unique_ptr<State> state) : d(std::move(state)) {}

void PendingOutputFile::commit()
{
    if (OutputGroup *group = OutputGroup::current()) {
        finish();
        group->adopt(*this);
        return;
    }
    putInPlace();
    syncFolder();
}

void PendingOutputFile::putInPlace()
{
    finish();
    if (d->committed)
        return;
    if (::rename(encoded(d->temporary).constData(), encoded(d->target).constData()) != 0)
        fail(errno);
    d->committed = true;
}

void PendingOutputFile::syncFolder() const
{
    // The new name is on the disk only once its folder is.
    const int folder = ::open(encoded(QFileInfo(d->target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const int synced = ::fsync(folder);
    const int error = errno;
    ::close(folder);
    if (synced != 0 && error != EINVAL)
        fail(error);
}

namespace {

thread_local OutputGroup *t_group = nullptr;

// The file a target names, whatever way its folder was reached.
QString sameFileKey(const QString &target)
{
    const QFileInfo info(target);
    return canonicalFolder(info.absolutePath()) + u'/' + info.fileName();
}

} // namespace

OutputGroup::OutputGroup() : m_outer(t_group)
{
    t_group = this;
}

OutputGroup::~OutputGroup()
{
    if (m_open)
        t_group = m_outer;
    // The files not put in place: their temporary files go with them.
    m_files.clear();
}

OutputGroup *OutputGroup::current()
{
    return t_group;
}

OutputGroup::Outside::Outside() : m_suspended(t_group)
{
    t_group = nullptr;
}

OutputGroup::Outside::~Outside()
{
    t_group = m_suspended;
}

qsizetype OutputGroup::size() const
{
    return qsizetype(m_files.size());
}

void OutputGroup::adopt(PendingOutputFile &file)
{
    const QString key = sameFileKey(file.target());
    if (m_targets.contains(key))
        refuse(file.path(), QStringLiteral("o mesmo arquivo foi dado para duas saídas"));
    m_targets.insert(key);
    m_files.push_back(std::unique_ptr<PendingOutputFile>(new PendingOutputFile(std::move(file.d))));
    // What is left behind is an empty file already put in place: its
    // destructor neither closes nor removes anything.
    file.d = std::make_unique<PendingOutputFile::State>();
    file.d->finished = true;
    file.d->committed = true;
}

void OutputGroup::commit()
{
    if (m_open) {
        t_group = m_outer;
        m_open = false;
    }
    // All renamed at once, then made lasting: a failure before the first
    // rename leaves every target as it was.
    for (const auto &file : m_files)
        file->putInPlace();
    QStringList synced;
    for (const auto &file : m_files) {
        const QString folder = QFileInfo(file->target()).absolutePath();
        if (synced.contains(folder))
            continue;
        synced << folder;
        file->syncFolder();
    }
    m_files.clear();
    m_targets.clear();
}

void writeOutputFile(const QString &path, const std::function<void(QIODevice &)> &produce)
{
    PendingOutputFile file(path);
    try {
        produce(file.device());
    } catch (...) {
        // A producer that gave up because its writes were refused: the
        // refusal is the reason to tell.
        file.checkWrites();
        throw;
    }
    file.commit();
}

void writeOutputFile(const QString &path, QByteArrayView bytes)
{
    writeOutputFile(path, [bytes](QIODevice &device) { device.write(bytes.data(), bytes.size()); });
}

} // namespace kolva::rtl
