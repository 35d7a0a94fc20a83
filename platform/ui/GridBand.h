#pragma once
#include <QString>
#include <QStringList>

namespace kolva::ui {

// A caption over a group of adjacent columns, named by their fields (the
// band row of the level grid and of the data grid).
struct GridBand {
    QString caption;
    QStringList fields;
};

} // namespace kolva::ui
