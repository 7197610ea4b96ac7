#!/usr/bin/python3
"""The peer check: tolvaner-batch against ezdxf on real drawings.

For every drawing that ezdxf reads, the built tolvaner-batch removes a few
selections of entity types on layers, and ezdxf must read each result. The
result's model space (and the active paper space, the other half of the
ENTITIES section) must then hold exactly the entities that ezdxf keeps when
it deletes the same types on the same layers from the source itself, under
the same name rules:

- a layer name is the text of the record's layer value in the drawing's own
  encoding (UTF-8 from AC1021 on, else the code page $DWGCODEPAGE names, else
  932), with \\U+XXXX escapes in a drawing that is not UTF-8; a value that does
  not decode matches nothing; a record without a layer is kept;
- a listed name matches exactly; one holding "*" (any run of characters) or
  "?" (one character) is a wildcard over the whole name; a listed "g-l" (hex
  digit, "-", hex digit), or a wildcard, also matches the names that carry
  the Jw_cad number it matches, "_g-l_<anything>" and "g-l <anything>" (a
  blank or an ideographic space after the digits), the digits without
  regard to case; --exact-layers turns off both wildcards and numbers;
- a deleted POLYLINE takes its VERTEX and SEQEND, a deleted INSERT its ATTRIB
  and SEQEND: ezdxf holds those as parts of the entity.

Entities are compared one by one, in order: the type, the handle (when
every entity of the drawing carries one and ezdxf keeps them all; ezdxf
makes up the others), the layer, the colour (7 on every kept entity that
has one, under the colour option; as in the source otherwise) and every
other attribute ezdxf reads, for the entity's vertices, attributes and
SEQEND too. Binary drawings, and drawings
without an ENTITIES section, must be refused with the not-DXF message and
nothing written.

Prints one line per drawing and ends with "N passed, N failed"; the exit
status is 1 when a drawing failed, 2 when the check could not run.
"""

import argparse
import collections
import concurrent.futures
import io
import logging
import os
import re
import subprocess
import sys
import tempfile

try:
    import ezdxf
    from ezdxf import recover
    from ezdxf.lldxf.encoding import decode_dxf_unicode
    from ezdxf.lldxf.tagger import ascii_tags_loader
    from ezdxf.sections.table import Table
except ImportError as error:  # the wrapper says how to install it
    print(f"peer_check.py: ezdxf is missing ({error}); run scripts/install-deps.sh",
          file=sys.stderr)
    sys.exit(2)

NOT_DXF_MESSAGE = "ファイルが壊れているか、ＤＸＦファイルではありません。"
BINARY_SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"
WINDOW_MAX_LINES = 64000
MAX_TYPES = 9
MAX_LAYERS = 256
HEX_DIGITS = set("0123456789abcdefABCDEF")

# $DWGCODEPAGE values and the Python codec of the code page each names; any
# other value, or none, means 932 (Jw_cad writes none).
CODE_PAGES = {"ANSI_932": "cp932", "DOS932": "cp932", "ANSI_874": "cp874",
              "ANSI_936": "gbk", "ANSI_949": "cp949", "ANSI_950": "cp950"}
CODE_PAGES.update({f"ANSI_{n}": f"cp{n}" for n in range(1250, 1259)})


# ---------------------------------------------------------------- the drawing

class Drawing:
    """What the check needs to know of a source file before ezdxf loads it."""

    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path)
        with open(path, "rb") as f:
            data = f.read()
        self.binary = data.startswith(BINARY_SENTINEL)
        self.lines = data.count(b"\n") + (0 if data.endswith(b"\n") or not data else 1)
        self.acad_version = ""
        self.code_page = ""
        self.has_entities = False
        self.handles = False
        self.raw_handles = set()
        if not self.binary:
            self._scan(data)
        self.utf8 = self.acad_version >= "AC1021"
        if self.utf8:
            self.encoding = "utf-8"
        else:
            self.encoding = CODE_PAGES.get(self.code_page.strip().upper(), "cp932")

    def _scan(self, data):
        """Header variables, and whether every entity record carries a handle,
        from ezdxf's own tag reader (bytes as latin-1, so nothing fails to decode)."""
        tags = ascii_tags_loader(io.StringIO(data.decode("latin-1"), newline=None))
        previous = None
        wanted = None
        section = None
        records = 0
        in_record = False
        try:
            for code, value in tags:
                if previous == (0, "SECTION") and code == 2:
                    section = value
                    if value == "ENTITIES":
                        self.has_entities = True
                elif code == 0 and value == "ENDSEC":
                    section = None
                    in_record = False
                if section == "HEADER":
                    if code == 9:
                        wanted = value
                    elif wanted == "$ACADVER" and code == 1:
                        self.acad_version = value.strip()
                    elif wanted == "$DWGCODEPAGE" and code == 3:
                        self.code_page = value.strip()
                elif section == "ENTITIES":
                    if code == 0:
                        records += 1
                        in_record = True
                    elif code == 5 and in_record:
                        self.raw_handles.add(value)
                        in_record = False
                previous = (code, value)
        except Exception:  # a broken tag structure: ezdxf's loaders will say more
            pass
        self.handles = records > 0 and len(self.raw_handles) == records

    def trust_handles_of(self, doc):
        """ezdxf gives new handles to some it reads (duplicates, odd ones):
        handles are compared only when ezdxf kept every one of the file's."""
        self.handles = all(part.dxf.handle in self.raw_handles
                           for entity in entities_section(doc) for part in parts(entity))


def set_up_ezdxf():
    # The repairing reader logs each value it repairs; the verdicts say enough.
    logging.getLogger("ezdxf").setLevel(logging.ERROR)
    tolerate_nameless_table_records()


def tolerate_nameless_table_records():
    """Jw_cad writes AC1009 drawings whose VPORT record carries the subclass
    markers of later versions; ezdxf 0.18 then reads no name for it and
    refuses the whole drawing, though nothing in the ENTITIES section depends
    on it. Such a record is filed under the empty name instead."""
    key = Table.key
    Table.key = staticmethod(lambda name: key("" if name is None else name))


def has_nameless_viewport(doc):
    return any(v.dxf.get("name") is None for v in doc.viewports)


def load(path, drawing, mode):
    """The document as ezdxf reads it in the drawing's encoding; mode "recover"
    is ezdxf's repairing reader, for files its strict reader refuses."""
    if mode == "strict":
        return ezdxf.readfile(path, encoding=drawing.encoding)
    # The repairing reader finds the encoding itself and falls back on cp1252;
    # the tool's rule is given to it instead.
    saved = recover.detect_encoding
    recover.detect_encoding = lambda tags: drawing.encoding
    try:
        doc, _ = recover.readfile(path)
    finally:
        recover.detect_encoding = saved
    return doc


def entities_section(doc):
    """The entities of the ENTITIES section: model space, then the active paper space."""
    return list(doc.modelspace()) + list(doc.layouts.active_layout())


def layer_text(entity, drawing, mode):
    """The entity's layer as the tool compares it, or None without a layer."""
    if not entity.dxf.hasattr("layer"):
        return None
    name = entity.dxf.layer
    if not drawing.utf8 and mode == "strict":
        name = decode_dxf_unicode(name)  # the repairing reader has done it
    return name


def decodes(text):
    return not any("\udc80" <= c <= "\udcff" for c in text)


def is_group_number(name):
    return len(name) == 3 and name[1] == "-" and name[0] in HEX_DIGITS and name[2] in HEX_DIGITS


def wildcard(name):
    """A listed name with "*" or "?" as a regular expression over the whole
    name; Python's strings hold code points, one character each."""
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c)
                              for c in name), re.DOTALL)


def group_number_of(layer):
    """The Jw_cad number a layer name carries, upper case, or None."""
    if len(layer) >= 5 and layer[0] == "_" and layer[4] == "_":
        number = layer[1:4]
    elif len(layer) >= 4 and layer[3] in " \u3000":
        number = layer[:3]
    else:
        return None
    return number.upper() if is_group_number(number) else None


class Selection:
    def __init__(self, label, types, layers, black=False, exact=False):
        self.label = label
        self.types = types
        self.layers = layers
        self.black = black
        self.exact = exact
        self.group_numbers = {n.upper() for n in layers if is_group_number(n)}
        self.wildcards = [] if exact else [
            (wildcard(n), wildcard(n.upper())) for n in layers if "*" in n or "?" in n]

    def matches_layer(self, layer):
        if layer is None or not decodes(layer):
            return False
        if layer in self.layers:
            return True
        if self.exact:
            return False
        if any(whole.fullmatch(layer) for whole, _ in self.wildcards):
            return True
        number = group_number_of(layer)
        if number is None:
            return False
        return number in self.group_numbers or any(
            upper.fullmatch(number) for _, upper in self.wildcards)

    def removes(self, entity, drawing, mode):
        return (entity.dxftype() in self.types
                and self.matches_layer(layer_text(entity, drawing, mode)))

    def arguments(self):
        args = ["-t", ",".join(self.types), "-l", ",".join(self.layers)]
        if self.black:
            args.append("-k")
        if self.exact:
            args.append("--exact-layers")
        return args

    def describe(self):
        text = f"{self.label}: -t {','.join(self.types)} -l {','.join(self.layers)}"
        if len(text) > 160:
            text = text[:157] + "..."
        return text + (" -k" if self.black else "") + (" --exact-layers" if self.exact else "")


# ------------------------------------------------------- choosing selections

def usable_in_list(name):
    return name is not None and name != "" and "," not in name and decodes(name)


def choose_selections(doc, drawing, mode):
    """A few selections from what the drawing holds: common types on the
    commonest layer, most types on every second layer with the colour option,
    the chained types, non-ASCII names, and the Jw_cad form with and without
    --exact-layers."""
    pairs = [(e.dxftype(), layer_text(e, drawing, mode)) for e in entities_section(doc)]
    pairs = [(t, l) for t, l in pairs if usable_in_list(l) and "," not in t]
    if not pairs:  # nothing to remove: the result must be the drawing as it was
        return [Selection("nothing there", ["LINE"], ["0"], black=True)]

    by_layer = collections.Counter(l for _, l in pairs)
    layers = sorted(by_layer)
    commonest = max(layers, key=lambda l: (by_layer[l], l))
    types_on = collections.Counter(t for t, l in pairs if l == commonest)
    all_types = [t for t, _ in collections.Counter(t for t, _ in pairs).most_common(MAX_TYPES)]

    selections = [
        Selection("commonest layer", [t for t, _ in types_on.most_common(2)], [commonest]),
        Selection("every second layer, colour 7", all_types,
                  layers[::2][:MAX_LAYERS] if len(layers) > 1 else layers, black=True),
    ]
    chained = [t for t in ("POLYLINE", "INSERT") if any(t == p for p, _ in pairs)]
    if chained:
        chain_layers = sorted({l for t, l in pairs if t in chained})[:MAX_LAYERS]
        selections.append(Selection("chains", chained, chain_layers))
    non_ascii = sorted({l for _, l in pairs if not l.isascii()})[:MAX_LAYERS]
    if non_ascii:
        types = sorted({t for t, l in pairs if l in non_ascii})[:MAX_TYPES]
        selections.append(Selection("non-ASCII names", types, non_ascii))
    jw = sorted({l for _, l in pairs if group_number_of(l) is not None})
    if jw:
        types = sorted({t for t, l in pairs if l in jw})[:MAX_TYPES]
        # Upper case, as the window builds them, against Jw_cad's lower-case digits.
        numbers = sorted({group_number_of(l) for l in jw})
        selections.append(Selection("Jw_cad form", types, numbers))
        selections.append(Selection("Jw_cad form off", types, numbers, exact=True))
        # Every layer of the first number's group, by a wildcard.
        group = [numbers[0][0] + "-?"]
        selections.append(Selection("Jw_cad group by wildcard", types, group))
    # The commonest layer's first character and "*", its last one after "?",
    # and every layer: wildcards over the whole name.
    patterns = [commonest[0] + "*", "?" * (len(commonest) - 1) + commonest[-1]]
    patterns = [p for p in patterns if "," not in p]
    if patterns:
        selections.append(Selection("wildcards", all_types, patterns))
        selections.append(Selection("wildcards off", all_types, patterns, exact=True))
    selections.append(Selection("every layer", all_types[:2], ["*"]))
    return selections


# ------------------------------------------------------------- the comparison

def attributes(entity):
    attrs = entity.dxf.all_existing_dxf_attribs()
    for name in ("handle", "owner", "layer", "color"):
        attrs.pop(name, None)
    return attrs


def parts(entity):
    """The entity and the records ezdxf holds inside it."""
    found = [entity]
    if entity.dxftype() == "POLYLINE":
        found += list(entity.vertices)
    elif entity.dxftype() == "INSERT":
        found += list(entity.attribs)
    seqend = getattr(entity, "seqend", None)
    if seqend is not None and len(found) > 1:
        found.append(seqend)
    return found


def record(entity, drawing, mode, handles, black):
    """What must match, part by part; under the colour option an entity
    that has a colour expects 7."""
    rows = []
    for part in parts(entity):
        color = part.dxf.get("color") if part.dxf.hasattr("color") else None
        if black and color is not None:
            color = 7
        rows.append((part.dxftype(), part.dxf.handle if handles else None,
                     layer_text(part, drawing, mode), color, attributes(part)))
    return rows


def expected_records(doc, drawing, mode, selection):
    """What ezdxf keeps when it deletes the selection from the source itself."""
    spaces = [doc.modelspace(), doc.layouts.active_layout()]
    removed = 0
    for space in spaces:
        for entity in [e for e in space if selection.removes(e, drawing, mode)]:
            space.delete_entity(entity)  # takes a POLYLINE's vertices, an INSERT's attributes
            removed += 1
    kept = [record(e, drawing, mode, drawing.handles, selection.black)
            for space in spaces for e in space]
    return kept, removed


def first_difference(expected, actual):
    for i, (want, got) in enumerate(zip(expected, actual)):
        if want != got:
            for w, g in zip(want, got):
                if w[:4] != g[:4]:
                    return f"entity {i + 1}: expected {show(w)}, the output holds {show(g)}"
                if w != g:
                    names = sorted(k for k in set(w[4]) | set(g[4]) if w[4].get(k) != g[4].get(k))
                    changed = ", ".join(f"{k} {w[4].get(k)!r} -> {g[4].get(k)!r}" for k in names)
                    return f"entity {i + 1} ({show(w)}): attributes changed: {changed}"
            return (f"entity {i + 1} ({show(want[0])}): expected {len(want)} parts, "
                    f"the output holds {len(got)}")
    if len(expected) > len(actual):
        return f"entity {len(actual) + 1} ({show(expected[len(actual)][0])}) is missing"
    return f"the output holds an extra entity {show(actual[len(expected)][0])}"


def show(row):
    type_, handle, layer, color, _ = row
    return f"{type_}{f' #{handle}' if handle else ''} on {layer!r} colour {color}"


# ------------------------------------------------------------------- running

def run_tool(batch, source, output, arguments):
    return subprocess.run([batch, *arguments, "-o", output, source], stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=120)


def check_refused(batch, drawing, why, scratch):
    output = os.path.join(scratch, "refused.dxf")
    done = run_tool(batch, drawing.path, output, ["-t", "LINE", "-l", "0"])
    stderr = done.stderr.decode("utf-8", "replace")
    if done.returncode == 1 and NOT_DXF_MESSAGE in stderr and not os.path.exists(output):
        return "PASS", f"refused as it must be ({why})"
    return "FAIL", (f"{why}: expected the not-DXF message, exit status 1 and nothing written; "
                    f"got status {done.returncode}, {stderr.strip()!r}, "
                    f"{'a file written' if os.path.exists(output) else 'nothing written'}")


def read_source(drawing):
    """The source as ezdxf reads it, and how; or None and why it cannot."""
    errors = []
    for mode in ("strict", "recover"):
        try:
            return load(drawing.path, drawing, mode), mode, None
        except Exception as error:
            errors.append(f"{type(error).__name__}: {error}")
    return None, None, "ezdxf cannot read it: " + "; ".join(errors)


def check_selection(batch, drawing, mode, selection, output, extra):
    """How many entities ezdxf removes, and what went wrong (None: nothing)."""
    expected, removed = expected_records(load(drawing.path, drawing, mode), drawing, mode,
                                         selection)
    done = run_tool(batch, drawing.path, output, extra + selection.arguments())
    if done.returncode != 0 or not os.path.exists(output):
        message = done.stderr.decode("utf-8", "replace").strip().replace("\n", " / ")
        written = "a file written" if os.path.exists(output) else "nothing written"
        return removed, f"exit status {done.returncode}, {written}: {message!r}"
    try:
        result = load(output, drawing, mode)
    except Exception as error:
        return removed, f"ezdxf cannot read the output: {type(error).__name__}: {error}"
    actual = [record(e, drawing, mode, drawing.handles, False)
              for e in entities_section(result)]
    return removed, None if expected == actual else first_difference(expected, actual)


def check_drawing(batch, path):
    drawing = Drawing(path)
    with tempfile.TemporaryDirectory(prefix="tolvaner-peer.") as scratch:
        if drawing.binary:
            return check_refused(batch, drawing, "binary DXF", scratch)
        doc, mode, why = read_source(drawing)
        if doc is None:
            return "SKIP", why
        if not drawing.has_entities:
            return check_refused(batch, drawing, "no ENTITIES section", scratch)
        notes = [drawing.encoding]
        if drawing.handles:
            drawing.trust_handles_of(doc)
            notes.append("handles" if drawing.handles else "handles renumbered by ezdxf")
        extra = ["--max-lines", "0"] if drawing.lines > WINDOW_MAX_LINES else []
        notes += ["--max-lines 0"] if extra else []
        notes += [] if mode == "strict" else ["read by ezdxf's repairing reader"]
        notes += ["a nameless VPORT record tolerated"] if has_nameless_viewport(doc) else []

        selections = choose_selections(doc, drawing, mode)
        failures = []
        removed_in_all = 0
        for n, selection in enumerate(selections):
            output = os.path.join(scratch, f"result{n}.dxf")
            removed, failure = check_selection(batch, drawing, mode, selection, output, extra)
            removed_in_all += removed
            if failure:
                failures.append(f"{selection.describe()}: {failure}")
        summary = (f"{len(entities_section(doc))} entities, {len(selections)} selections "
                   f"removing {removed_in_all} in all; {', '.join(notes)}")
        if failures:
            return "FAIL", summary + "".join(f"\n    {f}" for f in failures)
        return "PASS", summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--batch", required=True, help="the built tolvaner-batch")
    parser.add_argument("--corpus", required=True, help="the folder of drawings")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("files", nargs="*", help="only these file names of the corpus")
    options = parser.parse_args()

    if not os.access(options.batch, os.X_OK):
        print(f"peer_check.py: no program at {options.batch}", file=sys.stderr)
        return 2
    names = options.files or sorted(f for f in os.listdir(options.corpus)
                                    if f.lower().endswith(".dxf"))
    if not names:
        print(f"peer_check.py: no drawings in {options.corpus}", file=sys.stderr)
        return 2
    paths = [os.path.join(options.corpus, n) for n in names]
    print(f"Peer check: {options.batch} against ezdxf {ezdxf.__version__}, "
          f"{len(paths)} drawings in {options.corpus}")

    counts = collections.Counter()
    with concurrent.futures.ProcessPoolExecutor(
            max_workers=max(1, options.jobs), initializer=set_up_ezdxf) as pool:
        futures = [pool.submit(check_drawing, options.batch, p) for p in paths]
        for name, future in zip(names, futures):
            try:
                verdict, text = future.result()
            except Exception as error:  # a fault of the check itself still fails it
                verdict, text = "FAIL", f"the check broke: {type(error).__name__}: {error}"
            counts[verdict] += 1
            print(f"{verdict} {name}: {text}", flush=True)
    if counts["SKIP"]:
        print(f"{counts['SKIP']} skipped (ezdxf cannot read them)")
    print(f"{counts['PASS']} passed, {counts['FAIL']} failed")
    return 1 if counts["FAIL"] else 0


if __name__ == "__main__":
    sys.exit(main())
