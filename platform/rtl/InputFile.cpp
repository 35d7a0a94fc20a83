#include "platform/rtl/InputFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolva::rtl {

QString inputFileErrorReason(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("o arquivo não existe");
    case ENOTDIR: return QStringLiteral("uma das pastas do caminho não é uma pasta");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de leitura");
    case ELOOP: return QStringLiteral("há links simbólicos demais no caminho");
    case EIO: return QStringLiteral("o disco falhou ao ler (erro de entrada e saída)");
    case EMFILE:
    case ENFILE: return QStringLiteral("há arquivos abertos demais");
    default: break;
    }
    return QStringLiteral("erro %1 do sistema").arg(error);
}

QString tooLargeMessage(const QString &path, qint64 maxBytes)
{
    const QString size = maxBytes >= (qint64(1) << 20) ? QStringLiteral("%1 MB").arg(maxBytes >> 20)
                                                        : QStringLiteral("%1 KB").arg(maxBytes >> 10);
    return QStringLiteral("O arquivo %1 é grande demais: o tamanho máximo aceito é %2. "
                          "Confira se o arquivo indicado é o certo.")
        .arg(path, size);
}

QByteArray readInputFile(const QString &path, qint64 maxBytes)
{
    // Only a regular file is an input: a FIFO without a writer would be
    // waited on for ever, one fed without end read up to the limit, and a
    // device (/dev/zero, a terminal) never ends or is no file at all.
    const int fd = openRegularInputFile(path, maxBytes);
    if (fd < 0) {
        const int error = errno;
        throw InputFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2.")
                                 .arg(path, inputFileErrorReason(error ? error : EACCES)));
    }
    QFile file(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw InputFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(path, inputFileErrorReason(EIO)));
    }
    // One byte more than allowed tells a file that grew past the limit since
    // it was opened from one that is exactly the limit.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw InputFileError(tooLargeMessage(path, maxBytes));
    if (file.error() != QFileDevice::NoError)
        throw InputFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    return bytes;
}

QString notRegularFileKind(unsigned mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("uma pasta");
    if (S_ISFIFO(mode))
        return QStringLiteral("um FIFO (pipe)");
    if (S_ISCHR(mode))
        return QStringLiteral("um dispositivo de caracteres");
    if (S_ISBLK(mode))
        return QStringLiteral("um dispositivo de blocos (um disco)");
    if (S_ISSOCK(mode))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

int openRegularInputFile(const QString &path, qint64 maxBytes)
{
    // Without O_NONBLOCK the open of a FIFO waits for a writer; the type is
    // then told by the descriptor itself, so nothing can be swapped in
    // between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int erro = errno;
        ::close(fd);
        errno = erro;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw InputFileError(QStringLiteral("%1 não é um arquivo comum: é %2. Indique o arquivo certo.")
                                 .arg(path, notRegularFileKind(unsigned(st.st_mode))));
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        throw InputFileError(tooLargeMessage(path, maxBytes));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace kolva::rtl
