#pragma once
// Windows paths as text, independent of the machine: "C:\work\a.dxf". The
// program speaks these everywhere; FileSystem maps them to the machine.
//
// Forward slashes are taken as backslashes, doubled backslashes as one, a
// trailing backslash is dropped (but for a drive's root), dots and blanks at
// the end of a name are dropped ("a.dxf." is "a.dxf"), and "." and ".." are
// resolved, as Windows does. UNC paths ("\\server\share") are not
// supported and do not parse.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvaner::platform {

// The parts of a path as written.
struct ParsedPath {
    char drive = 0;                       // upper-case letter, 0 when the path names none
    bool rooted = false;                  // the path part begins with "\" ("C:\a", "\a")
    std::vector<std::string> components;  // "." and ".." still in
};

std::optional<ParsedPath> ParseWindowsPath(std::string_view path);

// An absolute path in normal form: "C:\" for a root, "C:\a\b" otherwise.
// Resolves path against the current folder of its drive (or of currentDrive
// when it names none). currentFolderOf(letter) gives that drive's current
// folder in normal form. Fails on malformed paths and on ".." above a root.
template <class CurrentFolderOf>
std::optional<std::string> ResolveWindowsPath(std::string_view path, char currentDrive,
                                              CurrentFolderOf currentFolderOf);

// The folder part and the name part of a normal-form path: "C:\a\b" gives
// "C:\a" and "b"; a root gives itself and the empty name.
std::string ParentOf(std::string_view normalPath);
std::string NameOf(std::string_view normalPath);

// The components of a normal-form path below its root: "C:\a\b" gives {a, b}.
std::vector<std::string> ComponentsOf(std::string_view normalPath);

// "C:" + "\" + components joined by "\".
std::string JoinNormal(char drive, const std::vector<std::string>& components);

// Why a name the system gave (an entry of a folder on POSIX) cannot stand as
// one name of a Windows path: it holds a character such a path cannot hold
// ("\\", ":", "?", ...) or a control character, or it ends in a dot or a
// blank, which the path drops; read as a path, it would lead to another file
// ("back\\slash.dxf" to back/slash.dxf, "a.dxf." to a.dxf). Nothing for a
// name that can. Bytes that are no UTF-8 are no obstacle.
std::optional<std::string> WhyNoWindowsName(std::string_view name);

// Upper-cases an ASCII drive letter; 0 for anything else.
char DriveLetterOf(char c);

// Windows wildcard matching, case-insensitive: "*" any run, "?" one
// character; "*.*" matches every name (also one without a dot), and a
// pattern ending in "." matches names without an extension.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// Case-insensitive order of file and folder names, as the lists show them.
bool NameLess(std::string_view a, std::string_view b);
// Sorts names into NameLess's order, folding each name once rather than at
// every comparison.
void SortByName(std::vector<std::string>& names);

// --- implementation of the template ---

std::optional<std::string> ResolveParsed(const ParsedPath& parsed, std::string_view base);

template <class CurrentFolderOf>
std::optional<std::string> ResolveWindowsPath(std::string_view path, char currentDrive,
                                              CurrentFolderOf currentFolderOf) {
    auto parsed = ParseWindowsPath(path);
    if (!parsed) return std::nullopt;
    char drive = parsed->drive != 0 ? parsed->drive : currentDrive;
    if (drive == 0) return std::nullopt;
    parsed->drive = drive;
    std::string base = parsed->rooted ? JoinNormal(drive, {}) : std::string(currentFolderOf(drive));
    return ResolveParsed(*parsed, base);
}

}  // namespace tolvaner::platform
