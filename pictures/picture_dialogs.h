#pragma once
// The program's own Qt dialogs for the picture tool: each dialog that the
// window opens is checked against a script, photographed once it is up, and
// answered as the script says, so that the pictures show exactly what the
// user sees. A dialog that the script does not expect is answered No (or
// with the empty text) and marks the run failed, so that a walk through the
// window that goes astray is seen instead of pictured.
//
// Error policy: nothing throws; Failed() tells whether any dialog was
// unexpected or any picture could not be written.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dialogs.h"
#include "ui/toolkit/qt_dialogs.h"

namespace tolvaner::ui::tools {

enum class DialogKind { Message, YesNo, Text };

struct DialogStep {
    DialogKind kind = DialogKind::Message;
    QString windowPicture;            // the window as the dialog is about to open; empty for none
    QString dialogPicture;            // the dialog once it is up; empty for none
    int yesNo = platform::kAnswerNo;  // YesNo: the button pressed
    bool accept = false;              // Text: OK with the offered text, else Cancel
};

class PictureDialogs : public platform::Dialogs {
public:
    // Pictures are written into outDir as PNG files.
    explicit PictureDialogs(QString outDir) : outDir_(std::move(outDir)) {}

    // The window: the dialogs' parent, and what window pictures show.
    void SetWindow(QWidget* window);
    void Expect(DialogStep step) { script_.push_back(std::move(step)); }

    // The window as it stands now, into outDir/name, with no control
    // showing the focus.
    bool PictureWindow(const QString& name);
    // Any other window of the program (an open menu), into outDir/name.
    bool PictureOf(QWidget* widget, const QString& name) { return Save(widget, name); }

    void ShowMessage(std::string_view text) override;
    int AskYesNo(std::string_view text) override;
    std::string AskText(std::string_view prompt, std::string_view title,
                        std::string_view defaultText) override;

    // Every picture written, in order.
    const QStringList& Written() const { return written_; }
    // An unexpected dialog, a step never reached, or a picture not written.
    bool Failed() const { return failed_ || !script_.empty(); }

private:
    // The next step, when it is of `kind`; else a failure.
    bool TakeStep(DialogKind kind, std::string_view text, DialogStep& step);
    // Once the dialog's own event loop runs: its picture, then its answer.
    void WhenUp(const DialogStep& step);
    bool Save(QWidget* widget, const QString& name);

    QString outDir_;
    QWidget* window_ = nullptr;
    toolkit::QtDialogs qt_;
    std::deque<DialogStep> script_;
    QStringList written_;
    bool failed_ = false;
};

}  // namespace tolvaner::ui::tools
