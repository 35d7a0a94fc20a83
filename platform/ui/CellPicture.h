#pragma once
// Grid cells drawn from pictures of them kept per look.
//
// A grid draws the same few cells on many rows: check boxes, dates, codes,
// quantities. The style paints a check box with gradients and antialiased
// strokes, and every text's glyphs are blended onto the cell one by one.
// The picture of such a cell (its plain background and what is drawn on it)
// is drawn once, on the background the cell has under it, and its part that
// is not plain background copied onto every cell that looks the same (the
// background is already there): pixel for pixel what drawing it again would
// give.
//
//   if (!drawKeptText(painter, option, style) && !drawCellText(painter, option, style)
//       && !drawCheckCell(painter, option, style))
//       style->drawControl(...);
#include <QStyleOptionViewItem>

class QPainter;
class QStyle;

namespace kolva::ui {

// Draws a cell showing only a check box, on a plain background (no selection,
// colour, focus frame or text), from its kept picture. Returns false, drawing
// nothing, for any other cell or when what lies under the cell is not known
// to be the view's plain base colour.
bool drawCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style);

// Draws a short text cell on a plain background from its kept picture once
// the same text has been seen in a cell of the same look before (a text seen
// once is left to drawCellText: most values of a list are not repeated).
// Returns false, drawing nothing, when it does not draw the cell.
bool drawKeptText(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style);

} // namespace kolva::ui
