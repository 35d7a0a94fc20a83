/*
 * Gathers text as UTF-8 bytes and later drains them piece by piece, straight to the stream's
 * device where the bytes can go unchanged, otherwise decoded through the stream.
 */
#include "banking/cli/TextoAdiado.h"

#include <QFileDevice>
#include <QStringConverter>
#include <QStringDecoder>

namespace kolva::banking::cli {

TextoAdiado::TextoAdiado() = default;
TextoAdiado::~TextoAdiado() = default;

void TextoAdiado::append(const QString &texto) { m_bytes.append(texto.toUtf8()); }

bool TextoAdiado::escrever(QTextStream &out)
{
    QIODevice *dispositivo = out.device();
    const bool direto = dispositivo && out.encoding() == QStringConverter::Utf8 && !out.generateByteOrderMark();
    // Without this flush, text still in the stream's buffer would come out after the bytes written
    // below.
    if (direto)
        out.flush();
    // A letter may be cut between two pieces: a text stream gets them
    // through one decoder.
    QStringDecoder decodificador(QStringDecoder::Utf8);
    const bool inteiro = m_bytes.drain([&](const QByteArray &pedaco) {
        if (direto)
            dispositivo->write(pedaco);
        else
            out << decodificador.decode(pedaco);
    });
    // Only file devices have flush(), hence the cast; other devices are left as they are.
    if (auto *arquivo = qobject_cast<QFileDevice *>(dispositivo); direto && arquivo)
        arquivo->flush();
    return inteiro;
}

} // namespace kolva::banking::cli
