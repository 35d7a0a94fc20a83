#pragma once

class QPaintDevice;

namespace kolva::report {

// Report geometry is kept in design units of 1/96 inch (an A4 page is about
// 794 x 1123 units); page sizes and margins are given in millimetres.
inline constexpr double UnitsPerInch = 96.0;

constexpr double mmToUnits(double mm) { return mm * UnitsPerInch / 25.4; }
constexpr double unitsToMm(double units) { return units * 25.4 / UnitsPerInch; }

// Text is measured on an image of 96 dots per inch, so one pixel of the
// metrics is one design unit whatever the screen.
const QPaintDevice *measureDevice();

} // namespace kolva::report
