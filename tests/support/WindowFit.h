#pragma once
// Whether a window fits an office screen as a person sees it: the window
// (with room for its title bar) lies within the screen, no scroll bar shows
// that a larger window within the screen would not need, and no edit, label,
// button, grid header or grid cell of a row shown cuts the text it shows.
//
//   const QStringList faults = kolva::test::windowFitFaults(*form, screen->availableGeometry());
//   EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
#include <QRect>
#include <QStringList>

class QWidget;

namespace kolva::test {

// Height kept for a window manager's title bar above a window's client area.
constexpr int kTitleBarHeight = 30;

// The faults of a shown top-level window on a screen's available area; each
// names the control (object name, class) and what does not fit.
QStringList windowFitFaults(const QWidget &window, const QRect &screen);

} // namespace kolva::test
