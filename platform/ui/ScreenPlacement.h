#pragma once

class QLineEdit;
class QWidget;

namespace kolva::ui {

// Height kept for the window manager's title bar while a window's frame is
// not known yet (before it is first mapped).
constexpr int kAssumedTitleBarHeight = 32;

// Places a top-level window on its screen as an office monitor needs it: the
// window takes the size its contents ask for as far as the screen's free
// area, less its frame, has room (a larger one is made to fit it, down to its
// minimum size), then the window with its frame is centred,
// so that its title bar is never above the screen. A maximised or
// full-screen window is left to the window manager.
void placeOnScreen(QWidget &window);

// Keeps an edit wide enough for the whole text it is given, and never
// narrower than `minimumWidth`: as its text changes the edit (and so its
// window) grows, as far as the screen has room, and a shown window is placed
// on the screen again.
void widenForText(QLineEdit &edit, int minimumWidth);

} // namespace kolva::ui
