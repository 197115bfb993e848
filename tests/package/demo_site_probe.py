#!/usr/bin/env python3
"""Reads the demo site the way the package test needs it.

  demo_site_probe.py PORT first-tip          prints the ID of the first tip on list page 1
  demo_site_probe.py PORT fragment ID FILE   writes to FILE what the program saves for tip ID:
                                             the article between the two markers of its
                                             detail page, in code page 936

Only 127.0.0.1 is asked, with no proxy.
"""

import re
import sys
import urllib.request

LEFT = '<div class="alert alert-info" role="alert">\r'
RIGHT = ' <div class="col-md-6 artleft">\r'


def read(port, path):
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with opener.open(f"http://127.0.0.1:{port}{path}", timeout=10) as answer:
        return answer.read().split(b"\0")[0].decode("utf-8")


def first_tip(port):
    found = re.search(r'<a href="/rpt/(\d+)" class="list-group-item">', read(port, "/rptlist"))
    if not found:
        sys.exit("no tip on list page 1")
    print(found.group(1))


def fragment(port, tip_id, out):
    page = read(port, f"/rpt/{tip_id}")
    start = page.find(LEFT)
    end = page.find(RIGHT, start + len(LEFT)) if start >= 0 else -1
    text = page[start + len(LEFT):end] if end >= 0 else ""
    with open(out, "wb") as file:
        file.write(text.encode("cp936"))


def main():
    port, command = sys.argv[1], sys.argv[2]
    if command == "first-tip":
        first_tip(port)
    elif command == "fragment":
        fragment(port, sys.argv[3], sys.argv[4])
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
