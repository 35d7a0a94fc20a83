/*
 * Writes slip PDFs and PNG pictures and turns a failure on the way into an ErroCobranca that opens
 * with what was not written. gravarPdfNovo first claims a free name by creating an empty file,
 * then has gravarPdf put the real pages there and returns that name. The reason inside the
 * messages of gravarPdf and gravarPng comes from motivo, which both share.
 */
#include "banking/forms/ArquivoPdf.h"

#include "banking/SlipErrors.h"
#include "platform/report/PdfWriter.h"
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/UserSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kolva::banking::forms {
namespace {

QString motivo(const std::exception &e)
{
    // An OutputFileError carries its text as a QString, taken as it is. Other exceptions only have
    // what(), read as UTF-8, which matches the toStdString() used for the PNG encoding error
    // below.
    if (const auto *saida = dynamic_cast<const rtl::OutputFileError *>(&e))
        return saida->message();
    return QString::fromUtf8(e.what());
}

} // namespace

void gravarPdf(const report::Document &paginas, const QString &caminho)
{
    try {
        report::writeCompactPdf(paginas, caminho);
    } catch (const std::exception &e) {
        throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado. ") + motivo(e));
    }
}

void gravarPng(const QImage &imagem, const QString &caminho)
{
    try {
        // Encoded in memory first (a slip's picture is a few kilobytes): the
        // encoder never meets a refused write, so the disk's refusal is told
        // once, in Portuguese, and no message of the encoder's own is printed.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !imagem.save(&buffer, "PNG"))
            throw std::runtime_error(
                QStringLiteral("a imagem não pôde ser codificada em PNG (%1)").arg(caminho).toStdString());
        buffer.close();
        rtl::writeOutputFile(caminho, QByteArrayView(bytes));
    } catch (const std::exception &e) {
        throw ErroCobranca(QStringLiteral("A imagem do boleto não foi gravada. ") + motivo(e));
    }
}

QString pastaDocumentosBoletos()
{
    const QString pasta =
        rtl::UserSettings::text(QStringLiteral("Software\\Kolva\\Boletos"), QStringLiteral("PastaPDF")).trimmed();
    // A setting made only of blanks counts as not set, because the text was trimmed. The documents
    // folder may come back empty; gravarPdfNovo refuses an empty folder.
    if (!pasta.isEmpty())
        return QDir::cleanPath(pasta);
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString gravarPdfNovo(const report::Document &paginas, const QString &pastaDestino, const QString &base)
{
    if (pastaDestino.isEmpty())
        throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado: não há pasta de documentos do usuário."));
    const QString pasta = QDir::cleanPath(pastaDestino);
    if (!QDir().mkpath(pasta))
        throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado. Não foi possível criar a pasta %1.").arg(pasta));
    // With base "b" the names tried are b.pdf, b-2.pdf and so on up to b-999.pdf.
    for (int n = 1; n < 1000; ++n) {
        const QString caminho = pasta + u'/' + base + (n > 1 ? QStringLiteral("-%1").arg(n) : QString())
                                + QStringLiteral(".pdf");
        // O_EXCL makes the check and the creation one step, so two processes cannot take the same
        // name. The descriptor is closed at once: only the name is needed, and gravarPdf writes by
        // path.
        const int fd = ::open(QFile::encodeName(caminho).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado. Não foi possível criar o arquivo %1 (%2).")
                                   .arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
        }
        ::close(fd);
        try {
            gravarPdf(paginas, caminho);
        } catch (...) {
            // Without this the empty file that held the name would stay behind and use up a
            // number.
            QFile::remove(caminho);
            throw;
        }
        return caminho;
    }
    throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado: não há nome livre para %1.pdf").arg(base));
}

} // namespace kolva::banking::forms
