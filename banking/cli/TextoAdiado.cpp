#include "banking/cli/TextoAdiado.h"

#include <QDir>
#include <QFileDevice>
#include <QStringConverter>
#include <QStringDecoder>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace kolva::banking::cli {

TextoAdiado::TextoAdiado() = default;
TextoAdiado::~TextoAdiado() = default;

void TextoAdiado::append(const QString &texto)
{
    if (m_blocos.empty() || m_blocos.back().size() + texto.size() * 3 > kBloco) {
        if (m_blocos.size() >= kBlocosNaMemoria && !m_semArquivo)
            guardarNoArquivo();
        m_blocos.emplace_back();
        m_blocos.back().reserve(kBloco);
    }
    m_blocos.back().append(texto.toUtf8());
}

void TextoAdiado::guardarNoArquivo()
{
    if (!m_arquivo) {
        // No name in the folder: nothing is left behind by a run that is killed.
        const int fd = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_semArquivo = true;
            return;
        }
        m_arquivo = std::make_unique<QFile>();
        if (!m_arquivo->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            m_arquivo.reset();
            m_semArquivo = true;
            return;
        }
    }
    size_t gravados = 0;
    for (; gravados < m_blocos.size(); ++gravados) {
        const QByteArray &bloco = m_blocos[gravados];
        const qint64 antes = m_arquivo->pos();
        if (m_arquivo->write(bloco) != bloco.size()) {
            // A full disk: the blocks written stay in the file, this one and
            // the rest in memory, and no more go out.
            m_arquivo->resize(antes);
            m_arquivo->seek(antes);
            m_semArquivo = true;
            break;
        }
    }
    m_blocos.erase(m_blocos.begin(), m_blocos.begin() + std::ptrdiff_t(gravados));
}

bool TextoAdiado::escrever(QTextStream &out)
{
    QIODevice *dispositivo = out.device();
    const bool direto = dispositivo && out.encoding() == QStringConverter::Utf8 && !out.generateByteOrderMark();
    if (direto)
        out.flush();
    const auto escreverBloco = [&](const QByteArray &bloco) {
        if (direto)
            dispositivo->write(bloco);
        else
            out << QString::fromUtf8(bloco);
    };
    bool inteiro = true;
    if (m_arquivo) {
        // What is in the file comes first; a character may be cut between
        // two reads, so a text stream gets it through one decoder.
        QStringDecoder decodificador(QStringDecoder::Utf8);
        const qint64 tamanho = m_arquivo->pos();
        inteiro = m_arquivo->seek(0);
        while (inteiro && m_arquivo->pos() < tamanho) {
            const QByteArray pedaco = m_arquivo->read(std::min<qint64>(kBloco, tamanho - m_arquivo->pos()));
            if (pedaco.isEmpty()) {
                inteiro = false;
                break;
            }
            if (direto)
                dispositivo->write(pedaco);
            else
                out << decodificador.decode(pedaco);
        }
        m_arquivo.reset();
    }
    for (QByteArray &bloco : m_blocos) {
        escreverBloco(bloco);
        bloco = QByteArray();
    }
    m_blocos.clear();
    if (auto *arquivo = qobject_cast<QFileDevice *>(dispositivo); direto && arquivo)
        arquivo->flush();
    return inteiro;
}

} // namespace kolva::banking::cli
