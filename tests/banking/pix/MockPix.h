/*
 * Gives PIX tests a throwaway set of certificates and a local HTTPS server run as a child process.
 * The certificates object comes first and must outlive the server object, whose certificate, log
 * and port files all sit in its temporary folder. Test and server meet through files: the
 * constructor waits for the port file, and the request log is parsed back into JSON objects on
 * demand. A step that fails during construction throws std::runtime_error.
 */
#pragma once
// The bank's PIX API mock on loopback over TLS: a certificate authority, a
// server certificate for "localhost" (and one for another name), a client
// certificate with its key and PFX, all made with the openssl program at
// start so nothing expires; then mock_pix_api.py serving with them.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace kolva::banking::teste {

// Each instance makes its own authority, so a certificate from one instance does not verify
// against the ca.pem of another. The folder and its keys go away with the object.
class CertificadosDeTeste {
public:
    CertificadosDeTeste()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("pasta temporária");
        // The authority must exist before emitir() runs, since each later certificate is signed
        // with ca.pem and ca.key. -nodes leaves the key without a password, so no prompt can block
        // the run.
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 caminho("ca.key"), "-out", caminho("ca.pem"), "-days", "2", "-subj", "/CN=Kolva Teste CA"});
        emitir("servidor", "/CN=localhost", "subjectAltName=DNS:localhost,IP:127.0.0.1");
        // Signed by the same authority as "servidor", so a client that trusts ca.pem can object
        // only to the host name.
        emitir("outro", "/CN=outro.invalid", "subjectAltName=DNS:outro.invalid");
        emitir("cliente", "/CN=cliente-kolva", "basicConstraints=CA:FALSE");
        openssl({"pkcs12", "-export", "-in", caminho("cliente.pem"), "-inkey", caminho("cliente.key"), "-out",
                 caminho("cliente.pfx"), "-passout", "pass:senha-do-pfx"});
    }
    QString caminho(const QString &nome) const { return m_dir.filePath(nome); }
    QString pasta() const { return m_dir.path(); }

    static QByteArray openssl(const QStringList &args, const QByteArray &entrada = QByteArray())
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        p.write(entrada);
        // Ends standard input, so a command that reads it sees the end instead of waiting for the
        // timeout.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            throw std::runtime_error(("openssl " + args.join(u' ') + ": " + p.readAllStandardError()).toStdString());
        return p.readAllStandardOutput();
    }

private:
    // With -CA and -CAkey, req -x509 signs with the authority's key instead of self-signing.
    // Leaves nome.key and nome.pem in the folder.
    void emitir(const QString &nome, const QString &sujeito, const QString &extensao)
    {
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 caminho(nome + ".key"), "-out", caminho(nome + ".pem"), "-days", "2", "-subj", sujeito, "-addext",
                 extensao, "-CA", caminho("ca.pem"), "-CAkey", caminho("ca.key")});
    }
    QTemporaryDir m_dir;
};

// Log and port file are named after the certificate, so "servidor" and "outro" can run side by
// side, but two servers with the same certificate would share both files.
class MockPix {
public:
    // `certificado`: "servidor" (localhost) or "outro" (another name).
    MockPix(const CertificadosDeTeste &c, const QString &certificado = QStringLiteral("servidor"))
        : m_log(c.caminho(certificado + "-pedidos.jsonl")), m_porta(c.caminho(certificado + ".porta"))
    {
        QFile::remove(m_log);
        // A port file left by an earlier server would end the wait below at once, with a stale
        // port.
        QFile::remove(m_porta);
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start(QStringLiteral("python3"),
                     {QStringLiteral(MOCK_PIX_SCRIPT), "--cert", c.caminho(certificado + ".pem"), "--key",
                      c.caminho(certificado + ".key"), "--ca", c.caminho("ca.pem"), "--port-file", m_porta, "--log",
                      m_log});
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(m_porta)) {
            // start() leaves the process in the Starting state, so NotRunning here means it failed
            // to start or has already ended; there is no point in waiting out the 60 seconds.
            if (t.elapsed() > 60000 || m_proc.state() == QProcess::NotRunning)
                throw std::runtime_error("o servidor de teste não subiu");
            QThread::msleep(20);
        }
        QFile f(m_porta);
        f.open(QIODevice::ReadOnly);
        m_numero = f.readAll().trimmed().toInt();
    }
    ~MockPix()
    {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
    int porta() const { return m_numero; }
    QString endereco(const QString &host = QStringLiteral("localhost")) const
    {
        return QStringLiteral("https://%1:%2").arg(host).arg(m_numero);
    }
    // Every request received so far, in order.
    QList<QJsonObject> pedidos() const
    {
        QList<QJsonObject> lista;
        QFile f(m_log);
        // No log file gives an empty list, which is also the state right after esquecerPedidos().
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &linha : f.readAll().split('\n'))
                if (!linha.trimmed().isEmpty())
                    lista.append(QJsonDocument::fromJson(linha).object());
        return lista;
    }
    void esquecerPedidos() const { QFile::remove(m_log); }

private:
    QString m_log, m_porta;
    QProcess m_proc;
    int m_numero = 0;
};

} // namespace kolva::banking::teste
