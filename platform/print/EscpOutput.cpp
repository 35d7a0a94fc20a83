#include "platform/print/EscpOutput.h"
#include "platform/print/PageLayout.h"
#include <QHash>
#include <QStringDecoder>
#include <stdexcept>

namespace kolva::print {

namespace {

constexpr char ESC = 0x1B;

// Unicode -> byte of a single-byte code page, built from the decoder so no
// table is written by hand. Control positions are left out.
class CodePage {
public:
    explicit CodePage(const QByteArray &name)
    {
        QStringDecoder decoder(name.constData());
        if (!decoder.isValid())
            throw std::invalid_argument("ESC/P: unknown code page " + name.toStdString());
        for (int b = 0x20; b <= 0xFF; ++b) {
            const char byte = char(b);
            QStringDecoder single(name.constData());
            const QString ch = single(QByteArrayView(&byte, 1));
            if (ch.size() != 1 || ch[0] == QChar::ReplacementCharacter
                || ch[0].category() == QChar::Other_Control)
                continue;
            m_map.insert(ch[0].unicode(), char(b));
        }
    }

    QByteArray encode(const QString &text) const
    {
        QByteArray out;
        out.reserve(text.size());
        for (QChar ch : text)
            out.append(m_map.value(ch.unicode(), '?'));
        return out;
    }

private:
    QHash<char16_t, char> m_map;
};

struct PrinterState {
    Pitch pitch = Pitch::Cpi10;
    uint16_t styles = 0;
};

void appendPitch(QByteArray &out, Pitch pitch)
{
    switch (pitch) {
    case Pitch::Cpi10: out += QByteArray("\x1bP\x12", 3); break;
    case Pitch::Cpi12: out += QByteArray("\x1bM\x12", 3); break;
    case Pitch::Cpi15: out += QByteArray("\x1bg\x12", 3); break;
    case Pitch::Cpi17: out += QByteArray("\x1bP\x0f", 3); break;
    case Pitch::Cpi20: out += QByteArray("\x1bM\x0f", 3); break;
    }
}

void appendStyles(QByteArray &out, uint16_t from, uint16_t to)
{
    auto changed = [&](uint16_t bit) { return (from & bit) != (to & bit); };
    auto on = [&](uint16_t bit) { return (to & bit) != 0; };
    if (changed(FontFlag::Bold)) { out += ESC; out += on(FontFlag::Bold) ? 'E' : 'F'; }
    if (changed(FontFlag::Italic)) { out += ESC; out += on(FontFlag::Italic) ? '4' : '5'; }
    if (changed(FontFlag::Underline)) { out += ESC; out += '-'; out += char(on(FontFlag::Underline) ? 1 : 0); }
    if (changed(FontFlag::Expanded)) { out += ESC; out += 'W'; out += char(on(FontFlag::Expanded) ? 1 : 0); }
}

} // namespace

QByteArray escpBytes(const PrintDocument &doc, const EscpOptions &options)
{
    const CodePage codePage(options.codePage);
    QByteArray out;
    out += ESC; out += '@';          // reset
    out += ESC; out += '2';          // 1/6 inch line spacing
    if (doc.pageLines >= 1 && doc.pageLines <= 127) {
        out += ESC; out += 'C'; out += char(doc.pageLines);
    }
    if (options.printerTableCode >= 0) {
        // Assign the code page to table 1 and select table 1.
        out += QByteArray("\x1b(t\x03\x00\x01", 6);
        out += char(options.printerTableCode);
        out += char(0);
        out += QByteArray("\x1bt\x01", 3);
    }

    PrinterState state; // what ESC @ leaves: 10 cpi, no styles
    for (const LaidOutPage &page : layoutPages(doc, Geometry::Physical)) {
        int current = 1;
        for (const auto &[line, runs] : page.lines) {
            if (runs.empty())
                continue;
            out += QByteArray(line - current, '\n');
            current = line;
            for (const TextRun &run : runs) {
                const int pos = (run.x + 1) / 2; // 1/120 -> 1/60 inch
                out += ESC; out += '$'; out += char(pos & 0xFF); out += char((pos >> 8) & 0xFF);
                const Pitch pitch = pitchFromFlags(run.flags).value_or(Pitch::Cpi10);
                if (pitch != state.pitch) {
                    appendPitch(out, pitch);
                    state.pitch = pitch;
                }
                const uint16_t styles = run.flags & FontFlag::StyleMask;
                appendStyles(out, state.styles, styles);
                state.styles = styles;
                out += codePage.encode(run.text);
            }
            out += '\r';
        }
        out += '\f';
    }
    return out;
}

} // namespace kolva::print
