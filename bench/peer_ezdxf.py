#!/usr/bin/python3
"""The peer: ezdxf doing the tool's job on the same drawings.

  peer_ezdxf.py remove --types T,.. --layers L,.. --dest DIR FILE...
      reads each FILE, deletes the modelspace entities whose type and layer
      are both listed (a POLYLINE goes with its vertices), saves it into DIR
      under its own name; prints one JSON object with each file's seconds
      (read, delete, save) and the number of entities deleted
  peer_ezdxf.py count FILE...
      prints the number of modelspace entities of each FILE, as JSON

Run with Debian's python3 (/usr/bin/python3), where python3-ezdxf lives.
"""

import argparse
import json
import os
import sys
import time

import ezdxf


def remove(args):
    types = set(args.types.split(","))
    layers = set(args.layers.split(","))
    files = []
    for path in args.files:
        start = time.perf_counter()
        doc = ezdxf.readfile(path)
        msp = doc.modelspace()
        # Names compared exactly, as the tool does.
        doomed = [e for e in msp if e.dxftype() in types and e.dxf.layer in layers]
        for entity in doomed:
            msp.delete_entity(entity)
        doc.saveas(os.path.join(args.dest, os.path.basename(path)))
        seconds = time.perf_counter() - start
        files.append({"name": os.path.basename(path), "seconds": seconds,
                      "removed": len(doomed)})
    json.dump({"ezdxf": ezdxf.__version__, "files": files}, sys.stdout)
    print()


def count(args):
    json.dump({os.path.basename(p): len(ezdxf.readfile(p).modelspace()) for p in args.files},
              sys.stdout)
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    r = commands.add_parser("remove")
    r.add_argument("--types", required=True)
    r.add_argument("--layers", required=True)
    r.add_argument("--dest", required=True)
    r.add_argument("files", nargs="+")
    c = commands.add_parser("count")
    c.add_argument("files", nargs="+")
    args = parser.parse_args()
    remove(args) if args.command == "remove" else count(args)


if __name__ == "__main__":
    main()
