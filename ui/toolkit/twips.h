#pragma once
// Places and sizes of controls in twips, as the window's layout gives them:
// 1440 twips make an inch, 15 twips one pixel at 96 dots per inch.

#include <QRect>
#include <QWidget>

namespace tolvaner::ui::toolkit {

inline constexpr int kTwipsPerPixel = 15;

// Left, top, width, height, from the top-left corner of the parent.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// To the nearest pixel (the layout has places such as 564 twips, 37.6 px).
constexpr int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

inline QRect ToPixels(TwipsRect r) {
    return {TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
            TwipsToPixels(r.height)};
}

inline void Place(QWidget* widget, TwipsRect r) { widget->setGeometry(ToPixels(r)); }

}  // namespace tolvaner::ui::toolkit
