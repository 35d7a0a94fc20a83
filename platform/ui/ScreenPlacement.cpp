#include "platform/ui/ScreenPlacement.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kolva::ui {

namespace {

// The window manager's frame around the client area, or a title bar's room
// while the window has not been mapped.
QMargins frameOf(const QWidget &window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
               frame.bottom() - client.bottom());
    if (m.top() < kAssumedTitleBarHeight / 2)
        m.setTop(kAssumedTitleBarHeight);
    return m;
}

} // namespace

void placeOnScreen(QWidget &window)
{
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    // As large as what it holds asks, as far as the screen has room.
    const QSize wanted = window.size().expandedTo(window.sizeHint()).boundedTo(room);
    if (wanted != window.size())
        window.resize(wanted);
    // Centred with its frame; the client's corner is what is placed.
    const int x = area.left() + std::max(0, (room.width() - window.width()) / 2) + frame.left();
    const int y = area.top() + std::max(0, (room.height() - window.height()) / 2) + frame.top();
    window.setGeometry(QRect(QPoint(x, y), window.size()));
}

} // namespace kolva::ui
