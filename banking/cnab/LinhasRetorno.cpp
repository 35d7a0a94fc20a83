#include "banking/cnab/LinhasRetorno.h"

#include "platform/rtl/InputFile.h"

#include "banking/SlipErrors.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace kolva::banking::cnab {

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
    // a character.
    const char *const base = dados.constData();
    const char *const fim = base + dados.size();
    const char *p = base + inicio;
    while (p != fim) {
        const char *q = std::find_if(p, fim, [](char c) { return c == '\r' || c == '\n'; });
        if (q == fim) {
            r.m_trechos.push_back({p - base, q - base});
            break;
        }
        r.m_trechos.push_back({p - base, q - base});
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
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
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
