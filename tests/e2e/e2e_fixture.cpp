#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/code_page.h"

namespace tolvaner::e2e {

namespace fs = std::filesystem;

std::string Dxf(const LineList& utf8Lines) {
    std::string bytes;
    for (const std::string& line : utf8Lines) {
        bytes += platform::ToCodePage(line).text;
        bytes += "\r\n";
    }
    return bytes;
}

std::string WithCrLf(const LineList& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

const LineList kDrawingLines = {
    "  0",    "SECTION", "  2",  "ENTITIES", "  0", "LINE",   "  8",  "1-0", " 62",
    "     1", "  0",     "TEXT", "  8",      "壁",  "  1",    "文字", "  0", "CIRCLE",
    "  8",    "2-0",     " 62",  "     3",   "  0", "ENDSEC", "  0",  "EOF",
};

const LineList kDrawingFilteredLines = {
    "  0", "SECTION", "  2",    "ENTITIES", "  0",    "CIRCLE", "  8",
    "2-0", " 62",     "     3", "  0",      "ENDSEC", "  0",    "EOF",
};

const std::vector<std::string> kDrawingSelection = {"-t", "LINE,TEXT", "-l", "1-0,壁"};

LineList PaddedDrawing(std::size_t lines, const LineList& drawing) {
    LineList padded;
    padded.reserve(lines);
    while (padded.size() + drawing.size() < lines) {
        padded.push_back(padded.size() % 2 == 0 ? "999" : "padding");
    }
    padded.insert(padded.end(), drawing.begin(), drawing.end());
    return padded;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool WaitUntilCaught(pid_t pid, int signal) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            if ((mask >> (signal - 1) & 1) != 0) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::vector<std::string> Arguments(std::vector<std::string> more) {
    std::vector<std::string> arguments = kDrawingSelection;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace tolvaner::e2e
