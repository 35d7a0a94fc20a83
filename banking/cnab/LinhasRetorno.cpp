#include "banking/cnab/LinhasRetorno.h"

#include "platform/rtl/InputFile.h"

#include "banking/SlipErrors.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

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

// Finds the lines of bytes that come a block at a time: a line ends at CR
// LF, CR or LF (a CR LF may fall across two blocks), and a final line end
// adds no empty line.
class LinhasRetorno::Divisor {
public:
    Divisor(std::vector<Trecho> &trechos, qint64 inicio) : m_trechos(trechos), m_inicioLinha(inicio) {}

    // `n` bytes at `p`, which sit at `deslocamento` in the file.
    void bloco(const char *p, qsizetype n, qint64 deslocamento)
    {
        const char *q = p;
        const char *const fim = p + n;
        const auto onde = [&](const char *x) { return deslocamento + (x - p); };
        if (m_crPendente && q != fim) {
            m_crPendente = false;
            if (*q == '\n')
                m_inicioLinha = onde(++q);
        }
        // The next CR and LF are looked for with memchr, and again only once
        // the lines have passed them.
        const auto proximo = [fim](const char *de, char c) {
            const void *achado = std::memchr(de, c, size_t(fim - de));
            return achado ? static_cast<const char *>(achado) : fim;
        };
        const char *cr = proximo(q, '\r');
        const char *lf = proximo(q, '\n');
        while (q != fim) {
            if (cr < q)
                cr = proximo(q, '\r');
            if (lf < q)
                lf = proximo(q, '\n');
            const char *e = std::min(cr, lf);
            if (e == fim)
                break;
            linha(onde(e));
            if (*e == '\r') {
                if (e + 1 == fim)
                    m_crPendente = true;
                else if (e[1] == '\n')
                    ++e;
            }
            q = e + 1;
            m_inicioLinha = onde(q);
        }
        exigirTamanho(onde(fim));
    }

    void concluir(qint64 tamanho)
    {
        if (m_inicioLinha < tamanho)
            linha(tamanho);
        m_trechos.shrink_to_fit();
    }

private:
    void linha(qint64 fimLinha)
    {
        exigirTamanho(fimLinha);
        if (qsizetype(m_trechos.size()) >= kMaximoLinhas)
            throw ErroCobranca(QStringLiteral("O arquivo tem mais de 4 milhões de linhas: não é um arquivo de "
                                              "retorno de cobrança"));
        m_trechos.push_back({m_inicioLinha, fimLinha});
    }
    // A line longer than any record (a disk image, a file of zeros) is
    // refused as soon as it is seen, before it is read to its end.
    void exigirTamanho(qint64 fimLinha) const
    {
        if (fimLinha - m_inicioLinha > kMaximoLinha)
            throw ErroCobranca(QStringLiteral("Linha %1: registro com mais de 64 KB: o arquivo não é um retorno de "
                                              "cobrança")
                                   .arg(m_trechos.size() + 1));
    }

    std::vector<Trecho> &m_trechos;
    qint64 m_inicioLinha;
    bool m_crPendente = false;
};

// The open file of the lines, read again a block at a time as lines are
// asked for (the readers ask for them in order).
class LinhasRetorno::Arquivo {
public:
    Arquivo(int fd, QString caminho) : m_fd(fd), m_caminho(std::move(caminho)) {}
    ~Arquivo() { ::close(m_fd); }
    Arquivo(const Arquivo &) = delete;
    Arquivo &operator=(const Arquivo &) = delete;

    // Up to `n` bytes from `deslocamento`; fewer only at the end of the file.
    qsizetype ler(char *destino, qsizetype n, qint64 deslocamento) const
    {
        qsizetype lidos = 0;
        while (lidos < n) {
            const ssize_t r = ::pread(m_fd, destino + lidos, size_t(n - lidos), off_t(deslocamento + lidos));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                throw ErroCobranca(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                       .arg(m_caminho, rtl::inputFileErrorReason(errno)));
            if (r == 0)
                break;
            lidos += qsizetype(r);
        }
        return lidos;
    }

    // The bytes of one line, valid until the next call.
    QByteArrayView trecho(qint64 inicio, qint64 fim) const
    {
        if (inicio < m_inicioBloco || fim > m_inicioBloco + m_bloco.size()) {
            const qsizetype n = qsizetype(std::max<qint64>(fim - inicio, kBloco));
            m_bloco.resize(n);
            m_bloco.resize(ler(m_bloco.data(), n, inicio));
            m_inicioBloco = inicio;
            if (fim > m_inicioBloco + m_bloco.size())
                throw ErroCobranca(QStringLiteral("O arquivo %1 mudou enquanto era lido: leia-o de novo").arg(m_caminho));
        }
        return QByteArrayView(m_bloco.constData() + (inicio - m_inicioBloco), fim - inicio);
    }

    static constexpr qsizetype kBloco = 256 * 1024;

private:
    int m_fd;
    QString m_caminho;
    mutable QByteArray m_bloco;
    mutable qint64 m_inicioBloco = 0;
};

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
    Divisor divisor(r.m_trechos, inicio);
    divisor.bloco(dados.constData() + inicio, dados.size() - inicio, inicio);
    divisor.concluir(dados.size());
    r.m_tamanho = dados.size();
    r.m_dados = std::move(dados);
    return r;
}

LinhasRetorno LinhasRetorno::carregar(const QString &caminho)
{
    // A return file of 100,000 slips has some 40 MB: a file of more than a
    // gigabyte is not one.
    constexpr qint64 kMaximo = qint64(1) << 30;
    int fd = -1;
    try {
        fd = rtl::openRegularInputFile(caminho, kMaximo);
    } catch (const rtl::InputFileError &e) {
        throw ErroCobranca(e.message());
    }
    if (fd < 0)
        throw ErroCobranca(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                               .arg(caminho, rtl::inputFileErrorReason(errno)));
    auto arquivo = std::make_shared<Arquivo>(fd, caminho);

    char marca[3] = {};
    const qsizetype n = arquivo->ler(marca, 3, 0);
    const QByteArrayView inicio(marca, n);
    if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")) {
        // UTF-16 (rare for a return) is decoded whole, as deBytes does.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_size > kMaximo)
            throw ErroCobranca(rtl::tooLargeMessage(caminho, kMaximo));
        QByteArray dados(qsizetype(st.st_size), Qt::Uninitialized);
        dados.resize(arquivo->ler(dados.data(), dados.size(), 0));
        return deBytes(std::move(dados));
    }

    LinhasRetorno r;
    qint64 deslocamento = 0;
    if (inicio.startsWith("\xEF\xBB\xBF")) {
        r.m_codificacao = Codificacao::Utf8;
        deslocamento = 3;
    } else {
        r.m_codificacao = Codificacao::Windows1252;
    }
    Divisor divisor(r.m_trechos, deslocamento);
    QByteArray bloco(Arquivo::kBloco, Qt::Uninitialized);
    for (;;) {
        if (deslocamento > kMaximo)
            throw ErroCobranca(rtl::tooLargeMessage(caminho, kMaximo));  // it grew while being read
        const qsizetype lidos = arquivo->ler(bloco.data(), bloco.size(), deslocamento);
        if (lidos == 0)
            break;
        divisor.bloco(bloco.constData(), lidos, deslocamento);
        deslocamento += lidos;
    }
    divisor.concluir(deslocamento);
    r.m_tamanho = deslocamento;
    r.m_arquivo = std::move(arquivo);
    return r;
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
    const QByteArrayView bytes = m_arquivo ? m_arquivo->trecho(t.inicio, t.fim)
                                           : QByteArrayView(m_dados.constData() + t.inicio, t.fim - t.inicio);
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
    if (t.fim != m_tamanho)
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
