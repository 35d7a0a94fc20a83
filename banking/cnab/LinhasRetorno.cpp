#include "banking/cnab/LinhasRetorno.h"

#include "platform/rtl/InputFile.h"

#include "banking/SlipErrors.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace kolva::banking::cnab {

namespace {

// No byte at or above 0x80; eight bytes looked at a time.
bool soAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const fim = p + bytes.size();
    quint64 altos = 0;
    for (; fim - p >= 8; p += 8) {
        quint64 oito;
        std::memcpy(&oito, p, 8);
        altos |= oito;
    }
    for (; p != fim; ++p)
        altos |= static_cast<unsigned char>(*p);
    return (altos & Q_UINT64_C(0x8080808080808080)) == 0;
}

} // namespace

LinhasRetorno::LinhasRetorno(QStringList linhas) : m_decodificadas(std::move(linhas)) {}

LinhasRetorno LinhasRetorno::deBytes(QByteArray dados)
{
    LinhasRetorno r;
    if (dados.startsWith("\xFF\xFE") || dados.startsWith("\xFE\xFF")) {
        // UTF-16: rare for a return; decoded whole.
        QStringDecoder decodificador(dados.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        r.m_decodificadas = dividirLinhas(decodificador.decode(QByteArrayView(dados).sliced(2)));
        return r;
    }
    qsizetype inicio = 0;
    if (dados.startsWith("\xEF\xBB\xBF")) {
        r.m_codificacao = Codificacao::Utf8;
        inicio = 3;
    } else {
        r.m_codificacao = Codificacao::Windows1252;
    }
    // A CR or LF byte is a line end in both encodings: neither uses it inside
    // a character. The next of each is looked for with memchr, and looked for
    // again only once the lines have passed it.
    const char *const base = dados.constData();
    const char *const fim = base + dados.size();
    const auto proximo = [fim](const char *de, char c) {
        const void *achado = std::memchr(de, c, size_t(fim - de));
        return achado ? static_cast<const char *>(achado) : fim;
    };
    const char *p = base + inicio;
    const char *cr = proximo(p, '\r');  // the next CR at or after p, or fim
    const char *lf = proximo(p, '\n');  // the same for LF
    while (p != fim) {
        if (cr < p)
            cr = proximo(p, '\r');
        if (lf < p)
            lf = proximo(p, '\n');
        const char *q = std::min(cr, lf);
        r.m_trechos.push_back({p - base, q - base});
        if (q == fim)
            break;
        if (*q == '\r' && q + 1 != fim && q[1] == '\n')
            ++q;
        p = q + 1;
    }
    r.m_trechos.shrink_to_fit();
    r.m_dados = std::move(dados);
    return r;
}

LinhasRetorno LinhasRetorno::carregar(const QString &caminho)
{
    // A return file of 100,000 slips has some 40 MB: a file of more than a
    // gigabyte is not one (a device, a disk image) and is not read.
    try {
        return deBytes(rtl::readInputFile(caminho, qint64(1) << 30));
    } catch (const rtl::InputFileError &e) {
        throw ErroCobranca(e.message());
    }
}

qsizetype LinhasRetorno::size() const
{
    return m_codificacao == Codificacao::Decodificada ? m_decodificadas.size() : qsizetype(m_trechos.size());
}

QString LinhasRetorno::operator[](qsizetype i) const
{
    if (m_codificacao == Codificacao::Decodificada)
        return m_decodificadas.at(i);
    const Trecho t = m_trechos.at(size_t(i));
    const QByteArrayView bytes(m_dados.constData() + t.inicio, t.fim - t.inicio);
    // Plain ASCII, the usual CNAB line, is the same text in both encodings.
    if (soAscii(bytes))
        return QString::fromLatin1(bytes);
    if (m_codificacao == Codificacao::Windows1252) {
        QStringDecoder decodificador("windows-1252");
        return decodificador.decode(bytes);
    }
    // As a decoder over the whole text would: a byte-order mark is dropped
    // only at its very start (right after the one that chose UTF-8); a
    // sequence cut by a line end reads as replacement characters, and one cut
    // by the end of the file is dropped (the decoder waits for bytes that
    // never come).
    QStringDecoder::Flags opcoes = i == 0 ? QStringDecoder::Flag::Default : QStringDecoder::Flag::ConvertInitialBom;
    if (t.fim != m_dados.size())
        opcoes |= QStringDecoder::Flag::Stateless;
    QStringDecoder decodificador(QStringDecoder::Utf8, opcoes);
    return decodificador.decode(bytes);
}

QStringList LinhasRetorno::lista() const
{
    if (m_codificacao == Codificacao::Decodificada)
        return m_decodificadas;
    QStringList linhas;
    linhas.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        linhas.append((*this)[i]);
    return linhas;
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

} // namespace kolva::banking::cnab
