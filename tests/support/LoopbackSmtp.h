#pragma once
// The mail tests' SMTP server: Debian's aiosmtpd (tests/platform/mail/
// smtp_server.py) on a free loopback port for the lifetime of the object,
// and the received messages as Python's e-mail parser reads them
// (read_mail.py). `scripts` is the folder of the two scripts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

struct SmtpServer {
    QProcess process;
    QString scripts;
    QString inbox;
    int port = 0;
    // mode: plain, starttls or tls (the last two take the certificate and key files).
    SmtpServer(const QString &scriptsDir, const QString &mode, const QString &dir, const QString &cert = QString(),
               const QString &key = QString())
        : scripts(scriptsDir), inbox(dir)
    {
        QStringList args{scripts + QStringLiteral("/smtp_server.py"), mode, inbox};
        if (!cert.isEmpty())
            args << cert << key;
        process.start(QStringLiteral("/usr/bin/python3"), args);
        while (port == 0 && process.waitForReadyRead(30000)) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("READY "))
                port = line.mid(6).toInt();
        }
        if (port == 0)
            ADD_FAILURE() << "SMTP server did not start: " << process.readAllStandardError().toStdString();
    }
    ~SmtpServer()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(5000);
    }
    int received() const { return int(QDir(inbox).entryList({"*.eml"}).size()); }
    // The n-th received message as Python's e-mail parser reads it.
    QJsonObject message(int n) const
    {
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), {scripts + QStringLiteral("/read_mail.py"),
                                                          QDir(inbox).filePath(QStringLiteral("msg-%1.eml").arg(n))});
        reader.waitForFinished(30000);
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }
    QJsonObject envelope(int n) const
    {
        QFile f(QDir(inbox).filePath(QStringLiteral("msg-%1.json").arg(n)));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
};
