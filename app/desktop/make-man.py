#!/usr/bin/env python3
"""Writes the man page from its template, with the OPTIONS section made from `gulpo --help`, so
that the page and the program never disagree about the options.

    make-man.py GULPO TEMPLATE OUTPUT VERSION DATE

The template's @VERSION@ and @DATE@ (the release's) are filled in too.

The help text is read as: a usage line, a preamble (which names the hosts by letter, "W the
window"), then one entry per option, "  [HOSTS]  --name[, -n] [VALUE]  text", whose text goes on
in the lines indented below it. A line that is not indented starts a paragraph of its own."""
import re
import subprocess
import sys

OPTION = re.compile(r"^\s+((?:[A-Z]\s+)*)(-[^\s,]+(?:,\s*-[^\s,]+)*(?:\s\S+)?)(?:\s{2,}(.*))?$")
HOST = re.compile(r"\b([A-Z]) (the [^,.]+)")
DASHES = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")


def text(line):
    """Plain text as roff: backslashes kept, no line read as a request, options as minus signs."""
    line = line.replace("\\", "\\e")
    line = DASHES.sub(lambda m: m.group(1).replace("-", "\\-"), line)
    return "\\&" + line if line.startswith((".", "'")) else line


def tag(synopsis):
    """`--name, -n VALUE` as bold names and an italic value."""
    words = synopsis.replace(",", " ").split()
    names = ["\\fB%s\\fR" % word.replace("-", "\\-") for word in words if word.startswith("-")]
    values = [text(word) for word in words if not word.startswith("-")]
    return ", ".join(names) + "".join(" \\fI%s\\fR" % value for value in values)


def parse(help_text):
    """The preamble's lines, and the entries in order: an option as (hosts, tag, text lines), a
    paragraph as ([], None, its line). A line indented at least as far as the text of the option
    above it goes on with that text, even when it starts with an option's name."""
    lines = help_text.splitlines()
    if not lines or not lines[0].startswith("usage:"):
        sys.exit("make-man.py: gulpo --help does not start with a usage line")
    preamble, items = [], []
    text_column = None
    for line in lines[1:]:
        indent = len(line) - len(line.lstrip())
        match = OPTION.match(line)
        if not line.strip():
            continue
        if text_column is not None and indent >= text_column:
            items[-1][2].append(line.strip())
        elif match:
            hosts, synopsis, first = match.groups()
            items.append((hosts.split(), synopsis, [first] if first else []))
            text_column = match.start(3) if first else match.start(2) + 1
        elif items:
            items.append(([], None, [line.strip()]))
            text_column = None
        else:
            preamble.append(line.strip())
    if not any(synopsis for _, synopsis, _ in items):
        sys.exit("make-man.py: found no option in gulpo --help")
    return preamble, items


def options_section(help_text):
    preamble, items = parse(help_text)
    hosts = dict(HOST.findall(" ".join(preamble)))
    out = [".PP", text(" ".join(preamble))] if preamble else []
    for letters, synopsis, lines in items:
        if synopsis is None:
            out += [".PP", text(" ".join(lines))]
            continue
        out += [".TP", tag(synopsis), text(" ".join(lines))]
        if letters:
            names = [hosts.get(letter, letter) for letter in letters]
            out += [".br", "(%s)" % text(" and ".join(names))]
    return "\n".join(out)


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: make-man.py GULPO TEMPLATE OUTPUT VERSION DATE")
    gulpo, template, output, version, date = sys.argv[1:]
    help_text = subprocess.run([gulpo, "--help"], check=True, capture_output=True, text=True).stdout
    with open(template, encoding="utf-8") as file:
        page = file.read()
    if "@OPTIONS@" not in page:
        sys.exit("make-man.py: %s has no @OPTIONS@" % template)
    with open(output, "w", encoding="utf-8") as file:
        page = page.replace("@VERSION@", version).replace("@DATE@", date)
        file.write(page.replace("@OPTIONS@", options_section(help_text)))


if __name__ == "__main__":
    main()
