#!/usr/bin/env bash
# scripts/check-architecture.sh on a small tree of its own: a document that
# names what the tree holds passes, and each kind of miss is printed with its
# line and fails it.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failed=0

mkdir -p "$tree/scripts" "$tree/engine" "$tree/docs" "$tree/ui"
cp "$repo/scripts/check-architecture.sh" "$tree/scripts/"
cat >"$tree/engine/reader.cpp" <<'EOF'
struct Reader { int NextLine(); };
int Reader::NextLine() { return 0; }
const char* kOption = "--max-lines";
EOF
echo 'int lstSosDir;' >"$tree/ui/page.cpp"
echo '#define VERSION "@V@"' >"$tree/engine/version.h.in"
echo 'Only the documents say `DocumentedOnly`.' >"$tree/docs/other.md"
echo 'int Untracked;' >"$tree/engine/untracked.cpp"

# Lines 1 to 12 hold only what is there; each line after them one miss.
cat >"$tree/docs/architecture.md" <<'EOF'
The reader (`engine/reader.cpp`, engine/) and engine/*.cpp: `Reader`,
`Reader::NextLine`, `NextLine()`, `--max-lines N`, `scripts/check-architecture.sh 1`,
`engine/version.h` (configured), tests/ui/<page>_test.cpp, `~/.config/x`,
`build/ci`, reader.cpp.

```
   engine/
```

## 13. Glossary of the old names
`Sos`: source.
## 14. After it
`NoSuchName`
`Reader::NoMember`
`DocumentedOnly`
`--no-such-option`
`engine/gone.cpp`
engine/gone.h
gone_test.cpp
engine/*_win.cpp
`engine/untracked.cpp`
`Sos`
EOF
git -C "$tree" init -q
git -C "$tree" add scripts engine/reader.cpp engine/version.h.in ui docs

status=0
output="$("$tree/scripts/check-architecture.sh" 2>&1)" || status=$?
expected="docs/architecture.md:13: \`NoSuchName\`: NoSuchName is no word of the code
docs/architecture.md:14: \`Reader::NoMember\`: Reader::NoMember is no word of the code
docs/architecture.md:15: \`DocumentedOnly\`: DocumentedOnly is no word of the code
docs/architecture.md:16: \`--no-such-option\`: no file outside docs/ holds --no-such-option
docs/architecture.md:17: \`engine/gone.cpp\`: no such file or folder in the tree
docs/architecture.md:18: engine/gone.h: no such file or folder in the tree
docs/architecture.md:19: gone_test.cpp: no file of that name in the tree
docs/architecture.md:20: engine/*_win.cpp: no such file or folder in the tree
docs/architecture.md:21: \`engine/untracked.cpp\`: no such file or folder in the tree
docs/architecture.md:22: \`Sos\`: Sos is no word of the code
check-architecture.sh: docs/architecture.md names what the tree does not hold"
[ "$status" -eq 1 ] && [ "$output" = "$expected" ] ||
    { printf 'status %s, output:\n%s\nexpected:\n%s\n' "$status" "$output" "$expected"; failed=1; }

# The same document without its misses passes, silently.
head -n 12 "$tree/docs/architecture.md" >"$tree/docs/clean.md"
mv "$tree/docs/clean.md" "$tree/docs/architecture.md"
status=0
output="$("$tree/scripts/check-architecture.sh" 2>&1)" || status=$?
[ "$status" -eq 0 ] && [ -z "$output" ] ||
    { printf 'the clean document: status %s, output:\n%s\n' "$status" "$output"; failed=1; }
exit "$failed"
