#pragma once
// Dialogs that take down what a run without writing would tell the user
// about a file instead of showing it: the first message and its reason. The
// name question of mode 4 is answered with the name offered; the overwrite
// question, which such a run never asks, with No, which writes nothing.

#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace tolvaner::batch {

class NotingDialogs : public platform::Dialogs {
public:
    void StartFile() {
        message.clear();
        reason.clear();
        askedForName = false;
    }
    void ShowMessage(std::string_view text) override {
        if (message.empty()) message = text;
    }
    void ShowFailure(std::string_view text, std::string_view why) override {
        if (message.empty()) {
            message = text;
            reason = why;
        }
    }
    int AskYesNo(std::string_view) override { return platform::kAnswerNo; }
    std::string AskText(std::string_view, std::string_view, std::string_view offered) override {
        askedForName = true;
        return std::string(offered);
    }

    std::string message;
    std::string reason;
    bool askedForName = false;
};

}  // namespace tolvaner::batch
