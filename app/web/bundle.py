#!/usr/bin/env python3
"""Writes the page's files in one bundle, gulpo.data, as engine/core/FileBundle.h reads it.

    bundle.py OUT PATH=FILE...

Each PATH is the name the game opens the file by (/assets.pack); the bundle is replaced only
when its bytes change, so an unchanged build leaves it (and its compressed copies) alone.
"""
import os
import struct
import sys


def main(arguments):
    if len(arguments) < 2 or any("=" not in pair for pair in arguments[1:]):
        sys.exit("usage: bundle.py OUT PATH=FILE...")
    out = arguments[0]
    pairs = [pair.split("=", 1) for pair in arguments[1:]]
    if len({path for path, _ in pairs}) != len(pairs):
        sys.exit("bundle.py: a path is given twice")
    data = bytearray(b"GULPDATA" + struct.pack("<I", len(pairs)))
    for path, source in pairs:
        with open(source, "rb") as handle:
            content = handle.read()
        name = path.encode()
        data += struct.pack("<I", len(name)) + name + struct.pack("<I", len(content)) + content
    if os.path.exists(out):
        with open(out, "rb") as handle:
            if handle.read() == data:
                return
    with open(out + ".partial", "wb") as handle:
        handle.write(data)
    os.replace(out + ".partial", out)


if __name__ == "__main__":
    main(sys.argv[1:])
