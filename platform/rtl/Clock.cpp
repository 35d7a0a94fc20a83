/*
 * Gives the real time unless a valid fixed one is set, with a mutex guarding that value between
 * threads.
 */
#include "platform/rtl/Clock.h"

#include <mutex>

namespace kolva::rtl {
namespace {
std::mutex g_mutex;
QDateTime g_fixed;
} // namespace

QDateTime Clock::now()
{
    std::lock_guard lock(g_mutex);
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime &fixed)
{
    std::lock_guard lock(g_mutex);
    g_fixed = fixed;
}

} // namespace kolva::rtl
