#!/usr/bin/env python3
"""The browser build held to the desktop's, in a real browser (headless Chromium).

For one time in every scene's window, the frame the page renders in its capture mode must match the desktop
capture tool's frame at the same time and size (mean absolute difference at most 3 of 255 per channel), the
page must have met no WebGL error on the way, and the music it decoded must have the desktop's length and
give the desktop's spectrum at that time. Needs build/ (the desktop build) and build-web/ (scripts/build-web).
Writes each pair side by side (browser left, desktop right) to out/web-vs-desktop/.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import pictures  # noqa: E402

# One time inside each scene's window of the time line.
SCENES = [("Intro", 20), ("Falling", 65), ("Tube", 97), ("Opening", 120), ("Climb", 149), ("Ballerina", 174),
          ("End", 194)]
SIZE = "320x180"
MOST_MEAN_DIFFERENCE = 3.0
MOST_SPECTRUM_DIFFERENCE = 1e-4


def run(command):
    done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed:\n%s%s" % (" ".join(command), done.stdout, done.stderr))


def check_scene(name, time, out):
    web_png = os.path.join(out, "%s-browser.png" % name)
    web_report = os.path.join(out, "%s-browser.json" % name)
    desk_png = os.path.join(out, "%s-desktop.png" % name)
    desk_report = os.path.join(out, "%s-desktop.json" % name)
    run(["bash", "scripts/web-still", str(time), SIZE, web_png, "--report", web_report])
    run(["bash", "scripts/with-display", "build/emberfall-capture", "--still", str(time), "--size", SIZE,
         "--out", desk_png, "--music-report", desk_report])
    web, desk = pictures.read_png(web_png), pictures.read_png(desk_png)
    pictures.write_png(os.path.join(out, "%s-%gs.png" % (name, time)), pictures.side_by_side(web, desk))
    with open(web_report) as f:
        browser = json.load(f)
    with open(desk_report) as f:
        desktop = json.load(f)

    faults = []
    difference = pictures.mean_difference(web, desk)
    if difference > MOST_MEAN_DIFFERENCE:
        faults.append("the frames differ by %.2f of 255 on average" % difference)
    if browser["glError"] != 0:
        faults.append("the page's GL error after drawing: 0x%x" % browser["glError"])
    if browser["webglComplaints"]:
        faults.append("the browser complained of WebGL calls: %s" % browser["webglComplaints"][:3])
    if browser["musicSamples"] != desktop["musicSamples"]:
        faults.append("the music decodes to %d samples in the browser, %d on the desktop"
                      % (browser["musicSamples"], desktop["musicSamples"]))
    spectrum = max(abs(a - b) for a, b in zip(browser["spectrum"], desktop["spectrum"]))
    if len(browser["spectrum"]) != 512 or spectrum > MOST_SPECTRUM_DIFFERENCE:
        faults.append("the spectra differ by up to %g" % spectrum)
    if max(desktop["spectrum"]) <= 0.0:
        faults.append("the desktop read a silent spectrum, which proves nothing")
    return difference, spectrum, faults


def check_page_error(out):
    """A page that fails says why, and web-still passes that on with a non-zero exit instead of a picture."""
    png = os.path.join(out, "never-written.png")
    done = subprocess.run(["bash", "scripts/web-still", "300", SIZE, png], cwd=ROOT, capture_output=True,
                          text=True)
    faults = []
    if done.returncode == 0 or os.path.exists(png):
        faults.append("a still at 300 s (past the show's end) was not refused")
    if "from 0 to 206 seconds" not in done.stderr:
        faults.append("the page's reason is not passed on: %r" % done.stderr[-300:])
    return faults


def main():
    out = os.path.join(ROOT, "out", "web-vs-desktop")
    os.makedirs(out, exist_ok=True)
    failed = False
    faults = check_page_error(out)
    print("a failing page: %s" % ("FAIL" if faults else "its error reported"))
    for fault in faults:
        print("  FAIL: %s" % fault)
    failed = bool(faults)
    print("%-10s %6s %18s %16s" % ("scene", "time", "mean difference", "spectrum diff"))
    for name, time in SCENES:
        try:
            difference, spectrum, faults = check_scene(name, time, out)
        except (RuntimeError, OSError, ValueError, KeyError) as error:
            difference, spectrum, faults = float("nan"), float("nan"), [str(error)]
        print("%-10s %5gs %14.2f/255 %16.2g" % (name, time, difference, spectrum))
        for fault in faults:
            print("  FAIL: %s" % fault)
        failed = failed or bool(faults)
    print("browser test: %s (pairs in %s)" % ("FAILED" if failed else "passed", out))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
