#pragma once
// What a person can read of a page's controls as the running style draws
// them: for each list, its rows (every row of a list that can hold them all
// wholly in view, without scroll bars; otherwise at least one row and a
// scroll bar); for each button, check box and option button, and each
// label, whether its caption fits the room the style leaves it. Used by the
// window's tests under every style the program ships with, and by the
// program itself for the smoke run under wine (TOLVANER_READABILITY_REPORT,
// app/main.cpp), which reads the report beside its pictures.
//
// Nothing here fails.

#include <QWidget>
#include <string>
#include <vector>

namespace tolvaner::ui {

struct ControlReading {
    std::string name;    // the control's name ("lstSosFilePatern")
    std::string detail;  // what was measured, for a person
    bool readable = true;
};

// Every named list, button and label under `page` that is not hidden.
std::vector<ControlReading> ReadingsOf(const QWidget* page);

// One line per control: "<page> <name> <detail>: readable" or ": NOT readable".
std::string ReadabilityReport(const std::string& page, const QWidget* frame);

}  // namespace tolvaner::ui
