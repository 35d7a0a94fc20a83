#pragma once
// Text helpers used by the print layouts, which write fixed-width text at
// line and column positions. Widths count characters. A blank is the space
// character only; tabs and other white space are not blanks here.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace kolva::core {

// Blanks for the width minus the length of Texto as given (untrimmed),
// followed by Texto without its leading and trailing blanks. Nothing is cut.
QString AlinhaDireita(const QString &Texto, int Tamanho);

QString RemoveEspacos(const QString &Texto);         // both ends
QString RemoveEspacosEsquerda(const QString &Texto); // leading blanks
QString RemoveEspacosDireita(const QString &Texto);  // trailing blanks

// Empty for a count of 0 or less.
QString RepeteCaractere(QChar Caractere, int Quantidade);
QString RepeteTexto(const QString &Texto, int Quantidade);

// "Janeiro" to "Dezembro" for 1 to 12; the empty text for any other number.
QString NomeMes(int Mes);

struct TDataHoraDecodificada {
    uint16_t Ano = 0;
    uint16_t Mes = 0;
    uint16_t Dia = 0;
    uint16_t Hora = 0;
    uint16_t Minuto = 0;
    uint16_t Segundo = 0;
    uint16_t Milissegundo = 0;

    bool operator==(const TDataHoraDecodificada &) const = default;
};

// The calendar date and time of day of a date-time. An invalid value decodes
// as day zero of the classic calendar, 30/12/1899 00:00.
TDataHoraDecodificada DecodificaDataHora(const QDateTime &Data);

// The Windows platform name; there is none on this system, so always empty.
QString NomePlataformaWindows();

// Widens the gaps between words until the text is Tamanho characters long:
// each blank from left to right gets one more blank after it, and once the
// blanks run out every remaining one widens the last gap. A text as long as
// Tamanho or longer is cut to Tamanho; a text without blanks is unchanged.
QString JustificaTexto(const QString &Texto, int Tamanho);

// The lines of Texto (CR, LF or CR LF) trimmed of blanks and control
// characters and joined by one blank; an empty line adds one more blank.
QString RemoveQuebraLinha(const QString &Texto);

} // namespace kolva::core
