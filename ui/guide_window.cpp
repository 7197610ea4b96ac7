/*
 * Shows a Markdown guide in one text browser, made at the first request and used again by later
 * ones, so another guide takes the place of the page in the same window, which is then brought to
 * the front.
 */
#include "ui/guide_window.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace tolvaner::ui {

GuideWindow::GuideWindow() = default;
// Defined here, where QTextBrowser is a complete type: the unique_ptr cannot delete it from the
// header's forward declaration.
GuideWindow::~GuideWindow() = default;

void GuideWindow::ShowGuide(const QString& path) {
    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setObjectName(QStringLiteral("guideWindow"));
        browser_->setWindowTitle(QStringLiteral("Tolvaner　の使い方"));
        browser_->setOpenExternalLinks(true);
        browser_->resize(820, 760);
    }
    // The pictures' relative paths resolve against the guide's folder.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}

}  // namespace tolvaner::ui
