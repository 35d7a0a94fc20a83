#pragma once
// The lines of a return file. A file in Windows-1252 or UTF-8 stays as its
// bytes with the place of every line, and a line is decoded only when it is
// asked for: a return of 100,000 details takes its size in bytes instead of a
// UTF-16 copy of every line.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kolva::banking::cnab {

class LinhasRetorno {
public:
    LinhasRetorno() = default;
    // Lines already decoded (the bank classes' list of lines).
    explicit LinhasRetorno(QStringList linhas);

    // The file's bytes as lines: a byte-order mark selects UTF-8, UTF-16 LE or
    // UTF-16 BE, otherwise Windows-1252; lines end at CR LF, CR or LF, and a
    // final line end adds no empty line.
    static LinhasRetorno deBytes(QByteArray dados);
    // The same from a file; raises ErroCobranca when it cannot be read.
    static LinhasRetorno carregar(const QString &caminho);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Line `i` (0-based), decoded.
    QString operator[](qsizetype i) const;
    // Every line, decoded.
    QStringList lista() const;

private:
    enum class Codificacao { Decodificada, Windows1252, Utf8 };
    struct Trecho {
        qsizetype inicio;
        qsizetype fim;
    };

    Codificacao m_codificacao = Codificacao::Decodificada;
    QStringList m_decodificadas;
    QByteArray m_dados;
    std::vector<Trecho> m_trechos;
};

// Splits decoded text into lines at CR LF, CR or LF; a final line end adds no
// empty line.
QStringList dividirLinhas(const QString &texto);

} // namespace kolva::banking::cnab
