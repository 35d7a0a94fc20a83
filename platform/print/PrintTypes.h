#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace kolva::print {

// Font flags as the layouts pass them: a 16-bit set of font elements.
// 1..8 are style elements, 16..256 pitch elements.
namespace FontFlag {
inline constexpr uint16_t Bold = 1;
inline constexpr uint16_t Italic = 2;
inline constexpr uint16_t Underline = 4;
inline constexpr uint16_t Expanded = 8;   // double-width characters
inline constexpr uint16_t Pitch10 = 16;
inline constexpr uint16_t Pitch12 = 32;
inline constexpr uint16_t Pitch17 = 64;
inline constexpr uint16_t Pitch20 = 128;
inline constexpr uint16_t Pitch15 = 256;
inline constexpr uint16_t StyleMask = Bold | Italic | Underline | Expanded;
inline constexpr uint16_t PitchMask = Pitch10 | Pitch12 | Pitch17 | Pitch20 | Pitch15;
} // namespace FontFlag

// Character pitch. The numeric values are the ordinal codes the page property
// FonteTamanhoPadrao is set with (the layouts use 1, 3 and 4).
enum class Pitch : int {
    Cpi15 = 0,
    Cpi10 = 1,
    Cpi12 = 2,
    Cpi17 = 3,
    Cpi20 = 4,
};

// The colour value that means "the component's own font colour".
inline constexpr uint32_t NoColour = 0x1FFFFFFF;

// Horizontal geometry is kept in 1/120 inch, the unit in which every pitch
// of a dot-matrix printer has an integral character width
// (17 cpi is really 120/7, 20 cpi is 120/6).
inline constexpr int UnitsPerInch = 120;

// Pitch code -> pitch; nullopt for a code outside 0..4.
std::optional<Pitch> pitchFromCode(int code);
// The pitch element of the flags, or nullopt when the set holds none.
// With several pitch elements the lowest bit wins.
std::optional<Pitch> pitchFromFlags(uint16_t flags);
// The flag element that selects the pitch.
uint16_t pitchFlag(Pitch pitch);
// Width of one character at the pitch, in 1/120 inch.
int charWidthUnits(Pitch pitch);
// Width of one character for an effective flag set (pitch, doubled when expanded).
int charWidthUnits(uint16_t effectiveFlags);

// What the component does with accented letters (its Acentuacao property).
enum class Acentuacao {
    Normal,    // printed as typed
    SemAcento, // accents removed: "CONTRAFILÉ" prints "CONTRAFILE", "Ç" prints "C"
};

// The text with the accents of its letters removed; every other character
// (including "º", "ª" and "°") is left as it is.
QString semAcento(const QString &text);

// The three errors the component reports.
struct PrintError {
    int code = 0;       // 4, 6 or 9
    QString message;    // the exact text shown to the user
};

QString errorReportNotOpenNewPage();  // #04
QString errorReportNotOpenImp();      // #06
QString errorInvalidPosition(int line, int column); // #09

} // namespace kolva::print
