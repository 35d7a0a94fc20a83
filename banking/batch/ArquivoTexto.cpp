#include "banking/batch/ArquivoTexto.h"

#include "banking/SlipErrors.h"
#include "platform/rtl/OutputFile.h"

#include <QStringEncoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolva::banking {

namespace {

// Thrown inside the file writer when the layout answers false: the temporary
// file is dropped and nothing replaces the target.
struct NadaAGravar {};

// Copies `linha` into `destino` one byte a character when every character
// is ASCII; false, with `destino` left to be overwritten, otherwise.
bool copiarAscii(const QString &linha, char *destino)
{
    const char16_t *c = reinterpret_cast<const char16_t *>(linha.constData());
    const char16_t *const fim = c + linha.size();
#if defined(__SSE2__)
    // Sixteen characters at a time: packing to bytes saturates anything above
    // 0xFF to 0xFF, so a byte with its high bit set marks a non-ASCII character.
    for (; fim - c >= 16; c += 16, destino += 16) {
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(c)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 8)));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(destino), bytes);
    }
#endif
    for (; c != fim; ++c, ++destino) {
        if (*c >= 0x80)
            return false;
        *destino = char(*c);
    }
    return true;
}

} // namespace

bool gravarLinhasAnsi(const QString &caminho, const std::function<bool(const LinhaRemessa &)> &gerar)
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
            const LinhaRemessa gravarLinha = [&](const QString &linha) {
                const qsizetype maximo = codificador.requiredSpace(linha.size()) + 2;
                if (maximo > kBloco - (p - bloco.constData())) {
                    despejar();
                    if (maximo > kBloco) {
                        arquivo.write(codificador.encode(linha) + "\r\n");
                        return;
                    }
                }
                // Plain ASCII (every CNAB record once formatted) is the same
                // byte in Windows-1252; the converter only sees other lines.
                if (copiarAscii(linha, p))
                    p += linha.size();
                else
                    p = codificador.appendToBuffer(p, linha);
                *p++ = '\r';
                *p++ = '\n';
            };
            if (!gerar(gravarLinha))
                throw NadaAGravar{};
            despejar();
            if (codificador.hasError())
                throw ErroCobranca(QStringLiteral("O arquivo %1 não foi gravado: há caracteres fora da página de "
                                                  "código Windows-1252")
                                       .arg(caminho));
        });
    } catch (const NadaAGravar &) {
        return false;
    } catch (const kolva::rtl::OutputFileError &e) {
        throw ErroCobranca(e.message());
    }
    return true;
}

void gravarLinhasAnsi(const QString &caminho, const QStringList &linhas)
{
    gravarLinhasAnsi(caminho, [&](const LinhaRemessa &gravarLinha) {
        for (const QString &linha : linhas)
            gravarLinha(linha);
        return true;
    });
}

} // namespace kolva::banking
