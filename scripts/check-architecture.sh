#!/usr/bin/env bash
# Fails when docs/architecture.md names what the tree does not hold: a path
# (in backticks, or a tree folder's path in the text) that is no tracked file
# or folder, or a code name in backticks (an identifier, A::B, a call written
# with "()") that no file outside docs/ and the *.md files holds as a word.
# Each miss is printed with its line in the document.
set -euo pipefail
cd "$(dirname "$0")/.."

python3 - docs/architecture.md <<'EOF'
import fnmatch, re, subprocess, sys

document = sys.argv[1]
tracked = subprocess.run(["git", "ls-files", "-z"], check=True, capture_output=True, text=True).stdout.split("\0")[:-1]
folders = {p.rsplit("/", i)[0] for p in tracked for i in range(1, p.count("/") + 1)}
roots = {p.split("/")[0] for p in tracked if "/" in p}
basenames = {p.rsplit("/", 1)[-1] for p in tracked}

# The code: every tracked text file but the documents and this check.
words_in = {}
code = []
for path in tracked:
    if path.startswith("docs/") or path.endswith((".md", ".png")) or path == "scripts/check-architecture.sh":
        continue
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except (IsADirectoryError, FileNotFoundError):
        continue
    code.append(text)
    words_in[path] = set(re.findall(r"[A-Za-z_]\w*", text))
all_code = "\n".join(code)
all_words = set().union(*words_in.values())

IDENT = r"[A-Za-z_]\w*"
SOURCE_EXT = (".cpp", ".h", ".sh", ".py", ".cmake", ".json", ".nsi", ".in", ".dict", ".txt", ".xml", ".h2m")

def path_exists(path):
    path = path.rstrip("/")
    if any(c in path for c in "*?["):
        pattern = path if "/" in path else "*/" + path
        return any(fnmatch.fnmatch(p, pattern) or fnmatch.fnmatch(p, path) for p in tracked)
    if "/" not in path:
        return path in basenames or path + ".in" in basenames
    return path in tracked or path in folders or path + ".in" in tracked

def looks_like_path(token):
    if token.startswith(("~", "<", "/", "build/", "dist/")) or "..." in token:
        return False
    return token.split("/")[0] in roots and "/" in token or token.endswith(SOURCE_EXT)

def name_misses(span, parts_of_names):
    """The code names of a span that the code does not hold."""
    span = re.sub(r'"(\\.|[^"\\])*"', " ", span)  # texts, not names
    misses = []
    for chain in re.findall(IDENT + r"(?:::~?" + IDENT + r")*\*?", span):
        if chain.endswith("*"):
            if not re.search(r"\b" + re.escape(chain[:-1]), all_code):
                misses.append(chain)
            continue
        parts = chain.replace("~", "").split("::")
        if len(parts) == 1 and parts_of_names:  # the glossary's parts of names ("Sos", "frm")
            found = any(chain in w for w in all_words)
        else:  # A::B: both words in one file
            found = all(p in all_words for p in parts) and any(
                parts[0] in w and parts[-1] in w for w in words_in.values())
        if not found:
            misses.append(chain)
    return misses

status = 0
def miss(number, what):
    global status
    print(f"{document}:{number}: {what}")
    status = 1

glossary = False
for number, line in enumerate(open(document, encoding="utf-8"), 1):
    if line.startswith("## "):
        glossary = "Glossary" in line
    spans = re.findall(r"`([^`]+)`", line)
    for span in spans:
        first = span.split()[0]
        if looks_like_path(first):
            if not path_exists(first):
                miss(number, f"`{span}`: no such file or folder in the tree")
        elif first.startswith(("-", "$", "%", "\\U")) or re.fullmatch(r"[a-z][\w.]*(-[\w.]+)+", first):
            # an option, a header variable, or a program, target or package name:
            # a string of the code
            if first.split("=")[0] not in all_code:
                miss(number, f"`{span}`: no file outside docs/ holds {first.split('=')[0]}")
        elif first.startswith(("~", "<", "/", "docs\\")) or "/" in first:
            continue  # a place on a user's machine or in a package, a test's name
        else:
            for name in name_misses(span, glossary):
                miss(number, f"`{span}`: {name} is no word of the code")
    # Paths of the tree's folders in the text around the backticks.
    text = re.sub(r"`[^`]+`", " ", line)
    text = re.sub(r"\]\([^)]*\)", "]", text)  # link targets are relative to docs/
    for token in re.findall(r"(?<![\w./~<-])\.?[\w][\w.*-]*(?:/[\w.*<>-]+)+/?", text):
        token = token.rstrip(".")
        if token.split("/")[0] in roots and "<" not in token and not path_exists(token):
            miss(number, f"{token}: no such file or folder in the tree")
    for token in re.findall(r"(?<![\w./~<>*-])[\w-]+\.(?:cpp|h)\b(?![\w/.])", text):
        if not path_exists(token):
            miss(number, f"{token}: no file of that name in the tree")

sys.stdout.flush()
if status:
    print("check-architecture.sh: docs/architecture.md names what the tree does not hold", file=sys.stderr)
sys.exit(status)
EOF
