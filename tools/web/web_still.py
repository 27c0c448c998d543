#!/usr/bin/env python3
"""Renders one frame of the browser build in headless Chromium and writes it as a PNG.

    web_still.py T WxH OUT.png [--report FILE.json] [--site DIR]

Serves the built site (build-web/site) on a free local port, opens it in capture mode (?still=T&size=WxH, every
frame before T stepped as the desktop capture tool does), and waits for the page to post its frame. Exits 0
with the PNG written, or 1 with the page's error. --report writes what the page found besides the picture:
the GL error after drawing, the browser's WebGL complaints on its console, the decoded music's length and the
spectrum at T.
"""
import argparse
import base64
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading

BROWSER_FLAGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--enable-logging=stderr", "--v=0", "--no-first-run", "--disable-gpu-sandbox",
                 "--mute-audio"]


def serve(site, results):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=site, **kwargs)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            self.send_response(204)
            self.end_headers()
            if self.path.endswith("/still-result"):
                results.append(json.loads(body))
                done.set()

        def log_message(self, *args):
            pass

    done = threading.Event()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, done


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("time", type=float)
    parser.add_argument("size")
    parser.add_argument("out")
    parser.add_argument("--report")
    parser.add_argument("--site", default=os.path.join(os.path.dirname(__file__), "..", "..", "build-web", "site"))
    parser.add_argument("--timeout", type=float, default=1800.0)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "emberfall.wasm")):
        print("web-still: no browser build in %s; run: bash scripts/build-web" % args.site, file=sys.stderr)
        return 1

    results = []
    server, done = serve(os.path.abspath(args.site), results)
    url = "http://127.0.0.1:%d/?still=%r&size=%s" % (server.server_address[1], args.time, args.size)
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryFile("w+") as log:
        browser = subprocess.Popen(["chromium", *BROWSER_FLAGS, "--user-data-dir=" + profile, url],
                                   stdout=subprocess.DEVNULL, stderr=log)
        try:
            finished = done.wait(args.timeout)
        finally:
            browser.kill()
            browser.wait()
            server.shutdown()
        log.seek(0)
        console = log.read()
    # The browser's own complaints about WebGL calls land on its console.
    complaints = [line for line in console.splitlines() if "WebGL:" in line or "GL_INVALID" in line]

    failure = None
    if not finished:
        failure = "the page gave no frame within %g s" % args.timeout
    elif results[0].get("error"):
        failure = "the page failed: %s" % results[0]["error"]
    if failure:
        # What the page said before, for whoever has to find out why.
        for line in console.splitlines():
            if ":CONSOLE" in line:
                print("  page: " + line.split("] ", 1)[-1], file=sys.stderr)
        print("web-still: " + failure, file=sys.stderr)
        return 1
    result = results[0]
    with open(args.out, "wb") as out:
        out.write(base64.b64decode(result["png"]))
    if args.report:
        report = {key: value for key, value in result.items() if key != "png"}
        report["webglComplaints"] = complaints
        with open(args.report, "w") as out:
            json.dump(report, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
