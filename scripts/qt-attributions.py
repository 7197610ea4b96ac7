#!/usr/bin/env python3
"""Prints the notices of the third-party code in a Qt source tree, as its
qt_attribution.json files list it: for each component its name, version,
licence, copyright lines and the full text of its licence files. The Windows
packages ship the result beside Qt's DLLs, which hold that code.
Usage: qt-attributions.py QT_SOURCE_DIR > THIRD-PARTY-NOTICES.txt"""
import json
import pathlib
import sys


def entries(path):
    # Some of these files hold raw tabs inside strings.
    data = json.loads(path.read_text(encoding="utf-8"), strict=False)
    return data if isinstance(data, list) else [data]


def as_list(value):
    if value is None:
        return []
    return value if isinstance(value, list) else [value]


def main():
    source = pathlib.Path(sys.argv[1])
    found = sorted(p for p in (source / "src").rglob("qt_attribution.json"))
    if not found:
        sys.exit(f"qt-attributions.py: no qt_attribution.json under {source / 'src'}")
    out = sys.stdout
    out.write("Third-party code in Qt's DLLs, with the notices its licences ask for\n")
    out.write("(from the qt_attribution.json files of the Qt source these DLLs were built from)\n\n")
    for path in found:
        for entry in entries(path):
            out.write("=" * 78 + "\n")
            out.write(f"{entry.get('Name', entry.get('Id', '?'))}")
            if entry.get("Version"):
                out.write(f" {entry['Version']}")
            out.write(f"\n  in {path.parent.relative_to(source)}\n")
            out.write(f"  License: {entry.get('License', '?')}\n")
            for line in as_list(entry.get("Copyright")):
                for part in str(line).splitlines():
                    out.write(f"  {part}\n")
            files = as_list(entry.get("LicenseFile")) + as_list(entry.get("LicenseFiles"))
            for name in files:
                text_path = path.parent / name
                out.write("-" * 78 + "\n")
                if text_path.is_file():
                    out.write(text_path.read_text(encoding="utf-8", errors="replace").rstrip() + "\n")
                else:
                    out.write(f"(licence file {name} is not in the source tree)\n")
            out.write("\n")


if __name__ == "__main__":
    main()
