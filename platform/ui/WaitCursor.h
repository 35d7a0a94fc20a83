#pragma once
#include <QApplication>
#include <QCursor>

namespace kolva::ui {

// The hourglass while a statement runs; the default cursor comes back however
// the work ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace kolva::ui
