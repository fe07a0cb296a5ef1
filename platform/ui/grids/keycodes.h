#pragma once

class QKeyEvent;

namespace ui {

// Key codes as the screens test them: 13 Enter, 27 Esc, 112 F1, 114 F3, the
// letters 65 to 90, the digits 48 to 57, the arrows 37 to 40, and so on. A key
// without such a code gives 0.
int keyCode(const QKeyEvent *event);
// The character code of a typed key (13 Enter, 8 Backspace, 27 Esc), 0 when
// the key types nothing.
int keyAscii(const QKeyEvent *event);
// Shift 1, Ctrl 2, Alt 4, added together.
int shiftState(const QKeyEvent *event);

namespace keys {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
} // namespace keys

} // namespace ui
