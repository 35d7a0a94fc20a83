#pragma once
// A digest of every database file of a test's folder, to show that what a
// person only opened and left changed nothing, byte for byte.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>

namespace kolva::test {

// File name -> SHA-256 of its bytes (the schema files and their journals).
inline QMap<QString, QByteArray> digestoBanco(const QString &pasta)
{
    QMap<QString, QByteArray> out;
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        out.insert(nome, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return out;
}

// The files whose bytes differ between two digests (or exist in one only).
inline QStringList arquivosAlterados(const QMap<QString, QByteArray> &antes, const QMap<QString, QByteArray> &depois)
{
    QStringList out;
    for (auto it = antes.constBegin(); it != antes.constEnd(); ++it)
        if (depois.value(it.key()) != it.value())
            out << it.key();
    for (auto it = depois.constBegin(); it != depois.constEnd(); ++it)
        if (!antes.contains(it.key()))
            out << it.key();
    return out;
}

} // namespace kolva::test
