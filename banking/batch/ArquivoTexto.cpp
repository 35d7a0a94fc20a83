#include "banking/batch/ArquivoTexto.h"

#include "banking/SlipErrors.h"
#include "platform/rtl/OutputFile.h"

#include <QFile>
#include <QStringDecoder>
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

QStringList dividirLinhas(const QString &texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

QStringList carregarLinhas(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroCobranca(QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(caminho, arquivo.errorString()));
    QByteArray dados = arquivo.readAll();
    QStringDecoder::Encoding codificacao = QStringDecoder::System;
    qsizetype marca = 0;
    if (dados.startsWith("\xEF\xBB\xBF")) {
        codificacao = QStringDecoder::Utf8;
        marca = 3;
    } else if (dados.startsWith("\xFF\xFE")) {
        codificacao = QStringDecoder::Utf16LE;
        marca = 2;
    } else if (dados.startsWith("\xFE\xFF")) {
        codificacao = QStringDecoder::Utf16BE;
        marca = 2;
    }
    QString texto;
    if (marca == 0) {
        QStringDecoder decodificador("windows-1252");
        texto = decodificador.decode(dados);
    } else {
        QStringDecoder decodificador(codificacao);
        texto = decodificador.decode(QByteArrayView(dados).sliced(marca));
    }
    return dividirLinhas(texto);
}

} // namespace kolva::banking
