/*
 * Builds a real folder tree for each object, maps two of its subfolders as drives and deletes the
 * tree at the end. The constructor fills base_ and the drive table only after every folder exists,
 * so an empty base_ tells the destructor that there is nothing to remove. The byte helpers are
 * static and take native paths, so they depend on no object's state.
 */
#include "tests/support/temp_drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tolvaner::support {

namespace {

// "tolvaner-<pid>-<n>-<Suite.Test>", cut short and kept to plain characters,
// so that parallel test processes and leftovers of earlier runs never meet.
std::string UniqueFolderName() {
    // The process id keeps processes apart and the counter keeps objects of one process apart: two
    // in the same test get 0 and 1.
    static std::atomic<unsigned> counter{0};
    std::string name =
        "tolvaner-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    // Null when no test is running; the name then ends after the counter.
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        std::string label = std::string(test->test_suite_name()) + "." + test->name();
        if (label.size() > 80) label.resize(80);
        // A parameterised suite's name holds a '/', which would split the folder name into two
        // levels: "Controls/ControlEventTest" becomes "Controls_ControlEventTest".
        for (char& c : label) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '.' || c == '_';
            if (!plain) c = '_';
        }
        name += "-" + label;
    }
    return name;
}

}  // namespace

TempDrives::TempDrives() {
    std::error_code error;
    // Each later step runs only while error is clear, since a call that succeeds would wipe out an
    // earlier failure.
    std::filesystem::path base = std::filesystem::temp_directory_path(error) / UniqueFolderName();
    if (!error) std::filesystem::create_directories(base / "c", error);
    if (!error) std::filesystem::create_directories(base / "d", error);
    // The machine's own spelling, so that the roots compare with real paths.
    if (!error) base = std::filesystem::canonical(base, error);
    if (error) {
        ADD_FAILURE() << "cannot make the temporary drives at " << base << ": " << error.message();
        return;
    }
    base_ = base;
    table_.Add('C', base_ / "c").Add('D', base_ / "d");
}

TempDrives::~TempDrives() {
    if (base_.empty()) return;
    std::error_code error;
    // Windows deletes no read-only file, and tests make some.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base_, error)) {
        // A separate code, so that one refused change neither stops the loop nor is reported.
        std::error_code ignored;
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(base_, error);
    if (error) ADD_FAILURE() << "cannot remove " << base_ << ": " << error.message();
}

std::filesystem::path TempDrives::root(char letter) const {
    const platform::DriveEntry* entry = table_.Find(letter);
    return entry != nullptr ? entry->root : std::filesystem::path();
}

void TempDrives::WriteBytes(const std::filesystem::path& native, std::string_view bytes) {
    std::error_code error;
    // The error is not looked at here: without its folder the file cannot be opened, and the check
    // below reports that.
    if (native.has_parent_path()) std::filesystem::create_directories(native.parent_path(), error);
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still seen by the check that
    // follows.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << native;
}

std::string TempDrives::ReadBytes(const std::filesystem::path& native) {
    std::ifstream in(native, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << native;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tolvaner::support
