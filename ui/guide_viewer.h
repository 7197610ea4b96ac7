#pragma once
// Where Help's "Tolvaner　の使い方" shows the user's guide: an interface, so
// that the window is given its viewer (the program its own guide window,
// tests a recorder) and a test never opens anything.

#include <QString>

namespace tolvaner::ui {

class GuideViewer {
public:
    virtual ~GuideViewer() = default;
    // Shows the guide file at `path` (a Markdown file beside its pictures).
    virtual void ShowGuide(const QString& path) = 0;
};

}  // namespace tolvaner::ui
