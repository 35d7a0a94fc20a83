#pragma once
// Fixed-width fields of the CNAB records: a record builder that lays fields
// one after the other and refuses an amount or a counter that does not fit,
// and a reader of the fields of a return line.
#include "banking/DataHora.h"
#include "banking/cnab/LinhasRetorno.h"
#include "platform/rtl/Currency.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace kolva::banking {
class TslTitulo;
}

namespace kolva::banking::cnab {

using kolva::rtl::Currency;

// Builds one record of a fixed length. Fields are appended in position
// order; `fim` checks that the record came out exactly as long as declared.
class Registro {
public:
    // `contexto` names the record in refusal messages.
    Registro(int tamanho, QString contexto);
    // A record of the slip: refusals name it by its numbers (identificacao),
    // a text made only when a field is refused.
    Registro(int tamanho, const TslTitulo &titulo);

    // Text through FormatarCampo: left-aligned, blank-filled (A).
    Registro &alfa(QStringView texto, int largura);
    // Text through FormatarCampo: right-aligned, zero-filled; a longer text
    // keeps its rightmost characters (N).
    Registro &num(QStringView texto, int largura);
    // Text through FormatarCampo left-aligned with a fill of its own (the
    // postal code, filled with zeros on the right).
    Registro &alfaCom(QStringView texto, int largura, QChar preenchimento);
    // Text through FormatarCampo right-aligned and blank-filled (the state).
    Registro &direitaBrancos(QStringView texto, int largura);
    // The text exactly as given (literal codes of the layout).
    Registro &literal(QStringView texto);
    Registro &brancos(int largura);
    Registro &zeros(int largura);
    // Dates "ddmmyy", "ddmmyyyy" and the time "hhmmss". An unset date is
    // day 0 of the calendar, 30/12/1899.
    Registro &data6(const DataHora &data);
    Registro &data8(const DataHora &data);
    Registro &hora6(const DataHora &data);
    // An amount in whole cents, zero-filled. A negative amount or one with
    // more digits than the field is refused with ErroCobranca.
    Registro &valor(const Currency &quantia, int largura, const QString &nomeCampo);
    // A count or sequence number, zero-filled; refused when negative or too long.
    Registro &contador(long long numero, int largura, const QString &nomeCampo);

    int posicao() const { return int(m_posicao); }
    // The record; raises when its length differs from the declared one.
    QString fim() const;

private:
    // Widens the record by `largura` characters and gives their place.
    QChar *abrir(int largura);
    // Only a record built longer than declared comes here.
    void crescer(qsizetype tamanho);
    void formatar(QStringView texto, int largura, bool alinhadoEsquerda, QChar preenchimento);
    // A non-negative number, zero-filled on the left to `largura` digits.
    void digitos(long long numero, int largura);

    QString contexto() const;

    int m_tamanho;
    QString m_contexto;
    const TslTitulo *m_titulo = nullptr;
    // The record is made at its declared length and filled field by field
    // from m_posicao on; only a record built longer than declared grows it.
    QString m_texto;
    QChar *m_dados;
    qsizetype m_posicao = 0;
};

// Reads the fields of one line of a return file. Positions are 1-based and
// inclusive; `numeroLinha` (1-based) goes into conversion messages.
class LinhaRetorno {
public:
    LinhaRetorno(QString linha, int numeroLinha) : m_linha(std::move(linha)), m_numero(numeroLinha) {}

    int tamanho() const { return int(m_linha.size()); }
    int numero() const { return m_numero; }
    // The characters at `pos`.. as they stand (shorter at the end of the line).
    QString texto(int pos, int largura) const;
    // The same characters, without a copy (valid while the line lives).
    QStringView trecho(int pos, int largura) const { return QStringView(m_linha).mid(pos - 1, largura); }
    QString aparado(int pos, int largura) const { return texto(pos, largura).trimmed(); }
    // Sets `campo` to the characters at `pos`.. unless it holds them already,
    // so that a value repeated from slip to slip stays one shared text.
    void atribuir(QString &campo, int pos, int largura) const;
    QChar caractere(int pos) const;

    // A decimal integer (leading blanks and a sign allowed); anything else
    // raises ErroConversao naming the line.
    long long inteiro(int pos, int largura) const;
    // The same after trimming blanks at both ends.
    long long inteiroAparado(int pos, int largura) const;
    // An amount in cents as the field's number divided by 100.
    Currency valor(int pos, int largura) const;
    Currency valorAparado(int pos, int largura) const;
    // "ddmmyy": a year above 69 is 19yy, otherwise 20yy.
    DataHora data6(int pos) const;
    // "ddmmyyyy".
    DataHora data8(int pos) const;
    // The same, but all zeros or all blanks read as no date (an unset date).
    DataHora data6OuVazia(int pos) const;
    DataHora data8OuVazia(int pos) const;

private:
    [[noreturn]] void erroInteiro(QStringView texto) const;
    [[noreturn]] void erroData(QStringView texto) const;
    DataHora data(QStringView texto, int dia, int mes, int ano) const;

    QString m_linha;
    int m_numero;
};

// Parses a decimal integer: leading blanks, an optional sign, digits, nothing
// after; nullopt otherwise (also on overflow).
std::optional<long long> inteiroDecimal(QStringView texto);

// Amount text for messages ("1.234,56").
QString textoValor(const Currency &quantia);

// Refuses a line that is read as a record but is shorter or longer than the
// layout's length, naming the line.
void exigirTamanho(const LinhaRetorno &linha, int tamanho);

// Whether a line read as Windows-1252 is in fact UTF-8 text of `tamanho`
// characters (a file saved in UTF-8 without a byte-order mark: each accent
// takes two or three bytes).
bool emUtf8(const QString &linha, int tamanho);
// What follows a wrong length when the line is UTF-8 text of the right one.
QString textoNaoEhCodificacaoDoBanco();

// The index of the last line that is not blank (the trailer of a whole
// file; blank lines after it are left over by some transfers); -1 when
// there is none.
qsizetype ultimaLinhaUtil(const LinhasRetorno &linhas);

} // namespace kolva::banking::cnab
