#include "banking/forms/ArquivoPdf.h"

#include "banking/SlipErrors.h"
#include "platform/report/Render.h"
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kolva::banking::forms {
namespace {

QString motivo(const std::exception &e)
{
    if (const auto *saida = dynamic_cast<const rtl::OutputFileError *>(&e))
        return saida->message();
    return QString::fromUtf8(e.what());
}

} // namespace

void gravarPdf(const report::Document &paginas, const QString &caminho)
{
    try {
        report::writePdf(paginas, caminho);
    } catch (const std::exception &e) {
        throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado. ") + motivo(e));
    }
}

void gravarPng(const QImage &imagem, const QString &caminho)
{
    try {
        rtl::writeOutputFile(caminho, [&](QIODevice &saida) {
            if (!imagem.save(&saida, "PNG"))
                throw std::runtime_error(("Não foi possível gravar a imagem " + caminho).toStdString());
        });
    } catch (const std::exception &e) {
        throw ErroCobranca(QStringLiteral("A imagem do boleto não foi gravada. ") + motivo(e));
    }
}

QString gravarPdfNovo(const report::Document &paginas, const QString &base)
{
    QString pasta;
    try {
        pasta = rtl::PrivateFolder::path();
    } catch (const std::exception &e) {
        throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado. ") + motivo(e));
    }
    for (int n = 1; n < 1000; ++n) {
        const QString caminho = pasta + u'/' + base + (n > 1 ? QStringLiteral("-%1").arg(n) : QString())
                                + QStringLiteral(".pdf");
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
            QFile::remove(caminho);
            throw;
        }
        return caminho;
    }
    throw ErroCobranca(QStringLiteral("O boleto em PDF não foi gravado: não há nome livre para %1.pdf").arg(base));
}

} // namespace kolva::banking::forms
