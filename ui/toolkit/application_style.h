#pragma once
// The application's style, set before the window is made. Qt's QMenuBar
// gives its overflow button (shown only when the menus do not fit in the bar)
// the style's extension icon as the bar is made, and reading that icon's PNG
// files makes QImageReader load every image format plugin (gif, ico, jpeg and
// libjpeg): about a millisecond of the window's start, for a button that
// never shows. Over Qt's Fusion style the bar is given a stand-in instead,
// which asks the style for the same icon the first time anything wants its
// sizes or its pixels, so that the button draws what it always drew. Other
// styles (windowsvista, a desktop's own) are set as they are: a style may
// tell its widgets by their style() being itself, which a proxy is not.

#include <QStyle>

namespace tolvaner::ui::toolkit {

// Makes `style` the application's style; QApplication takes it (a null style
// changes nothing). Call it before the first widget is made.
void SetApplicationStyle(QStyle* style);

}  // namespace tolvaner::ui::toolkit
