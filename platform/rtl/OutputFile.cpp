#include "platform/rtl/OutputFile.h"

#include <QSaveFile>

#include <cerrno>

namespace kolva::rtl {
namespace {

// Why a write failed, in words a user reads; errno is that of the failed call.
QString reason(int error, const QSaveFile &file)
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
    default: break;
    }
    return QStringLiteral("erro do sistema: %1").arg(file.errorString());
}

[[noreturn]] void fail(const QString &path, int error, const QSaveFile &file)
{
    throw OutputFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, reason(error, file)));
}

// The device producers write into. A file device can accept fewer bytes than
// it was given and still report no error (a full disk, a file size limit);
// this one keeps writing the rest and remembers the first refusal, so a short
// write can never pass for a complete file.
class CheckedDevice final : public QIODevice {
public:
    explicit CheckedDevice(QSaveFile &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return m_failed; }
    int failure() const { return m_errno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failed)
            return -1;
        qint64 done = 0;
        while (done < size) {
            errno = 0;
            const qint64 n = m_file.write(data + done, size - done);
            if (n <= 0) {
                m_failed = true;
                m_errno = errno;
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    QSaveFile &m_file;
    bool m_failed = false;
    int m_errno = 0;
};

} // namespace

void writeOutputFile(const QString &path, const std::function<void(QIODevice &)> &produce)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        fail(path, errno, file);
    CheckedDevice device(file);
    produce(device);
    if (device.failed()) {
        file.cancelWriting();
        fail(path, device.failure(), file);
    }
    // commit flushes, syncs and renames, and reports any failure of those.
    errno = 0;
    if (!file.commit())
        fail(path, errno, file);
}

void writeOutputFile(const QString &path, QByteArrayView bytes)
{
    writeOutputFile(path, [bytes](QIODevice &device) { device.write(bytes.data(), bytes.size()); });
}

} // namespace kolva::rtl
