#pragma once
// The column titles of a data grid with an optional row of bands above them:
// a band is a caption over a group of adjacent columns ("Estufado" over
// "Und", "Peso Liq." and "Peso Bruto"). As in the library grid, a band has a
// width of its own and its visible columns are drawn to fill it, each in
// proportion to its own width: hiding a column widens the others of its band
// until the band is fitted to its columns again (fitBandsToColumns), which
// draws every column at its own width. Without bands it is a plain header.
#include <QHeaderView>
#include <QString>
#include <vector>

namespace kolva::ui {

class GridBandHeader : public QHeaderView {
public:
    explicit GridBandHeader(QWidget *parent);

    struct BandColumns {
        QString caption;        // empty: a band without caption
        std::vector<int> columns; // logical indices of adjacent columns
    };
    // Lays the bands over their columns; each column's own width is the
    // width it has now, and each band is as wide as its visible columns.
    void setBands(const std::vector<BandColumns> &bands);
    int bandCount() const { return int(m_bands.size()); }
    QString bandCaption(int band) const;
    int bandWidth(int band) const;
    // The band of a logical column (-1 outside every band).
    int bandOfColumn(int column) const;
    // Gives the band a width; its visible columns are drawn to fill it.
    void setBandWidth(int band, int width);
    // Draws the band's visible columns over its width again (after a column
    // of it was hidden or shown).
    void fillBand(int band);
    // Each band becomes as wide as its visible columns' own widths, and
    // every column is drawn at its own width.
    void fitBandsToColumns();
    // Where the band's caption is drawn, in the header's viewport (empty
    // while none of its columns is visible).
    QRect bandRect(int band) const;
    // Height of the band row (0 without bands).
    int bandRowHeight() const;

    QSize sizeHint() const override;

protected:
    // The titles show neither the current cell nor the selection unless
    // they highlight the selected columns: moving about the cells draws
    // them again only then.
    void currentChanged(const QModelIndex &current, const QModelIndex &old) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    struct Band {
        QString caption;
        std::vector<int> columns;
        int width = 0;
    };
    // Sum of the own widths of the band's visible columns.
    int ownWidth(const Band &band) const;
    std::vector<Band> m_bands;
    std::vector<int> m_own; // each column's own width, by logical index
    bool m_laying = false;
};

} // namespace kolva::ui
