#pragma once
// A check-box cell drawn from a picture of it kept per look.
//
// A grid of ticks draws the same few check boxes on every row: the style
// paints each with gradients and antialiased strokes. The picture of a cell
// (its plain background, the box, the mark) is drawn once by the style for
// each size, state and palette, on the background the cell has under it,
// and copied onto every cell that looks the same.
//
//   if (!drawCheckCell(painter, option, style)) style->drawControl(...);
#include <QStyleOptionViewItem>

class QPainter;
class QStyle;

namespace kolva::ui {

// Draws a cell showing only a check box, on a plain background (no selection,
// colour, focus frame or text), from its kept picture. Returns false, drawing
// nothing, for any other cell or when what lies under the cell is not known
// to be the view's plain base colour.
bool drawCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QStyle *style);

} // namespace kolva::ui
