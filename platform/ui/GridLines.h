#pragma once
// A table view's grid lines drawn as the view draws them, each as a filled
// one-pixel rectangle: the view strokes them pixel by pixel, which costs a
// full page of cells as much as drawing their texts.
//
//   view->setGridStyle(Qt::NoPen);                       // the view leaves them out
//   drawGridLines(*view, painter, event->region(), color); // after its paintEvent
#include <QColor>

class QPainter;
class QRegion;
class QTableView;

namespace kolva::ui {

// Draws the lines under each visible row and beside each visible column
// within the painted region, as a table view without spanning cells draws
// its solid grid lines.
void drawGridLines(const QTableView &view, QPainter &painter, const QRegion &region, const QColor &color);

} // namespace kolva::ui
