#include "platform/rtl/InputFile.h"

#include <QFile>

#include <sys/stat.h>

namespace kolva::rtl {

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
    // A device (/dev/zero, a terminal) never ends or is no input file at all;
    // a pipe is read up to the limit.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        throw InputFileError(QStringLiteral("%1 não é um arquivo comum (é uma pasta ou um dispositivo): "
                                            "indique o arquivo certo.")
                                 .arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    if (!file.isSequential() && file.size() > maxBytes)
        throw InputFileError(tooLargeMessage(path, maxBytes));
    // One byte more than allowed tells a file that is too long from one that
    // is exactly the limit; a device or a pipe is never read past it.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw InputFileError(tooLargeMessage(path, maxBytes));
    if (file.error() != QFileDevice::NoError)
        throw InputFileError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, file.errorString()));
    return bytes;
}

} // namespace kolva::rtl
