#pragma once
// The program's own guide viewer: a window of its own that draws the
// guide's Markdown with its pictures (docs/images beside it), so that Help
// needs neither a browser nor the web. Links between the guides follow in
// the window; links to the web open in the system's browser.

#include <QString>
#include <memory>

#include "ui/guide_viewer.h"

class QTextBrowser;

namespace tolvaner::ui {

class GuideWindow : public GuideViewer {
public:
    GuideWindow();
    ~GuideWindow() override;
    void ShowGuide(const QString& path) override;
    // The window, once a guide was shown; nullptr before.
    QTextBrowser* Widget() const { return browser_.get(); }

private:
    std::unique_ptr<QTextBrowser> browser_;
};

}  // namespace tolvaner::ui
