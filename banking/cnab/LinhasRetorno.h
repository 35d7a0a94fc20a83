#pragma once
// The lines of a return file. A file in Windows-1252 or UTF-8 is read once
// to find where every line starts and ends, and a line is read and decoded
// only when it is asked for: a return of 100,000 details takes the place of
// its lines in memory, not its bytes nor a UTF-16 copy of every line.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kolva::banking::cnab {

class LinhasRetorno {
public:
    LinhasRetorno() = default;
    // Lines already decoded (the bank classes' list of lines).
    explicit LinhasRetorno(QStringList linhas);

    // The file's bytes as lines: a byte-order mark selects UTF-8, UTF-16 LE or
    // UTF-16 BE, otherwise Windows-1252; lines end at CR LF, CR or LF, and a
    // final line end adds no empty line. A line longer than any record
    // (kMaximoLinha bytes) or more than kMaximoLinhas lines is no return
    // file: ErroCobranca.
    static LinhasRetorno deBytes(QByteArray dados);
    // The same from a file, which stays open and is read again line by line
    // as the lines are asked for. Raises ErroCobranca when it cannot be read
    // or is not a regular file (a folder, a FIFO, a device) of at most 1 GB.
    static LinhasRetorno carregar(const QString &caminho);

    static constexpr qsizetype kMaximoLinha = 64 * 1024;
    static constexpr qsizetype kMaximoLinhas = 4'000'000;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Line `i` (0-based), decoded. Raises ErroCobranca when the file can no
    // longer be read as it was.
    QString operator[](qsizetype i) const;
    // Every line, decoded.
    QStringList lista() const;

private:
    enum class Codificacao { Decodificada, Windows1252, Utf8 };
    struct Trecho {
        qint64 inicio;
        qint64 fim;
    };
    class Divisor;
    class Arquivo;

    Codificacao m_codificacao = Codificacao::Decodificada;
    QStringList m_decodificadas;
    QByteArray m_dados;                   // the bytes, when not read from a file
    std::shared_ptr<Arquivo> m_arquivo;   // the open file, when read from one
    qint64 m_tamanho = 0;                 // bytes of the file
    std::vector<Trecho> m_trechos;
};

// Splits decoded text into lines at CR LF, CR or LF; a final line end adds no
// empty line.
QStringList dividirLinhas(const QString &texto);

} // namespace kolva::banking::cnab
