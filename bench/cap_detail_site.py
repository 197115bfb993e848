#!/usr/bin/env python3
"""Serves, on 127.0.0.1, every tip's detail page as a page of exactly the detail cap, and
passes every other request on to the demo site: the program sees the demo site, whose detail
pages are at the cap.

    cap_detail_site.py PORT DEMO_PORT SHAPE [BYTES]

SHAPE is "text" (paragraphs of Chinese text, as an article has) or "nodes" (a tiny element
every few bytes, what costs the browser engine most per byte). BYTES defaults to 2 MiB.
"""
import http.server
import sys
import urllib.error
import urllib.request

LEFT = b'<div class="alert alert-info" role="alert">\r'
RIGHT = b' <div class="col-md-6 artleft">\r'
UNIT = {
    "text": "<p>京东 牛奶 24盒 到手42元，领券后下单，" * 6 + "限时抢购。</p>\r\n",
    "nodes": "<i>a</i>",
}


def detail_page(shape, size):
    head = b"<html><head><meta charset=\"utf-8\"></head><body>\r\n" + LEFT + b"\n"
    tail = b"\r\n" + RIGHT + b"\n</body></html>\r\n"
    unit = UNIT[shape].encode("utf-8")
    room = size - len(head) - len(tail)
    article = unit * (room // len(unit))
    article += b" " * (room - len(article))
    return head + article + tail


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def answer(self, status, headers, body, send_body):
        self.send_response(status)
        for name, value in headers:
            if name.lower() not in ("date", "server", "content-length", "connection",
                                    "transfer-encoding"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def relay(self, send_body):
        if self.path.startswith("/rpt/"):
            self.answer(200, [("Content-Type", "text/html; charset=utf-8")], PAGE, send_body)
            return
        request = urllib.request.Request(f"http://127.0.0.1:{DEMO_PORT}{self.path}",
                                         method=self.command)
        try:
            with urllib.request.urlopen(request, timeout=10) as upstream:
                self.answer(upstream.status, upstream.getheaders(), upstream.read(), send_body)
        except urllib.error.HTTPError as error:
            self.answer(error.code, error.headers.items(), error.read(), send_body)

    def do_GET(self):
        self.relay(True)

    def do_HEAD(self):
        self.relay(False)


if __name__ == "__main__":
    PORT, DEMO_PORT, SHAPE = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    PAGE = detail_page(SHAPE, int(sys.argv[4]) if len(sys.argv) > 4 else 2 << 20)
    http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
