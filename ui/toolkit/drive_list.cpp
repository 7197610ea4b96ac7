/*
 * Shows the drive table in a combo box, one row per entry in table order, so a row number is also
 * an index into the table's entries, and IndexOfLetter turns a letter into either. A choice in the
 * box reaches Change through the connected signal. SetDrive checks the root first, moves the box
 * with signals blocked and then calls Change itself, once.
 */
#include "ui/toolkit/drive_list.h"

#include <QSignalBlocker>
#include <string>

#include "platform/windows_path.h"
#include "ui/toolkit/control_setup.h"

namespace tolvaner::ui::toolkit {
namespace {

// Takes an upper-case letter: 'D' is 68 - 65 + 97 = 100, so the text is "d:".
QString DriveText(char upperLetter) {
    const char text[] = {static_cast<char>(upperLetter - 'A' + 'a'), ':', '\0'};
    return QString::fromLatin1(text);
}

}  // namespace

DriveList::DriveList(QWidget* parent, const QString& name, TwipsRect place,
                     platform::FileSystem& fs)
    : widget_(new QComboBox(parent)), fs_(fs) {
    SetUpControl(widget_.get(), name, "DriveListBox", place);
    for (const platform::DriveEntry& drive : fs_.Drives().Entries()) {
        widget_->addItem(DriveText(drive.letter));
    }
    // Chosen before the signal is connected, so creation raises nothing.
    widget_->setCurrentIndex(IndexOfLetter(fs_.CurrentDrive()));
    QObject::connect(widget_.get(), &QComboBox::currentIndexChanged, widget_.Receiver(), [this] {
        if (Change) Change();
    });
}

QString DriveList::Drive() const { return widget_->currentText(); }

platform::FsStatus DriveList::SetDrive(const QString& text) {
    const char letter = text.isEmpty() ? '\0' : platform::DriveLetterOf(text.front().toLatin1());
    const int index = letter == 0 ? -1 : IndexOfLetter(letter);
    if (index < 0) return {platform::FsError::InvalidPath, 0};
    const std::string root{letter, ':', '\\'};
    // Also tested for the drive already chosen, so setting it again still reports an unreadable
    // root.
    if (const platform::FsStatus readable = fs_.CanOpenFolder(root); !readable) return readable;
    if (index == widget_->currentIndex()) return platform::FsStatus::Ok();
    {
        // The blocker ends with this block, so signals work again when the Change handler runs.
        const QSignalBlocker blocker(widget_.get());
        widget_->setCurrentIndex(index);
    }
    if (Change) Change();
    return platform::FsStatus::Ok();
}

int DriveList::IndexOfLetter(char upperLetter) const {
    const auto& entries = fs_.Drives().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].letter == upperLetter) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tolvaner::ui::toolkit
