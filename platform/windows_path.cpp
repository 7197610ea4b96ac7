// Windows path text rules, wildcards and the order of names. Pure text: no
// file system is touched here.

#include "platform/windows_path.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tolvaner::platform {

namespace {

constexpr char kSeparator = '\\';

// Characters Windows refuses in a file or folder name (the ":" of a drive is
// taken off before the names are looked at).
bool IsValidNameChar(unsigned char c) {
    if (c < 0x20) return false;
    switch (c) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
            return false;
        // Bytes from 0x80 up pass, so names in UTF-8 or another encoding are not refused here.
        default:
            return true;
    }
}

bool IsValidName(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsValidNameChar(static_cast<unsigned char>(c)); });
}

// Windows drops the dots and blanks at the end of a name ("a.dxf. " is
// "a.dxf"). Done for every name, so that a normal form parses to itself.
std::string_view WithoutTrailingDotsAndBlanks(std::string_view name) {
    const auto last = name.find_last_not_of(". ");
    // A name of nothing but dots and blanks becomes empty, and ParseWindowsPath then skips it as
    // it skips a doubled separator.
    return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

// --- code points, for wildcards and the order of names ---

// Decodes one UTF-8 character at `pos` and advances past it. A byte that
// starts no valid sequence stands for itself (0xDC00 + byte, out of the way
// of real characters), so that names in other encodings still compare.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07u;
    }
    // The length is checked before the loop reads ahead, so a character cut off by the end of the
    // text is invalid and nothing past the end is read.
    bool valid = length != 0 && pos + length <= s.size();
    for (std::size_t i = 1; valid && i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            valid = false;
        } else {
            // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then
            // 0x3042.
            cp = (cp << 6) | (next & 0x3Fu);
        }
    }
    if (valid) {
        // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = cp >= kMinimum[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (!valid) {
        // Only the lead byte is taken, so decoding resumes at the very next byte. The result lies
        // in 0xDC80..0xDCFF, which the valid branch cannot return because it refuses surrogates.
        ++pos;
        return 0xDC00u + lead;
    }
    pos += length;
    return cp;
}

// Simple upper-case mapping of the letters a Japanese user's names hold:
// ASCII, Latin-1, Greek, Cyrillic and the full-width Latin letters.
char32_t FoldCase(char32_t c) {
    // The excluded values have no capital 0x20 below them: 0xF7 is the division sign, and 0x3C2,
    // the final sigma, would land on an unassigned code point. Both stay as they are.
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
    return c;
}

std::u32string FoldedCodePoints(std::string_view s) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough room. NextCodePoint
    // also moves on by at least one byte, which ends the loop.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out.push_back(FoldCase(NextCodePoint(s, pos)));
    return out;
}

// --- wildcards ---

// The pattern as Windows' own matcher sees it: "*" before a "." only runs to
// the name's last dot, "?" gives way at a dot or at the end, and a "." before
// a wildcard or at the end also matches the end of the name.
enum class Token { Literal, Star, DosStar, DosQm, DosDot };

// `literal` counts only for Token::Literal; the other tokens leave it 0.
struct PatternItem {
    Token token;
    char32_t literal = 0;
};

// Looks one character ahead to choose each token. "*.dxf" gives DosStar and the literals ".dxf";
// "a.*" gives the literal "a", DosDot and Star. `next` is 0 at the end of the pattern, which makes
// a final "." a DosDot.
std::vector<PatternItem> TranslatePattern(const std::u32string& pattern) {
    std::vector<PatternItem> items;
    items.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        const char32_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        if (c == U'*') {
            items.push_back({next == U'.' ? Token::DosStar : Token::Star});
        } else if (c == U'?') {
            items.push_back({Token::DosQm});
        } else if (c == U'.' && (next == 0 || next == U'*' || next == U'?')) {
            items.push_back({Token::DosDot});
        } else {
            items.push_back({Token::Literal, c});
        }
    }
    return items;
}

// Matches by recursion over pairs of pattern position and name position, keeping each answer in
// memo_. A pair is computed once, so a pattern with many stars costs no more than the table's size
// times the length of a star's run, instead of growing exponentially. Pattern and name must
// already be folded, as characters are compared for equality.
class WildcardMatcher {
public:
    WildcardMatcher(std::vector<PatternItem> pattern, std::u32string name)
        : pattern_(std::move(pattern)),
          name_(std::move(name)),
          memo_((pattern_.size() + 1) * (name_.size() + 1), kUnknown) {
        const auto dot = name_.rfind(U'.');
        lastDot_ = dot == std::u32string::npos ? name_.size() : dot;
        hasDot_ = dot != std::u32string::npos;
    }

    bool Matches() { return MatchFrom(0, 0); }

private:
    static constexpr signed char kUnknown = -1;

    bool MatchFrom(std::size_t p, std::size_t n) {
        // One row per pattern position, each with a column for every name position and one for the
        // end. The reference stays good through the recursion because memo_ is never resized, and
        // Compute only asks for higher pattern positions, so it cannot come back to this slot.
        signed char& slot = memo_[p * (name_.size() + 1) + n];
        if (slot == kUnknown) slot = Compute(p, n) ? 1 : 0;
        return slot == 1;
    }

    bool Compute(std::size_t p, std::size_t n) {
        if (p == pattern_.size()) return n == name_.size();
        const PatternItem& item = pattern_[p];
        const bool atEnd = n == name_.size();
        switch (item.token) {
            case Token::Literal:
                return !atEnd && name_[n] == item.literal && MatchFrom(p + 1, n + 1);
            case Token::Star:
                // k starts at n, so the star may take nothing, and reaches the name's length, so
                // it may take all that is left.
                for (std::size_t k = n; k <= name_.size(); ++k) {
                    if (MatchFrom(p + 1, k)) return true;
                }
                return false;
            case Token::DosStar: {
                // Runs over anything but the name's last dot.
                const std::size_t limit = hasDot_ && n <= lastDot_ ? lastDot_ : name_.size();
                // For "*." the name "a.b" has its last dot at 1: k stops there, DosDot takes the
                // dot, and the "b" left over fails the match. "readme" has no dot, so k reaches
                // the end, where DosDot matches nothing and the name is accepted.
                for (std::size_t k = n; k <= limit; ++k) {
                    if (MatchFrom(p + 1, k)) return true;
                }
                return false;
            }
            case Token::DosQm:
                if (atEnd || name_[n] == U'.') return MatchFrom(p + 1, n);
                return MatchFrom(p + 1, n + 1);
            case Token::DosDot:
                // This lets "a.*" match a plain "a": the dot matches the end, then the star takes
                // nothing.
                if (atEnd) return MatchFrom(p + 1, n);
                return name_[n] == U'.' && MatchFrom(p + 1, n + 1);
        }
        return false;
    }

    // memo_ is sized from the two members above it, and members are initialised in the order of
    // declaration, so these three must keep their order.
    std::vector<PatternItem> pattern_;
    std::u32string name_;
    std::vector<signed char> memo_;
    std::size_t lastDot_ = 0;
    bool hasDot_ = false;
};

}  // namespace

std::optional<ParsedPath> ParseWindowsPath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::string text(path);
    // Done before the prefix is looked at, so "//server/share" is refused just like its backslash
    // form.
    std::replace(text.begin(), text.end(), '/', kSeparator);

    ParsedPath parsed;
    std::string_view rest = text;
    if (rest.size() >= 2 && rest[1] == ':') {
        parsed.drive = DriveLetterOf(rest[0]);
        if (parsed.drive == 0) return std::nullopt;
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && rest[0] == kSeparator && rest[1] == kSeparator) {
        return std::nullopt;  // "\\server\share"
    }
    // Read after the drive is taken off: "C:\a" is rooted, while "C:a" is relative to the current
    // folder of C.
    parsed.rooted = !rest.empty() && rest[0] == kSeparator;

    while (!rest.empty()) {
        const auto end = rest.find(kSeparator);
        std::string_view name = rest.substr(0, end);
        // "." and ".." are kept from the trimming, which would empty them and lose their meaning
        // for ResolveParsed.
        if (name != "." && name != "..") name = WithoutTrailingDotsAndBlanks(name);
        // Leading, doubled and trailing separators yield empty names: "\a\\b\" gives just {a, b}.
        if (!name.empty()) {
            if (!IsValidName(name)) return std::nullopt;
            parsed.components.emplace_back(name);
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return parsed;
}

// Starts from the base's components, or from none for a rooted path, and applies the names in
// turn: "..\x" on "C:\a\b" goes {a, b}, {a}, {a, x} and gives "C:\a\x". The drive must be filled
// in beforehand, as ResolveWindowsPath does. The base must belong to that drive, since its own
// letter is dropped.
std::optional<std::string> ResolveParsed(const ParsedPath& parsed, std::string_view base) {
    if (parsed.drive == 0) return std::nullopt;
    std::vector<std::string> components;
    if (!parsed.rooted) {
        if (base.empty()) return std::nullopt;  // a drive without a current folder
        components = ComponentsOf(base);
    }
    for (const std::string& name : parsed.components) {
        if (name == ".") continue;
        if (name == "..") {
            if (components.empty()) return std::nullopt;
            components.pop_back();
            continue;
        }
        components.push_back(name);
    }
    return JoinNormal(parsed.drive, components);
}

std::string ParentOf(std::string_view normalPath) {
    const auto pos = normalPath.rfind(kSeparator);
    if (pos == std::string_view::npos) return std::string(normalPath);
    // A separator at index 2 is the root's own and is kept: "C:\a" gives "C:\", not "C:", and
    // "C:\" gives itself.
    if (pos <= 2) return std::string(normalPath.substr(0, std::min<std::size_t>(pos + 1, 3)));
    return std::string(normalPath.substr(0, pos));
}

std::string NameOf(std::string_view normalPath) {
    const auto pos = normalPath.rfind(kSeparator);
    if (pos == std::string_view::npos) return {};
    return std::string(normalPath.substr(pos + 1));
}

std::vector<std::string> ComponentsOf(std::string_view normalPath) {
    std::vector<std::string> components;
    if (normalPath.size() <= 3) return components;  // "C:\" or less
    std::string_view rest = normalPath.substr(3);
    while (!rest.empty()) {
        const auto end = rest.find(kSeparator);
        if (end != 0) components.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return components;
}

std::string JoinNormal(char drive, const std::vector<std::string>& components) {
    std::string path{drive, ':', kSeparator};
    for (std::size_t i = 0; i < components.size(); ++i) {
        // The root already ends in a separator, so the first name gets none; no components give
        // "C:\".
        if (i != 0) path += kSeparator;
        path += components[i];
    }
    return path;
}

char DriveLetterOf(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    return 0;
}

// Reports the first obstacle only, characters before the ending: "a?." is refused for its "?". The
// characters are those IsValidNameChar refuses plus the backslash, so a change to one set belongs
// in the other too.
std::optional<std::string> WhyNoWindowsName(std::string_view name) {
    const std::string quoted = "'" + std::string(name) + "'";
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return "the name " + quoted +
                   " holds a control character, which a path on a Windows drive cannot hold: "
                   "rename it";
        }
        if (std::string_view("<>:\"|?*\\").find(c) != std::string_view::npos) {
            return "the name " + quoted + " holds '" + std::string(1, c) +
                   "', which a path on a Windows drive cannot hold: rename it";
        }
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
        return "the name " + quoted +
               " ends in a dot or a blank, which a path on a Windows drive drops: rename it";
    }
    return std::nullopt;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // The matcher would accept every name for these two as well; answering here saves the folding
    // and the table.
    if (pattern == "*" || pattern == "*.*") return true;
    WildcardMatcher matcher(TranslatePattern(FoldedCodePoints(pattern)), FoldedCodePoints(name));
    return matcher.Matches();
}

bool NameLess(std::string_view a, std::string_view b) {
    const std::u32string foldedA = FoldedCodePoints(a);
    const std::u32string foldedB = FoldedCodePoints(b);
    // Capitals and small letters compare as equal first, so "a" comes before "B". For "A" and "a"
    // the folded forms are the same, and the bytes put "A" first.
    if (foldedA != foldedB) return foldedA < foldedB;
    return a < b;  // names that differ only in case keep one fixed order
}

void SortByName(std::vector<std::string>& names) {
    std::vector<std::pair<std::u32string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        // The key is made while `name` still holds its text; the next line moves the text out.
        std::u32string folded = FoldedCodePoints(name);
        keyed.emplace_back(std::move(folded), std::move(name));
    }
    // Pairs compare by folded key, then by the original bytes, the same two steps as NameLess. The
    // two must stay alike.
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

}  // namespace tolvaner::platform
