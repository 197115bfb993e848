#!/usr/bin/env python3
"""Checks the include rules of src/.

- Third-party engine headers (curl, ICU, iconv, PCRE2) are included only inside the
  engine's own folder under platform/.
- text/, net/, monitor/ and platform/ include no Qt header.
- A layer includes nothing of a layer above it: platform < text < net < monitor < app.
- Only an engine's own folder names it: nothing else includes platform/<engine>/ headers.

Usage: check_layering.py SRC_DIR      (exit 1 and one line per breach)
       check_layering.py --self-test  (checks that a tree with every kind of breach fails)
"""
import os
import re
import sys
import tempfile

LAYERS = ["platform", "text", "net", "monitor", "app"]
ENGINE_HEADERS = {
    "curl": re.compile(r"^curl/"),
    "icu": re.compile(r"^unicode/"),
    "iconv": re.compile(r"^iconv\.h$"),
    "pcre2": re.compile(r"^pcre2\.h$"),
}
ENGINE_FOLDERS = ["curl", "icu", "iconv", "pcre2"]
QT_HEADER = re.compile(r"^Q[A-Za-z]*(/|$)|^Qt[A-Za-z]*/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def breaches_of(relative, text):
    parts = relative.split(os.sep)
    layer = parts[0]
    engine = parts[1] if layer == "platform" and len(parts) > 2 else None
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        header = match.group(2)
        where = f"{relative}:{number}: {header}"
        for name, pattern in ENGINE_HEADERS.items():
            if pattern.search(header) and engine != name:
                yield f"{where}: {name} header outside platform/{name}/"
        if layer != "app" and QT_HEADER.search(header):
            yield f"{where}: Qt header below app/"
        top = header.split("/")[0]
        if top in LAYERS and layer in LAYERS and LAYERS.index(top) > LAYERS.index(layer):
            yield f"{where}: {layer}/ includes the higher layer {top}/"
        pieces = header.split("/")
        if top == "platform" and len(pieces) > 2 and pieces[1] in ENGINE_FOLDERS:
            if engine != pieces[1]:
                yield f"{where}: names the engine platform/{pieces[1]}/"


def check(src):
    found = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".in")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                found.extend(breaches_of(os.path.relpath(path, src), f.read()))
    return found


def self_test():
    bad = {
        "text/a.cpp": "#include <QString>\n#include \"net/inet/x.h\"\n",
        "net/b.cpp": "#include <curl/curl.h>\n#include \"platform/curl/curl_hop.h\"\n",
        "monitor/c.cpp": "#include <unicode/ucnv.h>\n#include \"app/main_window.h\"\n",
        "platform/d.h": "#include <pcre2.h>\n#include <iconv.h>\n",
        "platform/pcre2/e.cpp": "#include <pcre2.h>\n#include <curl/curl.h>\n",
        "app/f.cpp": "#include <QWidget>\n#include \"monitor/tip_page.h\"\n",
    }
    with tempfile.TemporaryDirectory() as src:
        for relative, text in bad.items():
            os.makedirs(os.path.dirname(os.path.join(src, relative)), exist_ok=True)
            with open(os.path.join(src, relative), "w", encoding="utf-8") as f:
                f.write(text)
        found = check(src)
    expected = 9  # every include above but the three allowed ones in pcre2/ and app/
    if len(found) != expected:
        print("\n".join(found))
        print(f"self-test: expected {expected} breaches, found {len(found)}")
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    found = check(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
