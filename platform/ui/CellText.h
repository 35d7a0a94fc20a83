#pragma once
// The text of a grid cell drawn without laying it out anew.
//
// The style draws a cell's text by shaping it two or three times (its size,
// its elision, then the drawing). A grid shows mostly short Latin texts:
// numbers, dates, names. For those, the shape of a text is the shapes of its
// characters placed one after another at the distances the font puts between
// each pair of neighbours (kerning included). Both are shaped once per font,
// on first use, through the same text layout the style uses, and kept; a
// cell's glyphs are then placed from them and drawn, pixel for pixel as the
// style draws them.
//
//   if (!drawCellText(painter, option, style)) style->drawControl(...); // the style draws it all
#include <QStyleOptionViewItem>

class QPainter;
class QStyle;

namespace kolva::ui {

// Draws a view item cell: its background by the style and its text from the
// kept shapes. Returns false, drawing nothing, when the
// cell needs the style's own text layout: a text with characters outside the
// Latin range, line breaks, tabs, leading or trailing spaces, one too wide
// for its cell (elided or wrapped), an icon, a check box beside text, the
// cell with the focus frame (drawn over the text), a cell being edited, a selection shown on the text only (lists and trees),
// right-to-left, a font with decorations, spacing or capitals, a style other
// than the plain ones, a scaled or rotated painter.
bool drawCellText(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style);

} // namespace kolva::ui
