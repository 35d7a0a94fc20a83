/*
 * Recognises a compressed body by its first bytes and inflates it in memory with zlib.
 * DescomprimirSeNecessario tests for gzip, zlib and zip in that order, inflar does the work block
 * by block, and the lambda resultado turns its three outcomes into the returned bytes.
 */
#include "banking/pix/Descompressao.h"

#include <zlib.h>

namespace kolva::banking {
namespace {

// windowBits: 15 + 32 reads gzip and zlib headers, -15 raw deflate.
enum class Inflado { Sim, Nao, Excedeu };

// Sim needs the end mark of the stream: input cut short ends in Z_BUF_ERROR and gives Nao, even
// though saida already holds part of the text. The limit is tested after each 16 KB block, so
// saida passes it by one block at most.
Inflado inflar(const QByteArray &entrada, int windowBits, QByteArray &saida, qsizetype limite)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return Inflado::Nao;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entrada.constData()));
    z.avail_in = uInt(entrada.size());
    char bloco[16384];
    int rc = Z_OK;
    saida.clear();
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(bloco);
        z.avail_out = sizeof bloco;
        rc = inflate(&z, Z_NO_FLUSH);
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
        if (saida.size() > limite) {
            inflateEnd(&z);
            saida.clear();
            return Inflado::Excedeu;
        }
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? Inflado::Sim : Inflado::Nao;
}

// Little-endian number, built from the last byte down: bytes 14 00 give 0x0014, that is 20.
quint32 le(const QByteArray &d, qsizetype pos, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(d[pos + i]);
    return v;
}

} // namespace

QByteArray DescomprimirSeNecessario(const QByteArray &dados, qsizetype limite, bool *excedeu)
{
    QByteArray saida;
    if (excedeu)
        *excedeu = false;
    const auto resultado = [&](Inflado r) {
        if (r == Inflado::Excedeu && excedeu)
            *excedeu = true;
        return r == Inflado::Sim ? saida : r == Inflado::Excedeu ? QByteArray() : dados;
    };
    if (dados.size() >= 2 && quint8(dados[0]) == 0x1F && quint8(dados[1]) == 0x8B)
        return resultado(inflar(dados, 15 + 32, saida, limite));
    // A zlib header has method 8 in the low half of its first byte and, read as a big-endian pair,
    // is a multiple of 31: 0x789C is 30876, or 31 * 996.
    if (dados.size() >= 2 && (quint8(dados[0]) & 0x0F) == 8 && ((quint8(dados[0]) << 8) | quint8(dados[1])) % 31 == 0)
        return resultado(inflar(dados, 15, saida, limite));
    if (dados.size() >= 30 && dados.startsWith("PK\x03\x04")) {
        const quint32 metodo = le(dados, 8, 2);
        const quint32 tamanhoComprimido = le(dados, 18, 4);
        const qsizetype inicio = 30 + qsizetype(le(dados, 26, 2)) + qsizetype(le(dados, 28, 2));
        if (inicio > dados.size())
            return dados;
        // A compressed size of zero in the local header takes the rest of the body; a deflated
        // entry still ends at its own end mark.
        const QByteArray conteudo = dados.mid(inicio, tamanhoComprimido ? qsizetype(tamanhoComprimido) : -1);
        if (metodo == 0)
            return conteudo;
        if (metodo == 8)
            return resultado(inflar(conteudo, -15, saida, limite));
    }
    return dados;
}

} // namespace kolva::banking
