/*
 * Builds the drawings the end-to-end tests feed to the program and the bytes they expect back, and
 * steers a running child process through /proc and signals. Process state is read afresh from
 * /proc/PID/status at each question, so nothing is cached between calls. A test first waits until
 * the handlers are in place, then sends its signal while the process is held stopped.
 */
#include "tests/e2e/e2e_fixture.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// Group codes and values alternate, so the number of lines must stay even.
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
    // Padding goes in as pairs: with 20000 lines and the 26 of kDrawingLines, 19974 are added,
    // ending on a text. An odd number would leave a last "999" that takes the drawing's first line
    // as its text. A drawing already long enough gets none.
    while (padded.size() + drawing.size() < lines) {
        padded.push_back(padded.size() % 2 == 0 ? "999" : "padding");
    }
    padded.insert(padded.end(), drawing.begin(), drawing.end());
    return padded;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

namespace {

// The lines of /proc/PID/status that start with `field`, after it.
std::vector<std::string> StatusFields(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::vector<std::string> values;
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) values.push_back(line.substr(field.size()));
    }
    return values;
}

// The first letter of the State field: R, S, T (stopped), Z, ...; 0 when
// the process is gone.
char StateOf(pid_t pid) {
    const std::vector<std::string> state = StatusFields(pid, "State:");
    if (state.empty()) return 0;
    // The value still has its leading tab, as in "\tS (sleeping)".
    const std::size_t letter = state.front().find_first_not_of(" \t");
    return letter == std::string::npos ? 0 : state.front()[letter];
}

// A child that has ended but is not yet waited for keeps its /proc entry as Z, so a missing entry
// alone would not show the end.
bool Ended(char state) { return state == 0 || state == 'Z' || state == 'X'; }

}  // namespace

unsigned long long CaughtSignals(pid_t pid) {
    const std::vector<std::string> caught = StatusFields(pid, "SigCgt:");
    // The mask is hexadecimal without a prefix; stoull skips the tab before it.
    return caught.empty() ? 0 : std::stoull(caught.front(), nullptr, 16);
}

bool CatchesEndingSignals(pid_t pid) {
    const unsigned long long mask = CaughtSignals(pid);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        // SIGTERM is 15, so its bit is 14, mask 0x4000.
        if ((mask >> (signal - 1) & 1) == 0) return false;
    }
    return true;
}

bool WaitUntilCaught(pid_t pid) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!CatchesEndingSignals(pid)) {
        if (Ended(StateOf(pid))) return false;  // it ended without
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::yield();
    }
    return true;
}

bool SignalWhenReached(pid_t pid, int signal, const std::function<bool()>& reached) {
    for (;;) {
        if (::kill(pid, SIGSTOP) != 0) return false;
        char state = StateOf(pid);
        // kill returns before the stop has taken effect, so the state is polled until it shows.
        while (state != 'T' && !Ended(state)) {
            std::this_thread::yield();
            state = StateOf(pid);
        }
        if (Ended(state)) return false;
        const bool now = reached();
        // A signal sent to a stopped process stays pending, and its handler runs on SIGCONT, which
        // is sent in either case.
        if (now) ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        if (now) return true;
        std::this_thread::yield();
    }
}

std::vector<std::string> Arguments(std::vector<std::string> more) {
    std::vector<std::string> arguments = kDrawingSelection;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace tolvaner::e2e
