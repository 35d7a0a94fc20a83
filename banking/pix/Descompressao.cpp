#include "banking/pix/Descompressao.h"

#include <zlib.h>

namespace kolva::banking {
namespace {

// windowBits: 15 + 32 reads gzip and zlib headers, -15 raw deflate.
bool inflar(const QByteArray &entrada, int windowBits, QByteArray &saida)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return false;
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
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

quint32 le(const QByteArray &d, qsizetype pos, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(d[pos + i]);
    return v;
}

} // namespace

QByteArray DescomprimirSeNecessario(const QByteArray &dados)
{
    QByteArray saida;
    if (dados.size() >= 2 && quint8(dados[0]) == 0x1F && quint8(dados[1]) == 0x8B)
        return inflar(dados, 15 + 32, saida) ? saida : dados;
    if (dados.size() >= 2 && (quint8(dados[0]) & 0x0F) == 8 && ((quint8(dados[0]) << 8) | quint8(dados[1])) % 31 == 0)
        return inflar(dados, 15, saida) ? saida : dados;
    if (dados.size() >= 30 && dados.startsWith("PK\x03\x04")) {
        const quint32 metodo = le(dados, 8, 2);
        const quint32 tamanhoComprimido = le(dados, 18, 4);
        const qsizetype inicio = 30 + qsizetype(le(dados, 26, 2)) + qsizetype(le(dados, 28, 2));
        if (inicio > dados.size())
            return dados;
        const QByteArray conteudo = dados.mid(inicio, tamanhoComprimido ? qsizetype(tamanhoComprimido) : -1);
        if (metodo == 0)
            return conteudo;
        if (metodo == 8)
            return inflar(conteudo, -15, saida) ? saida : dados;
    }
    return dados;
}

} // namespace kolva::banking
