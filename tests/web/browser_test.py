#!/usr/bin/env python3
"""The browser build held to the desktop's, in a real browser (headless Chromium).

For one time in every scene's window, the frame the page renders in its capture mode must match the desktop
capture tool's frame at the same time and size (mean absolute difference at most 3 of 255 per channel), the
page must have met no WebGL error on the way, and the music it decoded must have the desktop's length and
give nearly the desktop's spectrum at that time. Then the page as a viewer meets it, in one browser driven
through its DevTools protocol: the first load through a throttled line (bytes, progress, timing), the music
going on through a held main thread, the keys, a hidden tab, lost graphics, bad ?start= values, and a
console with nothing of ours in it. Needs build/ (the desktop build) and build-web/ (scripts/build-web).
Writes each pair side by side (browser left, desktop right) to out/web-vs-desktop/.
"""
import json
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import pictures  # noqa: E402
import live_page  # noqa: E402

# One time inside each scene's window of the time line.
# One time inside each scene's window of the time line, and the Tube's brightest stretch of highlights and haze.
SCENES = [("Intro", 20), ("Falling", 65), ("Tube", 95.2), ("Tube", 97), ("Opening", 120), ("Climb", 149),
          ("Ballerina", 174), ("End", 194)]
SIZE = "320x180"
MOST_MEAN_DIFFERENCE = 3.0
# The browser plays the music from Ogg Vorbis, which keeps the spectrum's shape up to its 16.5 kHz cut-off but
# not every bin's value: at the test's times the largest bin differs from the WAV's by at most 0.013 (of bins
# peaking at 0.04 to 0.4); twice that is allowed.
MOST_SPECTRUM_DIFFERENCE = 0.025


def run(command):
    done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed:\n%s%s" % (" ".join(command), done.stdout, done.stderr))


def check_scene(name, time, out):
    web_png = os.path.join(out, "%s-%gs-browser.png" % (name, time))
    web_report = os.path.join(out, "%s-%gs-browser.json" % (name, time))
    desk_png = os.path.join(out, "%s-%gs-desktop.png" % (name, time))
    desk_report = os.path.join(out, "%s-%gs-desktop.json" % (name, time))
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


SITE = os.path.join(ROOT, "build-web", "site")
MOST_BYTES = 12e6
# The music's position heard now, as the page's audio device reads it for the show, and the show time
# it stands for (the music leads the pictures by 0.15 s).
MUSIC = "(function () { const v = Module.voices[0]; return v.source ? v.offset + Math.max(Module.heardContextTime()" \
        " - v.startedAt, 0) : v.offset; })()"
LEAD = 0.15
NEXT_FRAME = "new Promise(function (resolve) { requestAnimationFrame(function () { resolve(%s); }); })"
SHOWN = "{ show: Module.showTime, music: %s, at: performance.now() / 1000 }" % MUSIC


def check_first_load(page):
    """Through a 20 Mbit/s line: the loading picture at once, the progress in megabytes, the click prompt soon
    after the download, and at most 12 MB fetched in all."""
    page.call("Network.emulateNetworkConditions", offline=False, latency=20, downloadThroughput=2.5e6,
              uploadThroughput=2.5e6)
    page.call("Page.addScriptToEvaluateOnNewDocument", source="""
        window.promptsSeen = [];
        new MutationObserver(function () {
          const prompt = document.getElementById("prompt");
          const text = prompt ? prompt.textContent : "";
          const seen = window.promptsSeen;
          if (!seen.length || seen[seen.length - 1].text !== text)
            seen.push({ text: text, at: performance.now(),
                        bar: (document.getElementById("bar") || {style: {}}).style.width });
        }).observe(document, { subtree: true, childList: true, characterData: true });""")
    page.open("")
    page.wait_for("document.getElementById('prompt').textContent.startsWith('Click')", timeout=120)
    page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    seen = page.run("window.promptsSeen")
    timing = page.run("""(function () {
        const end = function (name) { const e = performance.getEntriesByName(new URL(name, location).href);
                                      return e.length ? e[0].responseEnd : -1; };
        return { picture: end("loading.jpg"), data: Math.max(end("emberfall.data.gz"), end("emberfall.wasm")) };
    })()""")
    faults = []
    progress = []
    for entry in seen:
        found = re.match(r"Loading ([\d.]+) of ([\d.]+) MB", entry["text"])
        if found and 0 < float(found.group(1)) < float(found.group(2)):
            progress.append((float(found.group(1)), entry["bar"]))
    if len(progress) < 3 or progress != sorted(progress, key=lambda p: p[0]):
        faults.append("the cover showed no rising progress in megabytes: %s" % [e["text"] for e in seen][:8])
    elif not all(bar.endswith("%") and 0 < float(bar[:-1]) < 100 for _, bar in progress):
        faults.append("the progress bar did not follow the megabytes: %s" % progress[:5])
    clicked = [entry["at"] for entry in seen if entry["text"].startswith("Click")]
    if not 0 <= timing["picture"] <= 1000:
        faults.append("the loading picture arrived %.0f ms after opening the page" % timing["picture"])
    if timing["data"] < 0 or not clicked or clicked[0] - timing["data"] > 2000:
        faults.append("the click prompt came %.0f ms after the download's end" % (clicked[0] - timing["data"]))
    fetched = page.bytes_fetched()
    if fetched > MOST_BYTES or fetched < 1e6:
        faults.append("the page fetched %.1f MB" % (fetched / 1e6))
    return faults, "%.2f MB fetched, picture at %.0f ms, download done at %.1f s, prompt %.0f ms later" % (
        fetched / 1e6, timing["picture"], timing["data"] / 1000, clicked[0] - timing["data"] if clicked else -1)


def start_show(page):
    page.click()
    # Ten frames after loading the music is put at its lead over the pictures, and the show follows it.
    page.wait_for("Module.voices && Module.voices[0].source && Module.voices[0].offset > 0 && Module.showTime > 0.5",
                  timeout=120)


def check_stall(page):
    """A main thread held for 2 s does not hold the music, and the next frame takes the music's time."""
    before = page.run("""(function () {
        const start = %s, began = performance.now();
        while (performance.now() - began < 2000) {}
        return { start: start, end: %s, held: (performance.now() - began) / 1000 };
    })()""" % (MUSIC, MUSIC))
    first = page.run(NEXT_FRAME % SHOWN)
    second = page.run(NEXT_FRAME % SHOWN)
    faults = []
    advanced = before["end"] - before["start"]
    if abs(advanced - before["held"]) > 0.1:
        faults.append("the music moved %.2f s while the page was held for %.2f s" % (advanced, before["held"]))
    # The show read the music when its frame began; the page reads it once the frame is drawn.
    behind = first["music"] - LEAD - first["show"]
    frame = second["at"] - first["at"]
    if not -0.02 <= behind <= frame + 0.02:
        faults.append("the frame after the stall showed %.2f s, the music stood at %.2f s (a frame: %.2f s)"
                      % (first["show"], first["music"] - LEAD, frame))
    return faults, "music moved %.2f s in a %.2f s stall; next frame %.3f s behind it (a frame %.3f s)" % (
        advanced, before["held"], behind, frame)


# Seeking keys, as the desktop's: the key, its code, and where the show goes from `t` (scenes start at 0, 44
# and 87 s).
SEEKS = [("ArrowRight", "ArrowRight", 39, lambda t: t + 5), ("ArrowLeft", "ArrowLeft", 37, lambda t: t - 5),
         ("PageDown", "PageDown", 34, lambda t: 44.0), ("PageUp", "PageUp", 33, lambda t: 0.0),
         ("3", "Digit3", 51, lambda t: 87.0), ("Home", "Home", 36, lambda t: 0.0)]


def check_keys(page):
    """Space pauses and resumes the pictures and the music together; the seeking keys move both."""
    faults = []
    page.press(" ", "Space", 32)
    page.run(NEXT_FRAME % "0")
    paused = [page.run(NEXT_FRAME % SHOWN) for _ in range(3)]
    if len({round(p["show"], 4) for p in paused}) != 1 or abs(paused[-1]["music"] - paused[0]["music"]) > 1e-3:
        faults.append("Space did not pause: %s" % paused)
    page.press(" ", "Space", 32)
    page.wait_for("Module.showTime > %f" % (paused[-1]["show"] + 0.05), timeout=30)
    for key, code, key_code, target in SEEKS:
        page.run(NEXT_FRAME % "0")
        aim = max(target(page.run("Module.showTime")), 0.0)
        page.press(key, code, key_code)
        try:
            # There, with the music where the pictures are.
            page.wait_for("Module.showTime >= %f && Module.showTime < %f && Math.abs(%s - %f - Module.showTime) < 0.3"
                          % (aim - 0.05, aim + 3, MUSIC, LEAD), timeout=60)
        except live_page.PageError as error:
            faults.append("%s did not take the show and the music to %.2f s: %s" % (key, aim, error))
    # L loops the scene playing: from near the Tube's end (107.5 s) the show and the music go back to its start.
    page.press("3", "Digit3", 51)
    page.wait_for("Module.showTime >= 87 && Module.showTime < 90", timeout=60)
    page.press("l", "KeyL", 76)
    for _ in range(4):
        page.press("ArrowRight", "ArrowRight", 39)
    try:
        page.wait_for("Module.showTime > 105", timeout=60)
        page.wait_for("Module.showTime >= 87 && Module.showTime < 90 && Math.abs(%s - %f - Module.showTime) < 0.3"
                      % (MUSIC, LEAD), timeout=60)
    except live_page.PageError as error:
        faults.append("L did not loop the Tube with its music: %s" % error)
    page.press("l", "KeyL", 76)
    return faults, "paused at %.2f s; %s, L" % (paused[0]["show"], ", ".join(seek[0] for seek in SEEKS))


def check_hidden(page):
    """Hidden, the music and the pictures hold; shown again, they go on from there with no jump."""
    page.run("window.framesSeen = 0; (function count() { window.framesSeen++; requestAnimationFrame(count); })();"
             " document.addEventListener('visibilitychange', function () { if (document.hidden) window.hiddenAt = %s; },"
             " { once: true })" % SHOWN)
    hidden = page.call("Target.createTarget", url="about:blank")["targetId"]
    # Where the music and the show stood as the tab was hidden.
    before = page.wait_for("document.hidden && window.hiddenAt", timeout=10)
    frames = page.run("window.framesSeen")
    # Hidden for three seconds of the browser's time: the length of the absence is what is tested.
    away = page.run("new Promise(function (resolve) { const began = performance.now(); setTimeout(function () {"
                    " resolve({ music: %s, show: Module.showTime, away: (performance.now() - began) / 1000 }); },"
                    " 3000); })" % MUSIC)
    drawn = page.run("window.framesSeen") - frames
    page.call("Target.closeTarget", targetId=hidden)
    page.call("Page.bringToFront")
    page.wait_for("!document.hidden", timeout=10)
    after = page.run("new Promise(function (resolve) { const began = Module.showTime;"
                     " (function next() { if (Module.showTime != began) resolve(%s); else"
                     " requestAnimationFrame(next); })(); })" % SHOWN)
    faults = []
    if abs(away["music"] - before["music"]) > 0.1 or abs(away["show"] - before["show"]) > 0.1:
        faults.append("hidden, the music went from %.2f to %.2f s and the show from %.2f to %.2f s"
                      % (before["music"], away["music"], before["show"], away["show"]))
    if drawn > 0:
        faults.append("%d frames were drawn in the hidden tab" % drawn)
    if not 0 < after["show"] - before["show"] < 0.5:
        faults.append("shown again, the show went from %.2f to %.2f s" % (before["show"], after["show"]))
    return faults, "hidden %.1f s: music %.2f -> %.2f s, show %.2f -> %.2f s, first frame back at %.2f s" % (
        away["away"], before["music"], away["music"], before["show"], away["show"], after["show"])


def check_lost_graphics(page):
    """The graphics lost: one line on the page, the show stopped, and a click starts it again from there."""
    at = page.run("""new Promise(function (resolve) {
        Module.canvas.addEventListener("webglcontextlost", function () { resolve(Module.showTime); });
        Module.ctx.getExtension("WEBGL_lose_context").loseContext();
    })""")
    line = page.wait_for("getComputedStyle(document.getElementById('message')).display != 'none' &&"
                         " document.getElementById('message').textContent", timeout=10)
    faults = []
    state = page.run("new Promise(function (resolve) { setTimeout(function () { resolve({ show: Module.showTime,"
                     " audio: Module.audioContext.state }); }, 500); })")
    if state["show"] != at or state["audio"] == "running":
        faults.append("the show went on after the loss: %s at loss %.2f" % (state, at))
    page.click()
    page.wait_event("Page.frameNavigated", timeout=30)
    url = page.run("location.search")
    found = re.search(r"start=([\d.]+)", url)
    if "lost" not in line or not found or abs(float(found.group(1)) - at) > 0.2:
        faults.append("lost at %.2f s, the page said %r and reloaded %r" % (at, line, url))
    return faults, "lost at %.2f s: %r; the click opened %s" % (at, line, url)


def check_bad_starts(page):
    """A ?start= the player would refuse: one line on the page saying what it takes."""
    faults = []
    for value in ("abc", "-5", "1e9"):
        page.open("?start=" + value)
        try:
            line = page.wait_for("document.getElementById('message').textContent", timeout=60)
        except live_page.PageError:
            line = ""
        if "from 0 to 206 seconds" not in line or value not in line:
            faults.append("?start=%s: the page said %r" % (value, line))
    return faults, "e.g. %r" % line


def check_live_page():
    """The page as a viewer meets it, in one browser: each check's faults and figures, by name."""
    results = []
    with live_page.LivePage(SITE) as page:
        checks = [("first load", check_first_load), ("main thread held", check_stall), ("keys", check_keys),
                  ("hidden tab", check_hidden)]
        for name, check in checks:
            if name == "main thread held":
                start_show(page)
            try:
                faults, figures = check(page)
            except live_page.PageError as error:
                faults, figures = [str(error)], ""
            results.append((name, faults, figures))
        ours = [text for text in page.complaints() if page.origin in text or "emberfall" in text.lower()
                or "GLFW" in text or "ScriptProcessor" in text]
        results.append(("console", ["%d of ours, e.g. %s" % (len(ours), ours[:3])] if ours else [],
                        "%d messages in all" % len(page.complaints())))
        for name, check in (("lost graphics", check_lost_graphics), ("bad ?start=", check_bad_starts)):
            try:
                faults, figures = check(page)
            except live_page.PageError as error:
                faults, figures = [str(error)], ""
            results.append((name, faults, figures))
    return results


def main():
    out = os.path.join(ROOT, "out", "web-vs-desktop")
    os.makedirs(out, exist_ok=True)
    failed = False
    faults = check_page_error(out)
    print("a failing page: %s" % ("FAIL" if faults else "its error reported"))
    for fault in faults:
        print("  FAIL: %s" % fault)
    failed = bool(faults)
    for name, faults, figures in check_live_page():
        print("%-17s %s: %s" % (name, "FAIL" if faults else "ok", figures))
        for fault in faults:
            print("  FAIL: %s" % fault)
        failed = failed or bool(faults)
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
