#pragma once

namespace ui {

// The screens give every size in twips; the screen shows 15 twips a pixel.
constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return twips <= 0 ? 0 : (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

} // namespace ui
