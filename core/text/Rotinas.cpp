/*
 * Trims, repeats, aligns and justifies text by character count, and breaks down months and
 * date-times for printing. The functions keep no state and return new values. Two kinds of
 * trimming live side by side: the public functions drop spaces only, while the local one used for
 * joining lines also drops control characters.
 */
#include "core/text/Rotinas.h"

#include "platform/rtl/DayFraction.h"

namespace kolva::core {
namespace {

// Trim of the classic run-time: every character up to U+0020 goes.
QString trimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString RemoveEspacosEsquerda(const QString &Texto)
{
    qsizetype i = 0;
    while (i < Texto.size() && Texto.at(i) == u' ') ++i;
    return Texto.mid(i);
}

QString RemoveEspacosDireita(const QString &Texto)
{
    qsizetype end = Texto.size();
    while (end > 0 && Texto.at(end - 1) == u' ') --end;
    return Texto.left(end);
}

QString RemoveEspacos(const QString &Texto)
{
    return RemoveEspacosEsquerda(RemoveEspacosDireita(Texto));
}

QString RepeteCaractere(QChar Caractere, int Quantidade)
{
    return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

QString RepeteTexto(const QString &Texto, int Quantidade)
{
    return Quantidade > 0 ? Texto.repeated(Quantidade) : QString();
}

QString AlinhaDireita(const QString &Texto, int Tamanho)
{
    // The pad counts the outer blanks that are then removed: " ab " at width 6 gets 6 - 4 = 2
    // blanks and ends as "  ab", 4 characters long.
    return RepeteCaractere(u' ', Tamanho - int(Texto.size())) + RemoveEspacos(Texto);
}

QString NomeMes(int Mes)
{
    static const char16_t *const nomes[12] = {
        u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
        u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    if (Mes < 1 || Mes > 12) return QString();
    return QString::fromUtf16(nomes[Mes - 1]);
}

TDataHoraDecodificada DecodificaDataHora(const QDateTime &Data)
{
    // Replaced before decoding, because an invalid QTime reports -1 for its parts, which would
    // become 65535 in the unsigned fields.
    const QDateTime value = Data.isValid() ? Data : rtl::fromDelphiDateTime(0);
    const QDate d = value.date();
    const QTime t = value.time();
    return TDataHoraDecodificada{uint16_t(d.year()), uint16_t(d.month()), uint16_t(d.day()),
                                 uint16_t(t.hour()), uint16_t(t.minute()), uint16_t(t.second()),
                                 uint16_t(t.msec())};
}

QString NomePlataformaWindows()
{
    return QString();
}

QString JustificaTexto(const QString &Texto, int Tamanho)
{
    if (Tamanho <= 0) return QString();
    if (Texto.size() >= Tamanho) return Texto.left(Tamanho);
    if (!Texto.contains(u' ')) return Texto;

    QString text = Texto;
    qsizetype scan = 0;
    // Example: "a b c" at width 8 lacks 3 characters. The first two rounds double both gaps, and
    // the third finds no blank after position 6 and widens the gap before "c".
    for (qsizetype missing = Tamanho - Texto.size(); missing > 0; --missing) {
        const qsizetype blank = text.indexOf(u' ', scan);
        if (blank >= 0) {
            text.insert(blank + 1, u' ');
            // Steps over the blank found and the one just added; otherwise the next search would
            // hit the new blank and widen the same gap again.
            scan = blank + 2;
        } else {
            text.insert(scan, u' ');
            scan += 1;
        }
    }
    return text;
}

QString RemoveQuebraLinha(const QString &Texto)
{
    QString joined;
    qsizetype start = 0;
    const qsizetype n = Texto.size();
    // The blank is added after the last line too, which is why the result is trimmed once more at
    // the end.
    auto addLine = [&](qsizetype end) { joined += trimControl(Texto.mid(start, end - start)) + u' '; };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Texto.at(i);
        if (c != u'\r' && c != u'\n') continue;
        addLine(i);
        // Takes CR LF as one break; otherwise the LF would count as an extra empty line.
        if (c == u'\r' && i + 1 < n && Texto.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // Adds the text after the last break. A text that ends in a break has nothing left here.
    if (start < n) addLine(n);
    return trimControl(joined);
}

} // namespace kolva::core
