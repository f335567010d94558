#!/usr/bin/env python3
"""The game's translations: the template made from its texts, and the checks on the PO files.

  i18n.py pot                  writes assets/i18n/gulpo.pot from the sources (xgettext, the
                               markers Tr, TrN and TrMark) and the texts of the assets
  i18n.py update               writes the template, then merges it into every PO file
                               (msgmerge: new texts come in untranslated, gone ones go obsolete)
  i18n.py check [--root DIR]   fails on a text of the sources or assets missing from the
                               template (or one the template has that they do not), on a PO file
                               whose texts differ from the template's, on an untranslated or fuzzy
                               entry, on a {placeholder} that differs from its English, and on
                               anything `msgfmt --check --statistics` complains about
  i18n.py glyphs PO... --output FILE [--names] [--latin-names PO...]
                               writes the characters the PO files' translations use, for the font
                               cut (pyftsubset --text-file); with --names, those of the languages'
                               own names (their X-Language-Name) that are not Latin, which the
                               picker draws with a face of their own; with --latin-names, also
                               the Latin ones of those catalogs' names, which it draws with the
                               game's face
  i18n.py headers PO... --output DIR
                               writes each PO file's header alone (its language, name, plural
                               rule and face) into DIR: the page lists every language from them
                               and fetches a language's whole file when it is chosen
  i18n.py truetype FONT        turns a cut face's cubic (CFF) outlines into quadratic TrueType
                               ones in place: the engine's glyph fields are made from TrueType
                               outlines (Noto Sans CJK is CFF). Needs fontTools, so it runs under
                               the Python that pyftsubset runs under.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["framework", "game", "app"]
KEYWORDS = ["--keyword=Tr", "--keyword=TrN:1,2", "--keyword=TrMark"]
# The texts players see that live in the assets: (file, a path of keys where "*" is every item
# of a list, the field holding the text).
ASSET_TEXTS = [("assets/GameSettings.json", ["successCaptions", "*"], "text"),
               ("assets/LooksSettings.json", ["looks", "*"], "name"),
               ("assets/LooksSettings.json", ["themes", "*"], "name")]
PLACEHOLDER = re.compile(r"\{[A-Za-z_][A-Za-z0-9_]*\}")


def sources(root):
    found = []
    for folder in SOURCE_DIRS:
        for path in glob.glob(os.path.join(root, folder, "**", "*.[ch]*"), recursive=True):
            if path.endswith((".cpp", ".h")):
                found.append(os.path.relpath(path, root))
    return sorted(found)


def po_string(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"%s"' % escaped


def asset_entries(root):
    """The asset texts as POT entries, each with the file it comes from."""
    entries = []
    for relative, path, field in ASSET_TEXTS:
        # A tree without the asset (a test's small one) has none of its texts; a template that
        # still lists them fails the check as texts nothing shows.
        if not os.path.exists(os.path.join(root, relative)):
            continue
        with open(os.path.join(root, relative), encoding="utf-8") as handle:
            values = [json.load(handle)]
        for key in path:
            values = [item for value in values for item in value] if key == "*" else [
                value[key] for value in values]
        for value in values:
            entries.append("#: %s\nmsgid %s\nmsgstr \"\"\n" % (relative, po_string(value[field])))
    return "\n".join(entries)


def make_pot(root, output):
    with tempfile.TemporaryDirectory() as scratch:
        code = os.path.join(scratch, "code.pot")
        # Files without line numbers, so the template changes only when a text does.
        made = subprocess.run(["xgettext", "--language=C++", "--from-code=UTF-8", "-k"] +
                              KEYWORDS + ["--add-comments=TRANSLATORS:", "--package-name=gulpo",
                                          "--msgid-bugs-address=", "--add-location=file",
                                          "--sort-by-file", "--output=" + code] + sources(root),
                              cwd=root, capture_output=True, text=True)
        if made.returncode != 0:
            sys.exit(made.stderr)
        assets = os.path.join(scratch, "assets.pot")
        with open(assets, "w", encoding="utf-8") as handle:
            handle.write(asset_entries(root))
        # The assets' entries take the header of the sources' template.
        merged = os.path.join(scratch, "gulpo.pot")
        subprocess.run(["msgcat", "--use-first", "--add-location=file", "--output-file=" + merged,
                        code, assets], check=True)
        with open(merged, encoding="utf-8") as handle:
            text = handle.read().replace("# SOME DESCRIPTIVE TITLE.", "# The texts of Gulpo.", 1)
        # Written again only when a text changed, so its creation date says when that was.
        if not os.path.exists(output) or read_po(output) != read_po(merged):
            with open(output, "w", encoding="utf-8") as handle:
                handle.write(text)


def read_po(path):
    """msgid -> (list of msgstr forms, flags, msgid_plural) of the live entries, header left out."""
    entries = {}
    current = None
    field = None
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().splitlines()
    flags = []

    def finish():
        if current is not None and current["msgid"]:
            entries[current["msgid"]] = (current["forms"], current["flags"], current["plural"])

    for line in lines + [""]:
        line = line.strip()
        if line.startswith("#~"):
            continue
        if line.startswith("#,"):
            flags = [flag.strip() for flag in line[2:].split(",")]
            continue
        if not line or line.startswith("#"):
            continue
        keyword, _, rest = line.partition(" ")
        if line.startswith('"'):
            value = json.loads(line)
        elif keyword == "msgid":
            finish()
            current = {"msgid": "", "forms": [], "flags": flags, "plural": None}
            flags = []
            field = "msgid"
            value = json.loads(rest)
        elif keyword == "msgid_plural":
            field = "plural"
            current["plural"] = ""
            value = json.loads(rest)
        elif keyword == "msgstr" or keyword.startswith("msgstr["):
            current["forms"].append("")
            field = "form"
            value = json.loads(rest)
        else:
            continue
        if field == "form":
            current["forms"][-1] += value
        else:
            current[field] += value
    finish()
    return entries


def check(root):
    problems = []
    i18n = os.path.join(root, "assets", "i18n")
    template_path = os.path.join(i18n, "gulpo.pot")
    if not os.path.exists(template_path):
        return ["%s: missing (make it with tools/i18n.py pot)" % template_path]
    template = read_po(template_path)
    with tempfile.TemporaryDirectory() as scratch:
        fresh_path = os.path.join(scratch, "fresh.pot")
        make_pot(root, fresh_path)
        fresh = read_po(fresh_path)
    for msgid in sorted(set(fresh) - set(template)):
        problems.append("gulpo.pot lacks %r (run tools/i18n.py update)" % msgid)
    for msgid in sorted(set(template) - set(fresh)):
        problems.append("gulpo.pot has %r, which no source or asset shows any more" % msgid)
    catalogs = sorted(glob.glob(os.path.join(i18n, "*.po")))
    if not catalogs:
        problems.append("%s holds no PO file" % i18n)
    for path in catalogs:
        name = os.path.basename(path)
        statistics = subprocess.run(["msgfmt", "--check", "--statistics", "--output-file=/dev/null",
                                     path], capture_output=True, text=True)
        report = statistics.stderr.strip()
        if statistics.returncode != 0 or "fuzzy" in report or "untranslated" in report:
            problems.append("%s: msgfmt says: %s" % (name, report))
        entries = read_po(path)
        for msgid in sorted(set(template) - set(entries)):
            problems.append("%s lacks %r" % (name, msgid))
        for msgid in sorted(set(entries) - set(template)):
            problems.append("%s has %r, which the template does not" % (name, msgid))
        for msgid, (forms, flags, plural) in sorted(entries.items()):
            if msgid not in template:
                continue
            if "fuzzy" in flags:
                problems.append("%s: %r is fuzzy" % (name, msgid))
            if not forms or any(not form for form in forms):
                problems.append("%s: %r is untranslated" % (name, msgid))
            wanted = sorted(PLACEHOLDER.findall(msgid + (plural or "")))
            for form in forms:
                if form and sorted(set(PLACEHOLDER.findall(form))) != sorted(set(wanted)):
                    problems.append("%s: %r has placeholders %s; its English has %s" % (
                        name, form, sorted(set(PLACEHOLDER.findall(form))), sorted(set(wanted))))
    return problems


def language_name(path):
    with open(path, encoding="utf-8") as handle:
        found = re.search(r'^"X-Language-Name: (.*)\\n"$', handle.read(), re.M)
    return found.group(1) if found else ""


# Latin names are drawn with the game's own face, which has their letters; the picker's names face
# holds the rest.
LATIN_END = 0x24F


def glyphs(paths, output, names, latin_names):
    used = set()
    for path in paths:
        if names:
            used.update(c for c in language_name(path) if ord(c) > LATIN_END)
            continue
        used.update(language_name(path))
        for forms, _, _ in read_po(path).values():
            for form in forms:
                used.update(form)
    for path in latin_names:
        used.update(c for c in language_name(path) if ord(c) <= LATIN_END)
    used.discard("\n")
    with open(output + ".part", "w", encoding="utf-8") as handle:
        handle.write("".join(sorted(used)) + "\n")
    os.replace(output + ".part", output)


# The header fields the game reads (framework/core/Translation.cpp); the page downloads no others.
GAME_FIELDS = ("Plural-Forms:", "X-Language-Name:", "X-Glyphs:")


def kept_fields(lines):
    """The header's lines of GAME_FIELDS, a field's continued lines with it."""
    kept, keep, starts = [], False, True
    for line in lines:
        if starts:
            keep = line[1:].startswith(GAME_FIELDS)
        if keep:
            kept.append(line)
        starts = line.endswith('\\n"')
    return kept


def headers(paths, output):
    os.makedirs(output, exist_ok=True)
    for path in paths:
        with open(path, encoding="utf-8") as handle:
            lines = handle.read().splitlines()
        start = lines.index('msgid ""')
        end = next((i for i in range(start, len(lines)) if not lines[i].strip()), len(lines))
        header = "\n".join(lines[start:start + 2] + kept_fields(lines[start + 2:end])) + "\n"
        target = os.path.join(output, os.path.basename(path))
        if not os.path.exists(target) or open(target, encoding="utf-8").read() != header:
            with open(target, "w", encoding="utf-8") as handle:
                handle.write(header)


def truetype(path):
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont, newTable

    font = TTFont(path)
    if "CFF " not in font:
        return
    order = font.getGlyphOrder()
    outlines = font.getGlyphSet()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(outlines)
        # Within a unit of the em's thousand; TrueType runs its outlines the other way round.
        outlines[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    for table in ("CFF ", "VORG"):
        if table in font:
            del font[table]
    glyf.compile(font)
    metrics = font["hmtx"]
    for name, glyph in glyphs.items():
        if hasattr(glyph, "xMin"):
            metrics[name] = (metrics[name][0], glyph.xMin)
    maxp = font["maxp"] = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 1 if field == "maxZones" else 0)
    maxp.compile(font)
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font.sfntVersion = "\0\1\0\0"
    font.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command",
                        choices=["pot", "update", "check", "glyphs", "headers", "truetype"])
    parser.add_argument("files", nargs="*")
    parser.add_argument("--root", default=ROOT)
    parser.add_argument("--output")
    parser.add_argument("--names", action="store_true")
    # glyphs: also the Latin letters of these catalogs' language names.
    parser.add_argument("--latin-names", nargs="+", default=[])
    args = parser.parse_args()
    i18n = os.path.join(args.root, "assets", "i18n")
    if args.command in ("pot", "update"):
        make_pot(args.root, os.path.join(i18n, "gulpo.pot"))
    if args.command == "update":
        for path in sorted(glob.glob(os.path.join(i18n, "*.po"))):
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", path,
                            os.path.join(i18n, "gulpo.pot")], check=True)
    if args.command == "check":
        problems = check(args.root)
        for problem in problems:
            print(problem, file=sys.stderr)
        return 1 if problems else 0
    if args.command == "glyphs":
        if not args.output:
            parser.error("glyphs needs --output")
        glyphs(args.files, args.output, args.names, args.latin_names)
    if args.command == "headers":
        if not args.output:
            parser.error("headers needs --output")
        headers(args.files, args.output)
    if args.command == "truetype":
        for path in args.files:
            truetype(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
