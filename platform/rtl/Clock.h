#pragma once
#include <QDateTime>
#include <functional>

namespace kolva::rtl {

// The workstation clock. Tests set a fixed "now"; everything else reads it here
// instead of calling QDateTime::currentDateTime directly.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Fixes "now" for tests; an invalid value returns to the real clock.
    static void setNow(const QDateTime &fixed);
    static void reset() { setNow(QDateTime()); }
};

} // namespace kolva::rtl
