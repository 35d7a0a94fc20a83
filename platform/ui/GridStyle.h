#pragma once
// The data grid's style: the application's own, less a drawing a table view
// asks of it for every cell and that draws nothing on a plain cell.
//
// Before each cell a table view has the style paint the cell's row panel.
// The plain styles fill it only for a selected or alternate row, but first
// work out the colours of their frames, for every cell of every page: as
// much as a tenth of a grid's drawing. The grid's style leaves that panel
// out where nothing would be painted and hands everything else to the
// application's style, pixel for pixel as it draws.
//
//   if (QStyle *style = GridStyle::forApplication()) grid->setStyle(style);
#include <QProxyStyle>

namespace kolva::ui {

class GridStyle : public QProxyStyle {
public:
    // The grid style over the application's style, shared by every grid;
    // null when the application's style is not one of the plain ones.
    static GridStyle *forApplication();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    explicit GridStyle(QStyle *base);
};

// Whether a style draws as one of the plain styles (Fusion, Windows), whose
// drawing of cells, check boxes and scroll bars the grid's own drawing
// reproduces; a grid style is the style it stands for.
bool plainStyle(const QStyle *style);

} // namespace kolva::ui
