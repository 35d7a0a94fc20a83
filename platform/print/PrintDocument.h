#pragma once
#include "platform/print/PrintTypes.h"
#include <QString>
#include <QList>
#include <optional>

namespace kolva::print {

// One ImpF/Imp call as the component recorded it.
struct PrintCell {
    int page = 0;            // 1-based; 0 when no report was open
    int line = 0;
    int column = 0;
    QString text;            // as passed (accents removed when the component says so)
    uint16_t flags = 0;      // effective flags: the default pitch added when none was given
    uint32_t colour = NoColour;
    Pitch gridPitch = Pitch::Cpi10; // default pitch at the call: sets the column grid
    std::optional<PrintError> error; // set when the cell was refused

    bool placed() const { return !error.has_value(); }
};

// What a report holds: every call in order plus the page settings at its end.
struct PrintDocument {
    int pageCount = 0;
    int pageLines = 0;       // TamanhoQteLinhas
    int pageColumns = 0;     // TamanhoQteColunas
    Pitch defaultPitch = Pitch::Cpi10;
    int extraSetting = 0;
    QList<PrintCell> cells;  // call order, refused cells included
};

} // namespace kolva::print
