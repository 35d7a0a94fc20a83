#include "platform/print/EscpOutput.h"
#include "platform/print/PageLayout.h"
#include "platform/print/PrintComponent.h"
#include "platform/print/TextOutput.h"
#include <gtest/gtest.h>

using namespace kolva::print;

TEST(CaptureText, OneCellALineWithEscapesColourAndRefusals)
{
    PrintComponent rd;
    rd.setTamanhoQteLinhas(44);
    rd.setTamanhoQteColunas(136);
    rd.setFonteTamanhoPadrao(3);
    rd.openReport();
    rd.ImpF(1, 5, QStringLiteral("Olá \"x\"\\"), 64);
    rd.Imp(2, 1, QStringLiteral("a\tb"), 0x000000FF);
    rd.ImpF(3, 0, QStringLiteral("bad"), 64);
    rd.NovaPagina();
    rd.ImpF(1, 1, QStringLiteral("p2"), 16);
    rd.endReport();

    const QString expected = QStringLiteral(
        "# kolva print capture 1\n"
        "pages=2 lines=44 columns=136 pitch=3 extra=0\n"
        "1 1 5 64 \"Olá \\\"x\\\"\\\\\"\n"
        "1 2 1 64 \"a\\x09b\" colour=0x000000ff\n"
        "1 3 0 64 \"bad\" refused=\"Erro #09 - (POSIÇÃO INVÁLIDA) Linha 3, Coluna 0\"\n"
        "2 1 1 16 \"p2\"\n");
    EXPECT_EQ(captureText(rd.document()), expected);
}

// Every character Unicode files as a control (C0, DEL, C1) is escaped, the
// ones around them are not; numbers keep their sign and colours their eight
// digits.
TEST(CaptureText, EscapesExactlyTheControlCharactersAndKeepsNumbersWhole)
{
    struct Case {
        QString text;
        const char *quoted;
    };
    const Case cases[] = {
        {QString(), "\"\""},
        {QStringLiteral("abc"), "\"abc\""},
        {QString(QChar(0)) + QChar(0x1f) + QChar(0x20), "\"\\x00\\x1f \""},
        {QString(QChar(0x7e)) + QChar(0x7f) + QChar(0x80), "\"~\\x7f\\x80\""},
        {QString(QChar(0x85)) + QChar(0x9f) + QChar(0xa0), "\"\\x85\\x9f\u00a0\""},
        {QStringLiteral("\"\\\"") + QChar(0xad) + QStringLiteral("😀"), "\"\\\"\\\\\\\"\u00ad😀\""},
    };
    for (const Case &c : cases) {
        PrintDocument doc;
        PrintCell cell;
        cell.page = 12;
        cell.line = -3;
        cell.column = 0;
        cell.flags = 65535;
        cell.text = c.text;
        cell.colour = 0;
        doc.cells.append(cell);
        const QString expected = QStringLiteral("# kolva print capture 1\n"
                                                "pages=0 lines=0 columns=0 pitch=1 extra=0\n"
                                                "12 -3 0 65535 %1 colour=0x00000000\n")
                                     .arg(QString::fromUtf8(c.quoted));
        EXPECT_EQ(captureText(doc), expected) << qPrintable(c.text);
    }
}

// Long texts are scanned several characters at a time: a character that
// needs escaping is found at every place of a run, and its neighbours just
// outside the escaped ranges are left alone.
TEST(CaptureText, EscapesFoundAtEveryPlaceOfALongText)
{
    const char16_t escaped[] = {0x00, 0x1f, u'"', u'\\', 0x7f, 0x80, 0x9f};
    const char16_t plain[] = {0x20, 0x21, 0x23, 0x5b, 0x5d, 0x7e, 0xa0, 0xff, 0x8000, 0xd83d, 0xffff};
    // Escaped as the capture's rule says: \" \\ and \xHH for controls.
    auto quoted = [](const QString &text) {
        QString out = QStringLiteral("\"");
        for (QChar c : text) {
            const char16_t ch = c.unicode();
            if (ch < 0x20 || (ch >= 0x7f && ch <= 0x9f))
                out += QStringLiteral("\\x%1").arg(uint(ch), 2, 16, QLatin1Char('0'));
            else if (ch == u'"' || ch == u'\\')
                out += QStringLiteral("\\") + c;
            else
                out += c;
        }
        return out + u'"';
    };
    constexpr int Length = 21;
    for (int place = 0; place < Length; ++place) {
        std::vector<char16_t> singles(std::begin(escaped), std::end(escaped));
        singles.insert(singles.end(), std::begin(plain), std::end(plain));
        for (char16_t ch : singles) {
            QString text(Length, u'a');
            text[place] = QChar(ch);
            // A second escape further on, as in "a\"b\"".
            if (place + 9 < Length)
                text[place + 9] = QChar(u'"');
            PrintDocument doc;
            PrintCell cell;
            cell.page = 1;
            cell.line = 2;
            cell.column = 3;
            cell.flags = 4;
            cell.text = text;
            doc.cells.append(cell);
            const QString expected = QStringLiteral("# kolva print capture 1\n"
                                                    "pages=0 lines=0 columns=0 pitch=1 extra=0\n"
                                                    "1 2 3 4 %1\n")
                                         .arg(quoted(text));
            EXPECT_EQ(captureText(doc), expected) << "place " << place << " character " << uint(ch);
        }
    }
}

TEST(TextGrid, PageLengthOverflowAndControlCharacters)
{
    PrintComponent rd;
    rd.setTamanhoQteLinhas(5);
    rd.setTamanhoQteColunas(40);
    rd.openReport();
    rd.Imp(2, 3, QStringLiteral("a\tb\r\nc"));
    rd.Imp(7, 1, QStringLiteral("below the page"));
    rd.NovaPagina();
    rd.endReport();

    const QStringList pages = renderGrid(rd.document());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], QStringLiteral("\n  abc\n\n\n\n\nbelow the page"));
    EXPECT_EQ(pages[1], QStringLiteral("\n\n\n\n")); // an empty page keeps its 5 lines
    EXPECT_EQ(gridText(rd.document()), pages[0] + QStringLiteral("\n\f") + pages[1]);
}

TEST(PageLayout, MixedPitchOverprintsRemoveEveryCharacterTheyTouch)
{
    PrintDocument doc;
    doc.pageCount = 1;
    doc.pageLines = 10;
    doc.pageColumns = 136;
    doc.defaultPitch = Pitch::Cpi17; // columns 7/120 inch apart
    auto cell = [](int column, const char *text, uint16_t flags) {
        PrintCell c;
        c.page = 1;
        c.line = 1;
        c.column = column;
        c.text = QString::fromUtf8(text);
        c.flags = flags;
        c.gridPitch = Pitch::Cpi17;
        return c;
    };
    struct Case { const char *name; QList<PrintCell> cells; QList<QPair<int, QString>> runs; };
    const Case cases[] = {
        // "AB" at 10 cpi covers [0,12) and [12,24); "X" at column 3 covers [14,21): only B goes.
        {"partial", {cell(1, "AB", 16), cell(3, "X", 64)}, {{0, "A"}, {14, "X"}}},
        // "Y" at column 2 covers [7,14): it touches both A and B.
        {"straddling", {cell(1, "AB", 16), cell(2, "Y", 64)}, {{7, "Y"}}},
        // A blank overprints too; the run is split on both sides.
        {"split", {cell(1, "ABCDE", 64), cell(3, " ", 64)}, {{0, "AB"}, {14, " "}, {21, "DE"}}},
        {"disjoint", {cell(5, "Q", 64), cell(1, "P", 64)}, {{0, "P"}, {28, "Q"}}},
    };
    for (const Case &c : cases) {
        doc.cells = c.cells;
        const auto pages = layoutPages(doc, Geometry::Physical);
        ASSERT_EQ(pages.size(), 1u) << c.name;
        const auto &runs = pages[0].lines.at(1);
        QList<QPair<int, QString>> got;
        for (const TextRun &r : runs)
            got.append({r.x, r.text});
        EXPECT_EQ(got, c.runs) << c.name;
    }
}

TEST(Escp, ExactBytesForASmallReport)
{
    PrintComponent rd;
    rd.setTamanhoQteLinhas(4);
    rd.setTamanhoQteColunas(20);
    rd.setFonteTamanhoPadrao(1); // 10 cpi grid: columns 12/120 inch = 6/60 apart
    rd.openReport();
    rd.Imp(1, 3, QStringLiteral("Olá"));
    rd.ImpF(3, 1, QStringLiteral("B"), FontFlag::Bold);
    rd.NovaPagina();
    rd.ImpF(2, 5, QStringLiteral("x"), 64);
    rd.endReport();

    const QByteArray expected = QByteArray::fromHex(
        "1b40"            // reset
        "1b32"            // 6 lines per inch
        "1b4304"          // page of 4 lines
        "1b28740300010300" "1b7401" // PC850 in table 1, select it
        // page 1
        "1b240c00" "4f6ca0" "0d"    // column 3 = 12/60 inch, "Olá" in IBM850
        "0a0a" "1b240000" "1b45" "42" "0d" // line 3, bold "B"
        "0c"
        // page 2: styles carry over until changed
        "0a" "1b241800" "1b500f" "1b46" "78" "0d" // line 2, column 5 = 24/60, 17 cpi, bold off
        "0c");
    EXPECT_EQ(escpBytes(rd.document()).toHex(' '), expected.toHex(' '));
}

TEST(Escp, UserTextCannotCarryPrinterCommandsAndUnknownCharactersBecomeQuestionMarks)
{
    PrintComponent rd;
    rd.setTamanhoQteLinhas(2);
    rd.setFonteTamanhoPadrao(1);
    rd.openReport();
    rd.Imp(1, 1, QStringLiteral("A\x1b@\x0c" "B\u20ac\u00e7\u00c3\u0007"));
    rd.endReport();

    EscpOptions noTable;
    noTable.printerTableCode = -1;
    const QByteArray bytes = escpBytes(rd.document(), noTable);
    const QByteArray expected = QByteArray::fromHex("1b40" "1b32" "1b4302" "1b240000") + "A@B?" + QByteArray::fromHex("87c7" "0d0c");
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(Escp, UnknownCodePageIsAnError)
{
    PrintDocument doc;
    EscpOptions options;
    options.codePage = "no-such-code-page";
    EXPECT_THROW(escpBytes(doc, options), std::invalid_argument);
}
