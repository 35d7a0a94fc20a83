/*
 * Pins down the exact results of the text and date helpers, mostly with tables of input and
 * expected output that a loop runs through. A failed row prints its input and the loop goes on, so
 * one run shows all the rows that differ. The tests share no state and can run in any order.
 */
#include "core/text/Rotinas.h"
#include "core/text/TParametrizacaoPeriferico.h"

#include <gtest/gtest.h>

using namespace kolva::core;

namespace {

// Decodes the literals as UTF-8 so that widths count characters: "São" is 3 characters but 4
// bytes.
QString u8(const char *s) { return QString::fromUtf8(s); }

TEST(RemoveEspacos, OnlyBlanksAreRemoved)
{
    // QString::trimmed() would fail the last two rows, since it also takes tabs and no-break
    // spaces.
    const struct { const char *in; const char *left; const char *right; const char *both; } cases[] = {
        {"   ab", "ab", "   ab", "ab"},
        {"ab   ", "ab   ", "ab", "ab"},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\tab\t", "\tab\t", "\tab\t", "\tab\t"},        // a tab is no blank
        {" \xC2\xA0x ", "\xC2\xA0x ", " \xC2\xA0x", "\xC2\xA0x"}, // nor a no-break space
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RemoveEspacosEsquerda(u8(c.in)), u8(c.left)) << '"' << c.in << '"';
        EXPECT_EQ(RemoveEspacosDireita(u8(c.in)), u8(c.right)) << '"' << c.in << '"';
        EXPECT_EQ(RemoveEspacos(u8(c.in)), u8(c.both)) << '"' << c.in << '"';
    }
}

TEST(AlinhaDireita, PadsByTheUntrimmedLength)
{
    // The padding is the width less the untrimmed length, put before the trimmed text. For " 12 "
    // in 5 that is 5 - 4 = 1 blank before "12", so the result has 3 characters, fewer than the
    // width.
    const struct { const char *in; int width; const char *out; } cases[] = {
        {"12", 5, "   12"},
        {"12 ", 5, "  12"},           // the own blank counts, then goes
        {" 12 ", 5, " 12"},
        {"12345", 5, "12345"},
        {"1234567", 5, "1234567"},    // longer: not cut
        {" 1234567 ", 5, "1234567"},  // longer: trimmed only
        {"", 3, "   "},
        {"12", 0, "12"},
        {"12", -4, "12"},
        {"São", 5, "  São"},          // characters, not bytes
    };
    for (const auto &c : cases)
        EXPECT_EQ(AlinhaDireita(u8(c.in), c.width), u8(c.out)) << '"' << c.in << "\" " << c.width;
}

TEST(Repete, CountsOfZeroOrLessGiveEmptyText)
{
    EXPECT_EQ(RepeteCaractere(u'*', 4), "****");
    EXPECT_EQ(RepeteCaractere(u'*', 1), "*");
    EXPECT_EQ(RepeteCaractere(u'*', 0), "");
    EXPECT_EQ(RepeteCaractere(u'*', -3), "");
    EXPECT_EQ(RepeteCaractere(QChar(0x00E7), 2), u8("çç"));
    EXPECT_EQ(RepeteTexto("ab", 3), "ababab");
    EXPECT_EQ(RepeteTexto("ab", 0), "");
    EXPECT_EQ(RepeteTexto("ab", -1), "");
    EXPECT_EQ(RepeteTexto("", 5), "");
}

TEST(NomeMes, TwelveNamesAndEmptyOutside)
{
    const char *names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                           "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(NomeMes(m), u8(names[m - 1])) << m;
    // A null and an empty QString compare equal, so either passes.
    for (int m : {0, 13, -1, 255, 256}) EXPECT_EQ(NomeMes(m), QString()) << m;
}

TEST(DecodificaDataHora, SplitsDateAndTime)
{
    const TDataHoraDecodificada d =
        DecodificaDataHora(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(d, (TDataHoraDecodificada{2024, 3, 5, 7, 8, 9, 45}));
    EXPECT_EQ(DecodificaDataHora(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))),
              (TDataHoraDecodificada{1999, 12, 31, 23, 59, 59, 999}));
    // An invalid date-time gives 30 December 1899 at midnight, not zeros.
    EXPECT_EQ(DecodificaDataHora(QDateTime()), (TDataHoraDecodificada{1899, 12, 30, 0, 0, 0, 0}));
}

TEST(NomePlataformaWindows, IsEmptyOnThisSystem)
{
    EXPECT_TRUE(NomePlataformaWindows().isEmpty());
}

TEST(JustificaTexto, WidensGapsLeftToRightThenTheLast)
{
    // Each blank gets one more from left to right while characters are missing, and the last blank
    // takes what remains. "a b c d" in 12 lacks 5: three go one to each gap and two more to the
    // last, giving gaps of 2, 2 and 4. Text without a blank stays short, and longer text is cut.
    const struct { const char *in; int width; const char *out; } cases[] = {
        {"ab cd", 8, "ab    cd"},
        {"a b c d", 12, "a  b  c    d"},
        {"A B C", 9, "A  B    C"},
        {"a b c d", 9, "a  b  c d"},
        {"a b", 4, "a  b"},
        {"abcdef", 4, "abcd"},
        {"abc", 6, "abc"},
        {"abcd", 4, "abcd"},
        {"ab ", 5, "ab   "},
        {" ab", 5, "   ab"},
        {"a  b", 6, "a    b"},     // each of the two blanks gets one more
        {"", 3, ""},
        {"a b", 0, ""},
        {"a b", -1, ""},
        // accented texts: widths count characters
        {"São Paulo", 12, "São    Paulo"},
        {"Março de 2024", 16, "Março  de   2024"},
        {"Açúcar cristal", 10, "Açúcar cri"},
    };
    for (const auto &c : cases) {
        const QString out = JustificaTexto(u8(c.in), c.width);
        EXPECT_EQ(out, u8(c.out)) << '"' << c.in << "\" " << c.width;
    }
}

TEST(JustificaTexto, ResultHasExactlyTheWidthWhenThereIsABlank)
{
    // The text has 11 characters, so width 10 cuts it, 11 leaves it alone and the others widen it.
    for (int width = 10; width <= 40; ++width)
        EXPECT_EQ(JustificaTexto(u8("Ração é boa"), width).size(), width) << width;
}

TEST(RemoveQuebraLinha, JoinsTrimmedLinesWithOneBlank)
{
    // "\r\n" counts as one break, or the first row would get two blanks. The ends of the joined
    // text are trimmed too, so a break at either end leaves nothing behind.
    const struct { const char *in; const char *out; } cases[] = {
        {"linha 1\r\nlinha 2", "linha 1 linha 2"},
        {"a\nb", "a b"},
        {"a\rb", "a b"},
        {"  a  \r\n\tb\t", "a b"},
        {"a\n\nb", "a  b"},           // an empty line adds one blank
        {"a\r\n\r\nb", "a  b"},
        {"a\n", "a"},
        {"\na", "a"},
        {"", ""},
        {"   ", ""},
        {"\r\n\r\n", ""},
        {"sem quebra", "sem quebra"},
        {"Observação:\nCâmara fria", "Observação: Câmara fria"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoveQuebraLinha(u8(c.in)), u8(c.out)) << '"' << c.in << '"';
}

TEST(TParametrizacaoPeriferico, StartsEmptyWithTheEnumerationsInOrder)
{
    // Nothing is assigned before the checks, so the type itself must initialise its flag and
    // enumerations.
    const TParametrizacaoPeriferico p;
    EXPECT_FALSE(p.Parametrizado);
    EXPECT_TRUE(p.Balanca.isEmpty());
    EXPECT_EQ(p.Paridade, ppNenhum);
    EXPECT_EQ(p.ControleFluxo, cfNenhum);
    EXPECT_FALSE(p.id_parametro_balanca.isValid());
    // The numbers are fixed here because an enumerator inserted earlier in the list would shift
    // them.
    EXPECT_EQ(int(ppEspaco), 4);
    EXPECT_EQ(int(cfSoftware), 2);
}

} // namespace
