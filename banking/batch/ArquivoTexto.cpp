#include "banking/batch/ArquivoTexto.h"

#include "banking/SlipErrors.h"
#include "platform/rtl/OutputFile.h"

#include <QStringEncoder>

namespace kolva::banking {

void gravarLinhasAnsi(const QString &caminho, const QStringList &linhas)
{
    // Lines are encoded into one small buffer that goes to the file each time
    // it fills: the file is never held whole in memory.
    QStringEncoder codificador("windows-1252");
    try {
        kolva::rtl::writeOutputFile(caminho, [&](QIODevice &arquivo) {
            constexpr qsizetype kBloco = 256 * 1024;
            QByteArray bloco(kBloco, Qt::Uninitialized);
            char *p = bloco.data();
            auto despejar = [&] {
                arquivo.write(bloco.constData(), p - bloco.constData());
                p = bloco.data();
            };
            for (const QString &linha : linhas) {
                const qsizetype maximo = codificador.requiredSpace(linha.size()) + 2;
                if (maximo > kBloco - (p - bloco.constData())) {
                    despejar();
                    if (maximo > kBloco) {
                        arquivo.write(codificador.encode(linha) + "\r\n");
                        continue;
                    }
                }
                // Plain ASCII (every CNAB record once formatted) is the same
                // byte in Windows-1252; the converter only sees other lines.
                const char16_t *c = reinterpret_cast<const char16_t *>(linha.constData());
                const char16_t *const fim = c + linha.size();
                char *q = p;
                while (c != fim && *c < 0x80)
                    *q++ = char(*c++);
                p = c == fim ? q : codificador.appendToBuffer(p, linha);
                *p++ = '\r';
                *p++ = '\n';
            }
            despejar();
            if (codificador.hasError())
                throw ErroCobranca(QStringLiteral("O arquivo %1 não foi gravado: há caracteres fora da página de "
                                                  "código Windows-1252")
                                       .arg(caminho));
        });
    } catch (const kolva::rtl::OutputFileError &e) {
        throw ErroCobranca(e.message());
    }
}

} // namespace kolva::banking
