/*
 * Converts a character pitch between its ordinal code, its flag bit and its width, strips accents
 * from text and builds the error messages. The width of a flag set comes from first picking its
 * pitch and then doubling for expanded type. The functions keep no state, so they can be called in
 * any order.
 */
#include "platform/print/PrintTypes.h"

namespace kolva::print {

QString semAcento(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            result.append(ch);
            continue;
        }
        // A letter with a diacritic decomposes into its base letter followed
        // by combining marks; anything that does not is kept whole.
        const QString decomposed = QString(ch).normalized(QString::NormalizationForm_D);
        // "É" becomes "E" plus a combining acute and loses the mark. "º" has only a compatibility
        // decomposition, which form D does not apply, so it stays one character and takes the
        // other branch.
        if (decomposed.size() > 1 && decomposed.at(0).isLetter()) {
            for (const QChar part : decomposed)
                if (part.category() != QChar::Mark_NonSpacing)
                    result.append(part);
        } else {
            result.append(ch);
        }
    }
    return result;
}


std::optional<Pitch> pitchFromCode(int code)
{
    if (code < 0 || code > 4)
        return std::nullopt;
    // The cast relies on the Pitch values running from 0 to 4 without a gap, so a new pitch needs
    // the range check above widened too.
    return static_cast<Pitch>(code);
}

std::optional<Pitch> pitchFromFlags(uint16_t flags)
{
    if (flags & FontFlag::Pitch10) return Pitch::Cpi10;
    if (flags & FontFlag::Pitch12) return Pitch::Cpi12;
    if (flags & FontFlag::Pitch17) return Pitch::Cpi17;
    if (flags & FontFlag::Pitch20) return Pitch::Cpi20;
    if (flags & FontFlag::Pitch15) return Pitch::Cpi15;
    return std::nullopt;
}

uint16_t pitchFlag(Pitch pitch)
{
    switch (pitch) {
    case Pitch::Cpi10: return FontFlag::Pitch10;
    case Pitch::Cpi12: return FontFlag::Pitch12;
    case Pitch::Cpi15: return FontFlag::Pitch15;
    case Pitch::Cpi17: return FontFlag::Pitch17;
    case Pitch::Cpi20: return FontFlag::Pitch20;
    }
    return FontFlag::Pitch10;
}

int charWidthUnits(Pitch pitch)
{
    switch (pitch) {
    case Pitch::Cpi10: return 12;
    case Pitch::Cpi12: return 10;
    case Pitch::Cpi15: return 8;
    case Pitch::Cpi17: return 7;
    case Pitch::Cpi20: return 6;
    }
    return 12;
}

int charWidthUnits(uint16_t effectiveFlags)
{
    const int w = charWidthUnits(pitchFromFlags(effectiveFlags).value_or(Pitch::Cpi10));
    // Pitch17 with Expanded gives 2 * 7 = 14 units; a set without a pitch element counts as 10
    // cpi, 12 units.
    return (effectiveFlags & FontFlag::Expanded) ? 2 * w : w;
}

QString errorReportNotOpenNewPage()
{
    return QStringLiteral("Erro #04 - (NOVA PÁGINA) Relatório não foi aberto...");
}

QString errorReportNotOpenImp()
{
    return QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto...");
}

QString errorInvalidPosition(int line, int column)
{
    return QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2").arg(line).arg(column);
}

} // namespace kolva::print
