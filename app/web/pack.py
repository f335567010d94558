#!/usr/bin/env python3
"""Finishes the browser build's page (run by scripts/web after the build).

  pack.py SITE                         shortens the page's own files (index.html, loader.js,
                                       style.css) and the script (gulpo.js), then writes SITE/sw.js
                                       (the service worker, versioned by a hash of the page's
                                       files) and a .gz and a .br beside each file a server may
                                       send compressed
  pack.py SITE --single-file OUT.html  also writes the whole game as one HTML file: the script,
                                       the wasm and the data inlined, allowed to load nothing
"""
import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# What the service worker keeps, in the order the page needs them.
CACHED = ["index.html", "loader.js", "style.css", "manifest.webmanifest", "icon-192.png",
          "icon-512.png", "gulpo.js", "gulpo.wasm", "gulpo.data"]
COMPRESSED = (".html", ".js", ".css", ".wasm", ".data", ".webmanifest", ".ttf", ".po")
SINGLE_FILE_LIMIT = 2 * 1024 * 1024


def read(path, mode="rb"):
    with open(path, mode) as handle:
        return handle.read()


def write_if_changed(path, data):
    if os.path.exists(path) and read(path) == data:
        return
    with open(path, "wb") as handle:
        handle.write(data)


# What a browser never reads goes before the page ships: the comments of the page, the style
# and, with terser (minify.js), the scripts' long names. The build copies the sources over these
# files each time; a file shortened already comes out the same or as short.
def shorten(site):
    for script, options in (("loader.js", []), ("gulpo.js", ["--top-level"])):
        path = os.path.join(site, script)
        subprocess.run(["node", os.path.join(HERE, "minify.js"), path] + options, check=True,
                       env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
    style = os.path.join(site, "style.css")
    css = re.sub(r"/\*.*?\*/", "", read(style, "r"), flags=re.DOTALL)
    css = re.sub(r"\s*([{};,>])\s*", r"\1", re.sub(r"\s+", " ", css)).strip()
    write_if_changed(style, css.encode())
    page = os.path.join(site, "index.html")
    html = re.sub(r"^[ \t]*<!--.*?-->[ \t]*\n", "", read(page, "r"), flags=re.DOTALL | re.MULTILINE)
    if "<!--" in html:
        sys.exit("pack.py: index.html holds a comment that does not fill its own lines")
    write_if_changed(page, html.encode())


def write_service_worker(site):
    hashes = {name: hashlib.sha256(read(os.path.join(site, name))).hexdigest() for name in CACHED}
    version = hashlib.sha256(json.dumps(hashes).encode()).hexdigest()[:16]
    worker = read(os.path.join(HERE, "service-worker.js"), "r")
    worker = worker.replace("@VERSION@", version).replace("@HASHES@", json.dumps(hashes, indent=2))
    write_if_changed(os.path.join(site, "sw.js"), worker.encode())


# The languages' texts and glyph faces, fetched when a language is chosen, are served compressed
# too.
def compress(site):
    folders = [site] + [os.path.join(site, "i18n")] * os.path.isdir(os.path.join(site, "i18n"))
    for source in sorted(os.path.join(folder, name) for folder in folders
                         for name in os.listdir(folder)):
        name = os.path.basename(source)
        if not name.endswith(COMPRESSED) or not os.path.isfile(source):
            continue
        data = read(source)
        # mtime 0: the same build gives the same bytes.
        write_if_changed(source + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
        target = source + ".br"
        if not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(source):
            subprocess.run(["brotli", "--force", "--best", "--output=" + target, source], check=True)


def csp_hash(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()


def replace_once(html, old, new):
    if html.count(old) != 1:
        sys.exit("pack.py: index.html should hold %r exactly once" % old)
    return html.replace(old, new)


def single_file(site, out):
    html = read(os.path.join(site, "index.html"), "r")
    game = read(os.path.join(site, "gulpo.js"), "r")
    if re.search(r"</script", game, re.IGNORECASE):
        sys.exit("pack.py: gulpo.js holds </script and cannot be inlined")
    icon = "data:image/png;base64," + base64.b64encode(read(os.path.join(site, "icon-192.png"))).decode()
    # gulpo.js runs inside a function given the page's Module: its `var Module` is that one.
    files = ("window.gulpoInline = {\n"
             "  wasm: '%s',\n  data: '%s',\n  run: function (Module) {\n%s\n  }\n};" % (
                 base64.b64encode(read(os.path.join(site, "gulpo.wasm"))).decode(),
                 base64.b64encode(read(os.path.join(site, "gulpo.data"))).decode(), game))
    loader = read(os.path.join(site, "loader.js"), "r")
    style = read(os.path.join(site, "style.css"), "r")
    policy = ("default-src 'none'; script-src %s %s 'wasm-unsafe-eval'; style-src %s; img-src data:"
              % (csp_hash(files), csp_hash(loader), csp_hash(style)))
    html = re.sub(r'<meta http-equiv="Content-Security-Policy" content="[^"]*">',
                  lambda _: '<meta http-equiv="Content-Security-Policy" content="%s">' % policy, html)
    if policy not in html:
        sys.exit("pack.py: index.html has no Content-Security-Policy to replace")
    html = replace_once(html, '<link rel="manifest" href="manifest.webmanifest">\n', "")
    html = replace_once(html, '<link rel="stylesheet" href="style.css">', "<style>%s</style>" % style)
    html = html.replace('href="icon-192.png"', 'href="%s"' % icon).replace('src="icon-192.png"', 'src="%s"' % icon)
    if "icon-192.png" in html or "preload" in html:
        sys.exit("pack.py: index.html names a file the single file cannot hold")
    html = replace_once(html, '<script src="loader.js" defer></script>',
                        "<script>%s</script>\n<script>%s</script>" % (files, loader))
    data = html.encode()
    if len(data) > SINGLE_FILE_LIMIT:
        sys.exit("pack.py: %s would be %d bytes, over the %d allowed" % (out, len(data), SINGLE_FILE_LIMIT))
    write_if_changed(out, data)
    print("pack.py: %s, %d bytes" % (out, len(data)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--single-file", metavar="OUT")
    options = parser.parse_args()
    shorten(options.site)
    write_service_worker(options.site)
    compress(options.site)
    if options.single_file:
        single_file(options.site, options.single_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
