// The digest of what a demo database is built from.
#include "enterprise/Enterprise.h"

#include "platform/db/DbError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace kolva::enterprise {

QByteArray sourceDigest(const QString &root)
{
    const QDir base(root);
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();

    // Each file's name and length go in before its bytes, so a renamed file or
    // bytes moved from one file to the next change the digest too.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &name : files) {
        QFile f(base.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Arquivo do banco de demonstração ilegível: ") + name);
        const QByteArray bytes = f.readAll();
        hash.addData(name.toUtf8());
        hash.addData(QByteArray(1, '\0'));
        hash.addData(QByteArray::number(bytes.size()));
        hash.addData(QByteArray(1, '\0'));
        hash.addData(bytes);
    }
    return hash.result().toHex();
}

} // namespace kolva::enterprise
