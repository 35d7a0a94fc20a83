/*
 * Writes display-list pages as a PDF 1.4 file in one forward pass, never going back in the device.
 * For a page, PageContent turns the items into two content streams while State writes the fonts
 * and pictures they need; the streams follow as objects, and the page object that names them comes
 * last. State hands out object numbers, notes where objects start and remembers pictures and
 * drawings so that repeats share one object. The page tree, the document information and the
 * cross-reference table depend on all pages, so finish writes them at the end and addPage refuses
 * to run after it.
 */
#include "platform/report/PdfWriter.h"

#include "platform/report/Units.h"
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/SpillBuffer.h"

#include <QFontMetricsF>
#include <QHash>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

namespace kolva::report {
namespace {

// Page content is drawn in design units, y downwards; the page's matrix
// turns them into points.
constexpr double PointsPerUnit = 72.0 / UnitsPerInch;
// Objects every file has, at fixed numbers.
constexpr int CatalogObject = 1;
// The page, catalog and trailer texts spell these numbers out ("/Parent 2 0 R", "/Info 3 0 R"), so
// a change here has to be made there too.
constexpr int PagesObject = 2;
// The highest fixed number: fixedOffsets is sized by it, and the numbers given by reserve start
// right after it.
constexpr int InfoObject = 3;
// Repeated pictures and drawings are recognised among this many of each;
// past it a new one is written for its page only, so memory stays flat in
// a long run of pages that each draw something of their own.
constexpr int RememberedShared = 64;
// The cross-reference entries and the list of pages are kept in blocks of
// this size, this many in memory before they go to a temporary file.
constexpr qsizetype SpilledBlock = 64 * 1024;
// 4 blocks of 64 KB are 256 KB for each buffer, room for about 13,000 cross-reference entries of
// 20 bytes.
constexpr size_t SpilledBlocksInMemory = 4;

// The order is what fontIndex computes: four styles to a family, plus 1 for bold and 2 for italic.
// Bold italic Times is 1 * 4 + 1 + 2 = 7, "Times-BoldItalic".
constexpr std::array<const char *, 12> FontNames = {
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};

// Picks the standard font by parts of the family name. The fixed-width test comes first, so a
// "Sans Mono" family becomes Courier; "Sans Serif" fails the serif test because of its "sans" and
// stays with Helvetica, as does a family nothing matches.
int fontIndex(const QFont &font)
{
    const QString family = font.family().toLower();
    int base = 0;
    if (family.contains(u"courier") || family.contains(u"mono"))
        base = 2;
    else if (family.contains(u"times") || family.contains(u"roman")
             || (family.contains(u"serif") && !family.contains(u"sans")))
        base = 1;
    return base * 4 + (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
}

// The characters of Windows code page 1252 from 0x80 to 0x9F.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Gives one byte for one UTF-16 unit, so a text keeps its length; a character outside the code
// page becomes '?', and a surrogate pair becomes two. The euro sign 0x20AC is entry 0 of the table
// and gives 0x80. Zero entries are unassigned codes and are skipped, or a null character would
// match one.
unsigned char winAnsi(char16_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] != 0 && Cp1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

// The way back from winAnsi, for measuring; unassigned codes count as the '?' that would be drawn.
char16_t unicodeOf(unsigned char code)
{
    if (code >= 0x80 && code < 0xA0)
        return Cp1252High[code - 0x80] ? Cp1252High[code - 0x80] : u'?';
    return code;
}

// Advances of a standard font, in thousandths of the font size, measured
// on the font the system puts in its place (the one a viewer draws it with).
std::array<float, 256> standardWidths(int index)
{
    // The index is taken apart as fontIndex built it: 7 / 4 = 1 is Times, bit 0 bold, bit 1
    // italic.
    static const char *const families[] = {"Helvetica", "Times", "Courier"};
    QFont font(QString::fromLatin1(families[index / 4]));
    font.setBold(index & 1);
    font.setItalic(index & 2);
    font.setKerning(false);
    // At 1000 pixels an advance in pixels is already in thousandths of the size.
    font.setPixelSize(1000);
    const QFontMetricsF fm(font);
    std::array<float, 256> widths{};
    // Codes below 0x20 keep width 0; winAnsi never returns them.
    for (int code = 0x20; code < 256; ++code)
        widths[size_t(code)] = float(fm.horizontalAdvance(QChar(unicodeOf(uchar(code)))));
    return widths;
}

// One font of the display list: its standard font, and its metrics as the
// report engine measured them. The widths of texts seen are kept, since a
// form prints the same captions on every page.
struct RunFont {
    QFont font;
    int index = 0;
    double size = 0; // design units
    QFontMetricsF metrics;
    QHash<QString, double> widths;

    // A font set in points is converted to design units, 12 pt giving 12 * 96 / 72 = 16; one set
    // in pixels reports no positive point size and its pixel size is taken as it is. The metrics
    // use the report's measuring device, so widths agree with those of the layout.
    explicit RunFont(const QFont &f)
        : font(f), index(fontIndex(f)),
          size(f.pointSizeF() > 0 ? f.pointSizeF() * UnitsPerInch / 72.0 : double(f.pixelSize())),
          metrics(f, measureDevice())
    {
    }

    double width(const QString &text)
    {
        if (const auto it = widths.constFind(text); it != widths.constEnd())
            return *it;
        const double w = metrics.horizontalAdvance(text);
        // Texts that differ on every page would fill the cache without end, so past 4096 entries
        // it starts over.
        if (widths.size() > 4096)
            widths.clear();
        widths.insert(text, w);
        return w;
    }
};

// Numbers with at most two decimals, without trailing zeros.
void appendNumber(QByteArray &out, double value)
{
    // Works in whole hundredths, which keeps exponents and locale signs out of the file. -12.5
    // becomes -1250 and prints as "-12.5"; 1.05 has 5 cents and prints as "1.05"; -0.004 rounds to
    // 0 and prints as "0" without a sign.
    long long v = std::llround(value * 100.0);
    if (v < 0) {
        out += '-';
        v = -v;
    }
    char digits[24];
    int n = 0;
    long long whole = v / 100;
    // Digits come out lowest first and are reversed below; the loop runs at least once, so 0.5
    // gets its leading 0.
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        out += digits[--n];
    const int cents = int(v % 100);
    if (cents != 0) {
        out += '.';
        out += char('0' + cents / 10);
        if (cents % 10 != 0)
            out += char('0' + cents % 10);
    }
}

// Builds content streams and dictionaries by chaining. PDF operands come before their operator, so
// n(2).op("w") gives "2 w" and a line break; raw adds no separator, and its callers supply the
// blanks.
struct Ops {
    QByteArray bytes;

    Ops &n(double v)
    {
        appendNumber(bytes, v);
        bytes += ' ';
        return *this;
    }
    Ops &op(const char *text)
    {
        bytes += text;
        bytes += '\n';
        return *this;
    }
    Ops &raw(const char *text)
    {
        bytes += text;
        return *this;
    }
};

void appendColor(Ops &ops, const QColor &color, const char *op)
{
    // Converting first lets colours kept in another model, such as HSV, give their red, green and
    // blue from 0 to 1.
    const QColor rgb = color.toRgb();
    ops.n(rgb.redF()).n(rgb.greenF()).n(rgb.blueF()).op(op);
}

QByteArray deflate(const QByteArray &data)
{
    // compressBound is the worst case for this input, so the output cannot run out of room;
    // compress2 then sets size to the bytes really used. The zlib header it writes is part of what
    // FlateDecode expects.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                  uLong(data.size()), Z_BEST_SPEED)
        != Z_OK)
        throw std::runtime_error("PDF: compression failed");
    out.truncate(qsizetype(size));
    return out;
}

QByteArray pdfTextString(const QString &text)
{
    // A hexadecimal string in big-endian UTF-16 behind its byte order mark: "Aé" gives
    // <FEFF004100E9>. Parentheses and backslashes need no escaping in this form.
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

// A picture in pure black and white, and whether its rows are all the same.
struct PictureKind {
    bool blackAndWhite = true;
    bool sameRows = true;
};

// Needs an image of 32 bits per pixel, as the rows are read as QRgb. Both answers start as true
// and are struck out by the first row that disproves them; the scan stops once both are false.
PictureKind kindOf(const QImage &image)
{
    PictureKind k;
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h && (k.blackAndWhite || k.sameRows); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (k.sameRows && y > 0 && std::memcmp(row, image.constScanLine(0), size_t(w) * sizeof(QRgb)) != 0)
            k.sameRows = false;
        // While the rows are all equal, checking the first covers them. The row that first differs
        // clears sameRows just above and so is checked in this same pass.
        if (k.blackAndWhite && (y == 0 || !k.sameRows))
            for (int x = 0; x < w; ++x)
                if (row[x] != 0xFF000000u && row[x] != 0xFFFFFFFFu) {
                    k.blackAndWhite = false;
                    break;
                }
    }
    return k;
}

} // namespace

struct PdfWriter::State {
    QIODevice &device;
    QString title;
    QString creator;
    QByteArray buffer;
    // Bytes the device has taken; those still in buffer are not counted.
    qint64 written = 0;
    // Where each object starts, for the cross-reference table at the end:
    // the fixed objects apart, every other one as its finished entry of the
    // table, in number order, kept in a buffer that goes to a temporary file
    // past a few blocks, so a long run of pages holds no more memory at its
    // end than at its start. The same for the page tree's list of pages.
    std::array<qint64, InfoObject + 1> fixedOffsets{};
    int objects = InfoObject + 1;       // the next number reserve gives
    int nextEntry = InfoObject + 1;     // the next number whose entry goes to `entries`
    // Holds numbers that cannot be entered yet because a lower one is still to be written; it
    // empties itself as the gaps close.
    std::map<int, qint64> writtenAhead; // objects written before one of a lower number
    rtl::SpillBuffer entries{SpilledBlock, SpilledBlocksInMemory};
    rtl::SpillBuffer kids{SpilledBlock, SpilledBlocksInMemory}; // "N 0 R " of every page, in order
    int pageCount = 0;
    // Object number of each standard font, 0 until a page uses it.
    std::array<int, 12> fontObjects{};
    std::array<std::unique_ptr<std::array<float, 256>>, 12> standard;
    // Held by pointer so that a RunFont stays in place when the vector grows: lastRunFont and the
    // references runFont returns point to it.
    std::vector<std::unique_ptr<RunFont>> runFonts;
    RunFont *lastRunFont = nullptr;
    QHash<qint64, int> picturesByKey;      // QImage::cacheKey -> object
    QMultiHash<size_t, std::pair<QImage, int>> picturesByContent; // the same picture made anew
    QHash<QByteArray, int> drawingsByContent; // form XObject content -> object
    bool finished = false;

    State(QIODevice &d, const QString &t, const QString &c) : device(d), title(t), creator(c) {}

    // Counts from the first byte put by this writer, not from the device's own position, so the
    // cross-reference offsets fit a file that starts with this output.
    qint64 position() const { return written + buffer.size(); }

    void flush()
    {
        if (buffer.isEmpty())
            return;
        // A short write counts as a failure, since the offsets already noted would no longer hold.
        if (device.write(buffer) != buffer.size())
            throw std::runtime_error("PDF: the file could not be written");
        written += buffer.size();
        buffer.clear();
    }

    void put(const QByteArray &bytes)
    {
        buffer += bytes;
        if (buffer.size() >= 64 * 1024)
            flush();
    }

    // Only takes the number; the object starts when beginObject is called with it.
    int reserve() { return objects++; }

    void entry(qint64 offset)
    {
        char line[32];
        // The format fixes an entry at 20 bytes: ten digits, a blank, five digits, a blank, the
        // letter and a two-byte line end, here blank and line feed. Readers find an entry by
        // multiplying, so the length must not change.
        const int n = std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
        entries.append(line, n);
        ++nextEntry;
    }

    // Notes where the object starts, before its header moves the position. Entries must go out in
    // number order: if 5 begins before 4, it waits in writtenAhead, and when 4 begins the loop
    // enters 4 and then 5.
    void beginObject(int number)
    {
        if (number <= InfoObject) {
            fixedOffsets[size_t(number)] = position();
        } else {
            writtenAhead.emplace(number, position());
            while (!writtenAhead.empty() && writtenAhead.begin()->first == nextEntry) {
                entry(writtenAhead.begin()->second);
                writtenAhead.erase(writtenAhead.begin());
            }
        }
        put(QByteArray::number(number) + " 0 obj\n");
    }

    // Puts what a buffer holds; the file is no good when it cannot be read back.
    void putAll(rtl::SpillBuffer &bytes)
    {
        if (!bytes.drain([this](const QByteArray &piece) { put(piece); }))
            throw std::runtime_error("PDF: the file could not be written");
    }

    void object(int number, const QByteArray &body)
    {
        beginObject(number);
        put(body);
        put("\nendobj\n");
    }

    // A stream object; `dictionary` holds the entries besides Length and Filter.
    int stream(const QByteArray &dictionary, const QByteArray &data)
    {
        const int number = reserve();
        // Packing comes before the object begins, so Length is known when the dictionary is
        // written and a failed compression leaves no half-written object.
        const QByteArray packed = deflate(data);
        beginObject(number);
        put("<<" + dictionary + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) + ">>\nstream\n");
        put(packed);
        put("\nendstream\nendobj\n");
        return number;
    }

    const std::array<float, 256> &standardFont(int index)
    {
        auto &w = standard[size_t(index)];
        // Measured at the first use of the font, since it takes 224 text measurements.
        if (!w)
            w = std::make_unique<std::array<float, 256>>(standardWidths(index));
        return *w;
    }

    RunFont &runFont(const QFont &font)
    {
        // Neighbouring texts often share a font, so the last one is tried before the search.
        if (lastRunFont && lastRunFont->font == font)
            return *lastRunFont;
        for (const auto &f : runFonts)
            if (f->font == font)
                return *(lastRunFont = f.get());
        runFonts.push_back(std::make_unique<RunFont>(font));
        return *(lastRunFont = runFonts.back().get());
    }

    // Writes the font object the first time it is asked for and returns the same number
    // afterwards. This may happen in the middle of a page, because the page's content is still in
    // memory and no stream is open. The standard fonts are named without embedding a font file.
    int font(int index)
    {
        int &number = fontObjects[size_t(index)];
        if (number == 0) {
            number = reserve();
            object(number, QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + FontNames[size_t(index)]
                               + " /Encoding /WinAnsiEncoding >>");
        }
        return number;
    }

    // Looks a picture up twice: by cache key, which costs nothing for copies of one QImage, then
    // by pixels, which finds the same picture loaded or drawn again. Only a picture missed by both
    // is encoded and written.
    int picture(const QImage &image)
    {
        if (const auto it = picturesByKey.constFind(image.cacheKey()); it != picturesByKey.constEnd())
            return *it;
        // One of two 32-bit formats, so that pictures can be hashed and compared whatever their
        // source format, and rows can be read as QRgb.
        const QImage rgb = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const size_t hash = qHashBits(rgb.constBits(), size_t(rgb.sizeInBytes()), size_t(rgb.width()));
        // Different pictures can share a hash, so the hash only picks candidates and the pixel
        // comparison decides.
        for (auto it = picturesByContent.constFind(hash); it != picturesByContent.constEnd() && it.key() == hash; ++it)
            if (it->first == rgb) {
                // Remembering this key as well spares the conversion and the hash the next time.
                if (picturesByKey.size() < RememberedShared)
                    picturesByKey.insert(image.cacheKey(), it->second);
                return it->second;
            }
        const int w = rgb.width();
        const int h = rgb.height();
        const QByteArray size = " /Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h);
        int number = 0;
        // One bit per pixel suffices for an opaque picture of pure black and white, against 24 in
        // the other branch.
        if (!image.hasAlphaChannel() && kindOf(rgb).blackAndWhite) {
            // Rows are padded to whole bytes: 10 pixels take (10 + 7) / 8 = 2.
            const int rowBytes = (w + 7) / 8;
            QByteArray bits(qsizetype(rowBytes) * h, '\0');
            for (int y = 0; y < h; ++y) {
                const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
                auto *out = reinterpret_cast<unsigned char *>(bits.data()) + qsizetype(y) * rowBytes;
                // In DeviceGray a 1 is white, so black pixels stay at the initial 0. The leftmost
                // pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
                for (int x = 0; x < w; ++x)
                    if (row[x] == 0xFFFFFFFFu)
                        out[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
            number = stream("/Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray /BitsPerComponent 1",
                            bits);
        } else {
            QByteArray colours;
            QByteArray alpha;
            colours.reserve(qsizetype(w) * h * 3);
            bool translucent = false;
            for (int y = 0; y < h; ++y) {
                const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
                for (int x = 0; x < w; ++x) {
                    const QRgb p = rgb.hasAlphaChannel() ? qUnpremultiply(row[x]) : row[x];
                    colours += char(qRed(p));
                    colours += char(qGreen(p));
                    colours += char(qBlue(p));
                    alpha += char(qAlpha(p));
                    translucent = translucent || qAlpha(p) != 255;
                }
            }
            QByteArray mask;
            // The alpha values go into a gray picture of their own, needed only when some pixel is
            // not opaque. It is a complete object before the colour picture that refers to it
            // begins.
            if (translucent)
                mask = " /SMask " + QByteArray::number(
                                        stream("/Type /XObject /Subtype /Image" + size
                                                   + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                               alpha))
                       + " 0 R";
            number = stream("/Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8"
                                + mask,
                            colours);
        }
        if (picturesByKey.size() < RememberedShared)
            picturesByKey.insert(image.cacheKey(), number);
        // The entry shares the converted pixels, so up to 64 pictures stay in memory. The first
        // ones are kept; nothing is dropped to make room.
        if (picturesByContent.size() < RememberedShared)
            picturesByContent.insert(hash, {rgb, number});
        return number;
    }

    // The drawing's content names its pictures, so the same content has the
    // same resources.
    int drawing(const QByteArray &content, const QSizeF &size, const std::vector<int> &pictures)
    {
        if (const auto it = drawingsByContent.constFind(content); it != drawingsByContent.constEnd())
            return *it;
        Ops box;
        box.raw("/Type /XObject /Subtype /Form /Resources <<");
        if (!pictures.empty()) {
            box.raw(" /XObject <<");
            // The resource name is the object number behind an I, as PageContent writes it: "/I12
            // 12 0 R" serves "/I12 Do".
            for (const int number : pictures)
                box.raw(" /I").raw(QByteArray::number(number).constData()).raw(" ")
                    .raw(QByteArray::number(number).constData()).raw(" 0 R");
            box.raw(" >>");
        }
        // In design units, because the form is drawn after the page's matrix is set.
        box.raw(" >> /BBox [0 0 ")
            .n(size.width())
            .n(size.height())
            .raw("]");
        const int number = stream(box.bytes, content);
        if (drawingsByContent.size() < RememberedShared)
            drawingsByContent.insert(content, number);
        return number;
    }
};

namespace {

// Builds one page's content: the drawing (lines and boxes, shared when it
// repeats) apart from the rest (texts, pictures and bars).
class PageContent {
public:
    PageContent(PdfWriter::State &s) : m_s(s) {}

    void add(const DisplayItem &item)
    {
        std::visit([&](const auto &it) { draw(it); }, item);
    }

    QByteArray drawing() const { return m_drawing.bytes; }
    // Closes an open text object, so it belongs after the last add; the stream would otherwise end
    // without its ET.
    QByteArray content()
    {
        endText();
        return m_page.bytes;
    }
    const std::vector<int> &fonts() const { return m_fonts; }
    const std::vector<int> &pictures() const { return m_pictures; }
    const std::vector<int> &drawingPictures() const { return m_drawingPictures; }

private:
    // The graphics state both streams track: what was last set.
    struct Pen {
        // These are the PDF defaults: black, width 1, butt caps and a solid line. An operator is
        // left out when its value matches, so other starting values would lose the first change.
        QColor stroke = Qt::black;
        QColor fill = Qt::black;
        double width = 1;
        int cap = 0;
        QByteArray dash = "[] 0";
    };

    void draw(const TextRun &run)
    {
        // An empty text would also divide by zero when the spacing is computed.
        if (run.text.isEmpty())
            return;
        RunFont &f = m_s.runFont(run.font);
        const int index = f.index;
        const double size = f.size;
        const auto &standard = m_s.standardFont(index);
        QByteArray text;
        text.reserve(run.text.size());
        double drawn = 0;
        for (const QChar c : run.text) {
            const unsigned char code = winAnsi(c.unicode());
            text += char(code);
            drawn += standard[code];
        }
        drawn = drawn * size / 1000.0;
        // The text takes the width the report engine gave it: what the
        // standard font's advances lack or exceed is spread between the
        // characters.
        const double width = f.width(run.text);
        // Character spacing is added after every character, the last included, so the difference
        // is divided by their full number: a text 102 wide whose glyphs add up to 100 over 4
        // characters gets 0.5 each.
        const double spacing = (width - drawn) / double(text.size());
        const double ascent = f.metrics.ascent();
        const double height = f.metrics.ascent() + f.metrics.descent();
        const QRectF &r = run.rect;
        double x = r.left();
        if (run.flags & Qt::AlignRight)
            x = r.right() - width;
        else if (run.flags & Qt::AlignHCenter)
            x = r.left() + (r.width() - width) / 2;
        // PDF places text by its baseline, which lies one ascent below the top of the line.
        double y = r.top() + ascent;
        if (run.flags & Qt::AlignBottom)
            y = r.bottom() - height + ascent;
        else if (run.flags & Qt::AlignVCenter)
            y = r.top() + (r.height() - height) / 2 + ascent;
        // The tolerance keeps rounding in the layout from causing a clip around text that fits.
        const bool clip = width > r.width() + 0.01 || height > r.height() + 0.01;
        // Q restores font, spacing and colour in the viewer, so the tracked values must go back
        // with it. Otherwise the next text would leave out operators it needs.
        const Pen saved = m_pen;
        const int savedFont = m_font;
        const double savedSize = m_size;
        const double savedSpacing = m_spacing;
        if (clip) {
            // q and Q are not allowed between BT and ET, so the open text object ends first.
            endText();
            // W makes the rectangle the clip, and n ends the path without painting it.
            m_page.op("q").n(r.left()).n(r.top()).n(r.width()).n(r.height()).op("re W n");
        }
        // The text object stays open across texts until a clip, a black and white picture or the
        // end of the page closes it.
        if (!m_inText) {
            m_page.op("BT");
            m_inText = true;
        }
        if (index != m_font || size != m_size) {
            m_page.raw("/F").raw(QByteArray::number(index).constData()).raw(" ").n(size).op("Tf");
            m_font = index;
            m_size = size;
            // An unchanged font needs no entry here, having been listed when this page first set
            // it.
            use(m_fonts, m_s.font(index));
        }
        if (run.color != m_pen.fill) {
            appendColor(m_page, run.color, "rg");
            m_pen.fill = run.color;
        }
        // Numbers carry two decimals, so a smaller difference would not show. The rounded value is
        // kept because that is what the viewer has: after 0.123 it holds 0.12, and 0.124 writes
        // nothing.
        if (std::abs(spacing - m_spacing) >= 0.005) {
            m_page.n(spacing).op("Tc");
            m_spacing = std::round(spacing * 100) / 100;
        }
        // The page's matrix turns y downwards, which would mirror the letters; the -1 turns them
        // upright again. Tm is absolute, so a text does not depend on where the last one ended.
        m_page.raw("1 0 0 -1 ").n(x).n(y).raw("Tm (");
        for (const char c : text) {
            // These three delimit or escape a literal string and need a backslash; the other bytes
            // go in as they are.
            if (c == '(' || c == ')' || c == '\\')
                m_page.bytes += '\\';
            m_page.bytes += c;
        }
        m_page.op(") Tj");
        if (clip) {
            endText();
            m_page.op("Q");
            m_pen = saved;
            m_font = savedFont;
            m_size = savedSize;
            m_spacing = savedSpacing;
        }
    }

    // Pictures in black and white (barcodes, QR codes) change from page to
    // page and go with the texts; others (logos) are part of the drawing, in
    // their place among its lines.
    void draw(const ImageItem &item)
    {
        if (item.image.isNull() || item.rect.isEmpty())
            return;
        const QImage rgb = item.image.hasAlphaChannel() ? QImage() : item.image.convertToFormat(QImage::Format_RGB32);
        // Pictures with an alpha channel skip the scan and count as neither kind, which sends them
        // to the drawing.
        const PictureKind kind = rgb.isNull() ? PictureKind{false, false} : kindOf(rgb);
        const bool inDrawing = !kind.blackAndWhite;
        if (!inDrawing)
            endText();
        Ops &ops = inDrawing ? m_drawing : m_page;
        Pen &state = inDrawing ? m_drawingPen : m_pen;
        // The q and Q around the picture undo its changes in the viewer, and this copy undoes them
        // in the tracked state.
        const Pen saved = state;
        ops.op("q");
        if (!item.clip.isEmpty())
            ops.n(item.clip.left()).n(item.clip.top()).n(item.clip.width()).n(item.clip.height()).op("re W n");
        // Identical rows are a linear barcode, which as rectangles stays sharp at any resolution
        // and needs no picture object.
        if (kind.blackAndWhite && kind.sameRows) {
            drawBars(rgb, item.rect);
        } else {
            const int number = m_s.picture(item.image);
            use(inDrawing ? m_drawingPictures : m_pictures, number);
            // A PDF picture fills the unit square with its top at y = 1. With y running downwards,
            // the negative height and the bottom edge as origin set it upright: a 100 by 50
            // picture at (10, 20) gets "100 0 0 -50 10 70", which puts its top at 70 - 50 = 20.
            ops.n(item.rect.width()).raw("0 0 ").n(-item.rect.height()).n(item.rect.left()).n(item.rect.bottom());
            ops.raw("cm /I").raw(QByteArray::number(number).constData()).op(" Do");
        }
        ops.op("Q");
        state = saved;
    }

    // The black runs of the picture's one row, as rectangles of the
    // picture's height, each as wide as its run of pixels stretched to rect.
    void drawBars(const QImage &image, const QRectF &rect)
    {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(0));
        const int w = image.width();
        // Design units per pixel: 95 pixels in a width of 190 give 2, so a run over pixels 3 and 4
        // starts 6 from the left and is 4 wide.
        const double scale = rect.width() / w;
        // m_pen is not told of this black, because the Q after the bars takes it back.
        m_page.op("0 g");
        bool any = false;
        for (int x = 0; x < w;) {
            if (row[x] != 0xFF000000u) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && row[end] == 0xFF000000u)
                ++end;
            m_page.n(rect.left() + x * scale).n(rect.top()).n((end - x) * scale).n(rect.height()).op("re");
            any = true;
            x = end;
        }
        // One fill paints all the rectangles gathered; an all-white row leaves no path to fill.
        if (any)
            m_page.op("f");
    }

    // Sets the drawing's stroke to the pen (only what changed).
    void stroke(const QPen &pen)
    {
        Ops &ops = m_drawing;
        Pen &state = m_drawingPen;
        if (pen.color() != state.stroke) {
            appendColor(ops, pen.color(), "RG");
            state.stroke = pen.color();
        }
        const double width = pen.widthF();
        if (width != state.width) {
            ops.n(width).op("w");
            state.width = width;
        }
        // PDF numbers the caps 0 butt, 1 round and 2 projecting square.
        const int cap = pen.capStyle() == Qt::SquareCap ? 2 : pen.capStyle() == Qt::RoundCap ? 1 : 0;
        if (cap != state.cap) {
            ops.raw(QByteArray::number(cap).constData()).op(" J");
            state.cap = cap;
        }
        QByteArray dash = "[] 0";
        if (pen.style() != Qt::SolidLine) {
            Ops pattern;
            pattern.raw("[");
            // Qt gives dash lengths in pen widths and PDF in units of the page, so they are
            // multiplied: 4 and 2 with a pen of 2 become 8 and 4. A pen of width 0 counts as 1, or
            // its dashes would all be zero.
            const double unit = width > 0 ? width : 1;
            for (const double d : pen.dashPattern())
                pattern.n(d * unit);
            pattern.raw("] 0");
            dash = pattern.bytes;
        }
        // The pattern is compared as written, so a new pen width also renews the dashes of an
        // unchanged style.
        if (dash != state.dash) {
            ops.raw(dash.constData()).op(" d");
            state.dash = dash;
        }
    }

    void draw(const LineItem &item)
    {
        if (item.pen.style() == Qt::NoPen)
            return;
        stroke(item.pen);
        m_drawing.n(item.line.x1()).n(item.line.y1()).raw("m ").n(item.line.x2()).n(item.line.y2()).op("l S");
    }

    void draw(const RectItem &item)
    {
        const bool filled = item.brush.style() != Qt::NoBrush;
        const bool stroked = item.pen.style() != Qt::NoPen;
        if (!filled && !stroked)
            return;
        if (stroked)
            stroke(item.pen);
        // Outlined shapes leave the fill colour alone, and it stays known for the next filled one.
        if (filled && item.brush.color() != m_drawingPen.fill) {
            appendColor(m_drawing, item.brush.color(), "rg");
            m_drawingPen.fill = item.brush.color();
        }
        const QRectF &r = item.rect;
        switch (item.kind) {
        case RectItem::Kind::Rectangle:
            m_drawing.n(r.left()).n(r.top()).n(r.width()).n(r.height()).op("re");
            break;
        case RectItem::Kind::RoundedRectangle:
            // The radii are a quarter of the half sides, so they follow the shape: a box of 200 by
            // 80 gets corners of 25 by 10.
            roundedPath(r, r.width() / 2 * 0.25, r.height() / 2 * 0.25);
            break;
        case RectItem::Kind::Ellipse:
            roundedPath(r, r.width() / 2, r.height() / 2);
            break;
        }
        // B fills and then strokes, so the outline lies over the filling; f and S do one of the
        // two.
        m_drawing.op(filled && stroked ? "B" : filled ? "f" : "S");
    }

    // A rectangle with elliptic corners of radii rx, ry (an ellipse when they
    // are half its sides), in Bézier curves.
    void roundedPath(const QRectF &r, double rx, double ry)
    {
        // The distance of a curve's control points from its ends, as a part of the radius, at
        // which a cubic curve comes very close to a quarter of an ellipse.
        constexpr double k = 0.5522847498;
        const double l = r.left(), t = r.top(), ri = r.right(), b = r.bottom();
        Ops &o = m_drawing;
        // The path starts after the top-left corner and runs through the top, right, bottom and
        // left sides, with a curve after each. For an ellipse the straight parts have length 0.
        // The final h closes it, so the outline has no open ends.
        o.n(l + rx).n(t).op("m");
        o.n(ri - rx).n(t).op("l");
        o.n(ri - rx + k * rx).n(t).n(ri).n(t + ry - k * ry).n(ri).n(t + ry).op("c");
        o.n(ri).n(b - ry).op("l");
        o.n(ri).n(b - ry + k * ry).n(ri - rx + k * rx).n(b).n(ri - rx).n(b).op("c");
        o.n(l + rx).n(b).op("l");
        o.n(l + rx - k * rx).n(b).n(l).n(b - ry + k * ry).n(l).n(b - ry).op("c");
        o.n(l).n(t + ry).op("l");
        o.n(l).n(t + ry - k * ry).n(l + rx - k * rx).n(t).n(l + rx).n(t).op("c h");
    }

    void endText()
    {
        if (m_inText) {
            m_page.op("ET");
            m_inText = false;
        }
    }

    // Keeps the list free of duplicates, as the numbers become names in a resource dictionary,
    // where a name may stand once.
    static void use(std::vector<int> &list, int number)
    {
        if (std::find(list.begin(), list.end(), number) == list.end())
            list.push_back(number);
    }

    PdfWriter::State &m_s;
    Ops m_drawing;
    Ops m_page;
    // What each stream last set. Both start from the default graphics state:
    // the drawing runs first, inside q/Q, so the page's texts and pictures
    // start from the default too.
    Pen m_pen;
    Pen m_drawingPen;
    // No font has index -1, so the page's first text always sets its font; PDF has no default one.
    int m_font = -1;
    double m_size = 0;
    double m_spacing = 0;
    bool m_inText = false;
    std::vector<int> m_fonts;
    std::vector<int> m_pictures;
    std::vector<int> m_drawingPictures;
};

} // namespace

PdfWriter::PdfWriter(QIODevice &device, const QString &title, const QString &creator)
    : d(std::make_unique<State>(device, title, creator))
{
    // The comment line of four bytes above 127 tells programs that move the file to treat it as
    // binary.
    d->put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Writes nothing: without a call to finish, the buffered bytes are lost and the file has no
// cross-reference table.
PdfWriter::~PdfWriter() = default;

int PdfWriter::pageCount() const { return d->pageCount; }

// The title is written by finish, so it can change until then.
void PdfWriter::setTitle(const QString &title) { d->title = title; }

void PdfWriter::addPage(const Page &page)
{
    if (d->finished)
        throw std::logic_error("PdfWriter: page added after finish()");
    const QSizeF points = page.size * PointsPerUnit;
    PageContent content(*d);
    for (const DisplayItem &item : page.items)
        content.add(item);
    // The drawing's state does not reach the page: it runs inside q/Q.
    Ops head;
    // Scales design units by 72 / 96 = 0.75 and turns y downwards from the top edge: y = 0 lands
    // at the page's height in points, and the bottom edge at 0.
    head.n(PointsPerUnit).raw("0 0 ").n(-PointsPerUnit).raw("0 ").n(points.height()).op("cm");
    const QByteArray drawing = content.drawing();
    // 0 stands for no drawing, as reserve never gives that number.
    int form = 0;
    if (!drawing.isEmpty()) {
        // On a page that repeats an earlier drawing, such as a form's frame, this returns the
        // existing object and the page holds only its texts and pictures.
        form = d->drawing(drawing, page.size, content.drawingPictures());
        head.raw("q /X").raw(QByteArray::number(form).constData()).op(" Do Q");
    }
    // The contents go out first, because the page's dictionary refers to them by number.
    const int contents = d->stream(QByteArray(), head.bytes + content.content());

    Ops dict;
    dict.raw("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ").n(points.width()).n(points.height());
    dict.raw("] /Resources <<");
    if (!content.fonts().empty()) {
        dict.raw(" /Font <<");
        // Texts name a font by its index (/F4), while the page's list holds object numbers, so the
        // indexes are walked to pair the two.
        for (int i = 0; i < int(d->fontObjects.size()); ++i)
            if (d->fontObjects[size_t(i)] != 0
                && std::find(content.fonts().begin(), content.fonts().end(), d->fontObjects[size_t(i)])
                       != content.fonts().end())
                dict.raw(" /F").raw(QByteArray::number(i).constData()).raw(" ")
                    .raw(QByteArray::number(d->fontObjects[size_t(i)]).constData()).raw(" 0 R");
        dict.raw(" >>");
    }
    // Pictures inside the drawing are missing here because the form carries its own resources.
    if (form != 0 || !content.pictures().empty()) {
        dict.raw(" /XObject <<");
        if (form != 0)
            dict.raw(" /X").raw(QByteArray::number(form).constData()).raw(" ")
                .raw(QByteArray::number(form).constData()).raw(" 0 R");
        for (const int number : content.pictures())
            dict.raw(" /I").raw(QByteArray::number(number).constData()).raw(" ")
                .raw(QByteArray::number(number).constData()).raw(" 0 R");
        dict.raw(" >>");
    }
    dict.raw(" >> /Contents ").raw(QByteArray::number(contents).constData()).raw(" 0 R >>");
    const int number = d->reserve();
    d->object(number, dict.bytes);
    // The page tree needs the pages in the order they were added, and finish copies this text into
    // it.
    d->kids.append(QByteArray::number(number) + " 0 R ");
    ++d->pageCount;
}

void PdfWriter::finish()
{
    if (d->finished)
        return;
    // A PDF needs at least one page, so an empty document gets a blank A4 sheet. This has to come
    // before finished is set, or addPage would throw.
    if (d->pageCount == 0) {
        Page blank;
        blank.size = QSizeF(mmToUnits(210), mmToUnits(297));
        addPage(blank);
    }
    d->finished = true;
    // Put piece by piece instead of through object, so that a long list of pages is never in
    // memory as a whole.
    d->beginObject(PagesObject);
    d->put("<< /Type /Pages /Count " + QByteArray::number(d->pageCount) + " /Kids [ ");
    d->putAll(d->kids);
    d->put("] >>\nendobj\n");
    d->object(CatalogObject, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray info = "<< /Producer " + pdfTextString(QStringLiteral("Kolva"));
    if (!d->title.isEmpty())
        info += " /Title " + pdfTextString(d->title);
    if (!d->creator.isEmpty())
        info += " /Creator " + pdfTextString(d->creator);
    d->object(InfoObject, info + " >>");

    // Taken before the table is put, as startxref must point at the word "xref".
    const qint64 xref = d->position();
    const int count = d->objects;
    // The count includes entry 0, the head of the list of free objects, which the format requires.
    QByteArray table = "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    char line[32];
    for (int i = 1; i <= InfoObject; ++i) {
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(d->fixedOffsets[size_t(i)]));
        table += line;
    }
    d->put(table);
    // An object reserved and never written has offset 0.
    while (d->nextEntry < count) {
        // When every reserved number was written, the entries are already complete and this is not
        // reached. Otherwise entry fills the gap and moves nextEntry on, which ends the loop.
        const auto ahead = d->writtenAhead.find(d->nextEntry);
        d->entry(ahead == d->writtenAhead.end() ? 0 : ahead->second);
    }
    // These begin at object 4, straight after the fixed entries, so the table runs on without a
    // break.
    d->putAll(d->entries);
    d->put("trailer\n<< /Size " + QByteArray::number(count) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n");
    // Hands over what is left below the 64 KB at which put flushes by itself; the device is not
    // closed here.
    d->flush();
}

void writeCompactPdf(const Document &document, const QString &path)
{
    // The writer lives inside the callback, so a failed write or compression leaves it as an
    // exception.
    rtl::writeOutputFile(path, [&](QIODevice &device) {
        PdfWriter writer(device, document.title, QStringLiteral("KOLVA - Sistemas Corporativos"));
        for (const Page &page : document.pages)
            writer.addPage(page);
        writer.finish();
    });
}

} // namespace kolva::report
