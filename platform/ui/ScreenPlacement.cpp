#include "platform/ui/ScreenPlacement.h"

#include <QLayout>
#include <QLineEdit>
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

void widenForText(QLineEdit &edit, int minimumWidth)
{
    auto ajusta = [&edit, minimumWidth](const QString &text) {
        // Frame and margins: what the edit's own width hint holds beside its text.
        const int margins = edit.sizeHint().width() - edit.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
        int width = std::max(minimumWidth, edit.fontMetrics().horizontalAdvance(text) + margins);
        QWidget *window = edit.window();
        if (QScreen *screen = edit.screen(); screen && window != &edit) {
            const QMargins frame = frameOf(*window);
            // What the window holds beside the edit, known once it is laid out.
            const int besides = window->isVisible() ? window->width() - edit.width() : 0;
            width = std::min(width, screen->availableGeometry().width() - frame.left() - frame.right() - besides);
        }
        edit.setMinimumWidth(std::max(width, minimumWidth));
        if (window == &edit || !window->isVisible())
            return;
        // A scroll area between the edit and its window asks its new size
        // only when told to.
        for (QWidget *w = edit.parentWidget(); w && w != window; w = w->parentWidget())
            w->updateGeometry();
        if (QLayout *l = window->layout())
            l->activate();
        placeOnScreen(*window);
    };
    ajusta(edit.text());
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, ajusta);
}

} // namespace kolva::ui
