/*
 * Checks input masks written as up to three fields separated by semicolons: the picture, whether
 * literals are saved (0 or 1), and the character shown for a blank. displayText() turns a stored
 * value into the shown text and storedValue() goes the other way; two tables cover them and a last
 * test joins both. Validation then reports the first position that is missing or of the wrong
 * kind.
 */
#include "platform/rtl/EditMask.h"

#include <gtest/gtest.h>

using kolva::rtl::EditMask;
using kolva::rtl::EditMaskError;

namespace {

// One row serves both tables, with the roles swapped: for display, stored is the input and shown
// the expected text.
struct MaskCase {
    const char *mask;
    const char *stored;
    const char *shown;
};

class DisplayTextTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DisplayTextTable, ShowsTheStoredValue)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(EditMask(QString::fromUtf8(c.mask)).displayText(QString::fromUtf8(c.stored)),
              QString::fromUtf8(c.shown))
        << "mask \"" << c.mask << "\" stored \"" << c.stored << "\"";
}

// Values normally fill from the left, but '!' fills from the right: 11 digits in the 14 positions
// of the third '!' row leave the first three blank, giving "  . 12.345/6789-01". A backslash makes
// the next character a literal, so \0\9 prints 09 and an escaped semicolon does not end the field.
// An underscore in the picture shows as a space, <> switches case conversion off, and characters
// beyond the last position are dropped.
INSTANTIATE_TEST_SUITE_P(Masks, DisplayTextTable, ::testing::Values(
    MaskCase{"99.999.999/9999-99;0;_", "12345678000199", "12.345.678/0001-99"},
    MaskCase{"99.999.999/9999-99;0;_", "12345", "12.345.___/____-__"},
    MaskCase{"99.999.999/9999-99;0;_", "", "__.___.___/____-__"},
    MaskCase{"00000-000;0; ", "01310100", "01310-100"},
    MaskCase{"00000-000;1;_", "01310-100", "01310-100"},
    MaskCase{"00000-000;1;_", "01310100", "01310-100"},   // literals missing from the stored text
    MaskCase{"00000-000", "", "_____-___"},                // no fields: literals saved, '_' blank
    MaskCase{"(00) 0000-0000", "(11) 1234-5678", "(11) 1234-5678"},
    MaskCase{"!000\\.000\\.000\\-00;0; ", "12345678901", "123.456.789-01"},
    MaskCase{"!00\\.000\\.000\\/0000\\-00;0; ", "12345678000199", "12.345.678/0001-99"},
    MaskCase{"!00\\.000\\.000\\/0000\\-00;0; ", "12345678901", "  . 12.345/6789-01"},
    MaskCase{"!99/99/0000;1;_", "05/03/2024", "05/03/2024"},
    MaskCase{">LL<ll;0;_", "abCD", "ABcd"},
    MaskCase{">L<>l;0;_", "ab", "Ab"},
    MaskCase{"\\0\\900;0;_", "12", "0912"},
    MaskCase{"00_00;0;*", "1234", "12 34"},
    MaskCase{"00_00;0;*", "12", "12 **"},
    MaskCase{"0\\;0;0;_", "12", "1;2"},
    MaskCase{"99:99;0;_", "1230", "12:30"},
    MaskCase{"000;0;_", "12345", "123"},
    MaskCase{"", "anything", "anything"}));

class StoredValueTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(StoredValueTable, StoresTheTypedText)
{
    const MaskCase &c = GetParam();
    // Here `shown` is what was typed and `stored` the value expected.
    EXPECT_EQ(EditMask(QString::fromUtf8(c.mask)).storedValue(QString::fromUtf8(c.shown)),
              QString::fromUtf8(c.stored))
        << "mask \"" << c.mask << "\" typed \"" << c.shown << "\"";
}

// With literals saved, a partly filled value keeps its shape, with spaces for the blanks ("013  -
// "), but a wholly blank one is stored as empty text. Without them, blanks at the open end go: "12
// " gives "12", and under '!' it is the leading blank of "_12" that goes. Literals may be typed or
// left out; both forms store the same value.
INSTANTIATE_TEST_SUITE_P(Masks, StoredValueTable, ::testing::Values(
    MaskCase{"99.999.999/9999-99;0;_", "12345678000199", "12.345.678/0001-99"},
    MaskCase{"99.999.999/9999-99;0;_", "12345678000199", "12345678000199"},
    MaskCase{"99.999.999/9999-99;0;_", "12345", "12.345.___/____-__"},
    MaskCase{"99.999.999/9999-99;0;_", "", "__.___.___/____-__"},
    MaskCase{"99.999.999/9999-99;0;_", "", ""},
    MaskCase{"00000-000;1;_", "01310-100", "01310100"},
    MaskCase{"00000-000;1;_", "01310-100", "01310-100"},
    MaskCase{"00000-000;1;_", "013  -   ", "013__-___"},
    MaskCase{"00000-000;1;_", "", "_____-___"},
    MaskCase{"!999;0;_", "12", "_12"},
    MaskCase{"99999;0; ", "12", "12   "},
    MaskCase{"9 9 9;0;_", "1 3", "1 _ 3"},                  // an empty position inside stays a blank
    MaskCase{">LL<ll;0;_", "ABcd", "abCD"},
    MaskCase{"\\0\\900;0;_", "12", "0912"},
    MaskCase{"00000;0;_", "12345", "1234567"},               // extra characters are dropped
    MaskCase{"", "as typed ", "as typed "}));

TEST(EditMask, FieldsOfTheMask)
{
    const EditMask cnpj("99.999.999/9999-99;0;_");
    EXPECT_FALSE(cnpj.savesLiterals());
    EXPECT_EQ(cnpj.blankChar(), u'_');
    // Counts literals too: 14 digits and 4 separators.
    EXPECT_EQ(cnpj.length(), 18);

    const EditMask cep("00000-000;1; ");
    EXPECT_TRUE(cep.savesLiterals());
    EXPECT_EQ(cep.blankChar(), u' ');

    // Without the optional fields, literals are saved and the blank is '_'.
    const EditMask plain("000");
    EXPECT_TRUE(plain.savesLiterals());
    EXPECT_EQ(plain.blankChar(), u'_');
    EXPECT_TRUE(EditMask().isEmpty());
    EXPECT_TRUE(EditMask("").isEmpty());
}

TEST(EditMask, RequiredPositionsAndCharacterKinds)
{
    // Positions count from 0 over the shown text, literals included: in "12.A45.678/0001-99" the A
    // is at 3. The kinds 0, L, A and C require a character; 9, l, a and c accept a blank, though
    // not a character of the wrong kind, so "1x" fails at 1 under a mask of nines. '#' takes
    // digits and signs. -1 means that nothing is wrong.
    const struct { const char *mask; const char *typed; int firstInvalid; } cases[] = {
        {"00.000.000/0000-00;0;_", "12.345.678/0001-99", -1},
        {"00.000.000/0000-00;0;_", "12345678000199", -1},
        {"00.000.000/0000-00;0;_", "12.345.678/0001-9_", 17},
        {"00.000.000/0000-00;0;_", "", 0},
        {"00.000.000/0000-00;0;_", "12.A45.678/0001-99", 3},
        {"99.999.999/9999-99;0;_", "", -1},                  // all optional
        {"99.999.999/9999-99;0;_", "1x", 1},                 // optional, but not a digit
        {"LLL;0;_", "Ção", -1},                              // letters with accents
        {"LLL;0;_", "ab1", 2},
        {"llL;0;_", "__a", -1},
        {"AAA;0;_", "a-b", 1},
        {"aa;0;_", "1b", -1},
        {"###;0;_", "+1-", -1},
        {"###;0;_", "1a", 1},
        {"CCc;0;_", "-/", -1},
        {"CCc;0;_", "-", 1},
        {"", "whatever", -1},
    };
    for (const auto &c : cases) {
        const EditMask mask(QString::fromUtf8(c.mask));
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(mask.firstInvalidPosition(typed), c.firstInvalid) << c.mask << " / " << c.typed;
        // isValid() must agree with firstInvalidPosition() in each row.
        EXPECT_EQ(mask.isValid(typed), c.firstInvalid < 0) << c.mask << " / " << c.typed;
    }
}

TEST(EditMask, ValidateRaisesWithThePosition)
{
    const EditMask mask("00000-000;0;_");
    EXPECT_NO_THROW(mask.validate("01310-100"));
    try {
        // The blank stands on a required digit at index 4, just before the dash.
        mask.validate("0131_-100");
        FAIL() << "no exception";
    } catch (const EditMaskError &e) {
        EXPECT_EQ(e.position(), 4);
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
    }
}

TEST(EditMask, StoredValueShowsBackAsTyped)
{
    // Masks and typed texts pair up by index, so a new pair also needs a higher loop limit.
    const char *masks[] = {"99.999.999/9999-99;0;_", "00000-000;1;_", ">LL-00;0;_"};
    const char *typed[] = {"12.345.678/0001-99", "01310-100", "AB-12"};
    for (int i = 0; i < 3; ++i) {
        const EditMask mask(QString::fromUtf8(masks[i]));
        // The stored forms differ, 01310-100 with its dash but AB12 without, yet each must show as
        // it was typed.
        EXPECT_EQ(mask.displayText(mask.storedValue(QString::fromUtf8(typed[i]))),
                  QString::fromUtf8(typed[i]));
    }
}

} // namespace
