#pragma once
// The fixture of the tests that run the built tolvaner-batch (tests/cli and
// tests/e2e): a temporary folder in which the program starts, so that paths
// may be relative; files written and read there by paths given as UTF-8
// text; the program run on /dev/null or a terminal, every run looked at for
// a sanitizer's report; whole snapshots of folders; the corpus of real files.
// A path given to the program is its UTF-8 text (Argument), the program's own
// form on POSIX. POSIX only.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_drives.h"

namespace tolvaner::support {

// The real DXF files beside the repository; nothing when absent.
std::optional<std::filesystem::path> CorpusFolder();

// A path's UTF-8 text, as a program's argument.
std::string Argument(const std::filesystem::path& path);

// A file's bytes in one read (the drawings of some tests reach 50 MB); a
// file that cannot be read fails the test and gives "".
std::string ReadWhole(const std::filesystem::path& path);

// Every file and folder under a folder, by relative path (UTF-8, "/"
// between names): a file's bytes, or "<folder>", "<link>" or
// "<special file>" for what is no plain file. Hidden names (a temporary
// file) are listed too.
using Snapshot = std::map<std::string, std::string>;
Snapshot SnapshotOf(const std::filesystem::path& folder);
// Passes when both hold the same paths with the same bytes; otherwise names
// each path that differs (with its bytes where they are short).
::testing::AssertionResult SameSnapshot(const Snapshot& expected, const Snapshot& actual);

class BatchProgramTest : public ::testing::Test {
protected:
    // The test's own folder.
    const std::filesystem::path& base() const { return temp_.base(); }
    // A path under it, from UTF-8 text ("図面/a.dxf").
    std::filesystem::path At(std::string_view relative) const;

    void Write(std::string_view relative, std::string_view bytes) const;
    std::string Read(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    // SnapshotOf the test's folder.
    Snapshot FolderSnapshot() const { return SnapshotOf(base()); }

    // Standard input /dev/null, no terminal.
    ProgramResult Run(const std::vector<std::string>& arguments) const;
    // A terminal on which `typed` waits before the program starts.
    ProgramResult RunTypedAhead(const std::vector<std::string>& arguments, std::string typed) const;
    // A terminal on which each overwrite question is answered in turn; a
    // question beyond the answers fails the test and is answered No.
    ProgramResult RunAnswering(const std::vector<std::string>& arguments,
                               std::vector<TerminalAnswer> answers) const;

private:
    TempDrives temp_;
};

}  // namespace tolvaner::support
