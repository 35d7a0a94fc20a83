#pragma once
#include "platform/print/PrintDocument.h"
#include <map>
#include <vector>

namespace kolva::print {

// A stretch of characters of one font on one line. x and charWidth are in
// the geometry's unit: 1/120 inch for the physical outputs, one character
// column for the text grid.
struct TextRun {
    int x = 0;
    int charWidth = 1;
    uint16_t flags = 0;
    uint32_t colour = NoColour;
    QString text;

    int end() const { return x + charWidth * int(text.size()); }
};

struct LaidOutPage {
    int number = 0;                          // 1-based
    std::map<int, std::vector<TextRun>> lines; // line -> runs sorted by x, no overlaps
};

enum class Geometry {
    Physical,   // columns on the default-pitch grid, characters at their own pitch
    Characters, // every character one column wide
};

// The text a cell prints: control characters are dropped, so user text
// cannot carry printer commands or break the grid.
QString printableText(const QString &text);

// Lays the placed cells of a document out page by page. Overprints are
// resolved last-wins: a later cell removes every earlier character it
// overlaps, blanks included. Every page of the report is returned, empty
// ones too.
std::vector<LaidOutPage> layoutPages(const PrintDocument &doc, Geometry geometry);

} // namespace kolva::print
