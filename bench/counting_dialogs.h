#pragma once
// The benchmarks' dialogs: none is expected, so each one is printed and
// counted instead of waiting for an answer (No, the empty text), and the
// benchmark says it measured something else than it meant.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace tolvaner::bench {

class CountingDialogs : public platform::Dialogs {
public:
    void ShowMessage(std::string_view text) override { Count(text); }
    int AskYesNo(std::string_view text) override {
        Count(text);
        return platform::kAnswerNo;
    }
    std::string AskText(std::string_view prompt, std::string_view, std::string_view) override {
        Count(prompt);
        return {};
    }
    int Shown() const { return shown_; }

private:
    void Count(std::string_view text) {
        std::fprintf(stderr, "dialog: %.*s\n", static_cast<int>(text.size()), text.data());
        ++shown_;
    }
    int shown_ = 0;
};

}  // namespace tolvaner::bench
