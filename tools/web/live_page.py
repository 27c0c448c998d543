"""A page of the browser build in headless Chromium, driven through the browser's DevTools protocol.

Serves the built site on a free local port, opens it, and lets a caller run script in the page, await what the
page does (a condition checked on each of the page's frames, or a protocol event), press keys, click, and read
what the browser itself saw: the bytes each request transferred, and every console message and warning.
"""
import json
import os
import re
import subprocess
import tempfile
import time

import websocket

import web_still


class PageError(RuntimeError):
    pass


class LivePage:
    def __init__(self, site, width=320, height=180):
        self.server, _ = web_still.serve(os.path.abspath(site), [])
        self.origin = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.profile = tempfile.TemporaryDirectory()
        self.log = tempfile.TemporaryFile("w+")
        self.browser = subprocess.Popen(
            ["chromium", *web_still.BROWSER_FLAGS, "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile.name, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        for line in self.browser.stderr:
            self.log.write(line)
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
                break
        if address is None:
            self.close()
            raise PageError("Chromium did not open its DevTools port")
        # The rest of the browser's own log is kept, never left to fill its pipe.
        self._drain = subprocess.Popen(["cat"], stdin=self.browser.stderr, stdout=self.log)
        self.socket = websocket.create_connection(address, timeout=120)
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Log"):
            self.call(domain + ".enable")
        self.width, self.height = width, height
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)
        self.requests = {}

    def close(self):
        for closing in (lambda: self.socket.close(), lambda: self.browser.kill(), lambda: self.browser.wait(),
                        lambda: self._drain.wait(), self.server.shutdown, self.profile.cleanup):
            try:
                closing()
            except Exception:  # noqa: BLE001 - closing what may never have opened
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _receive(self, deadline):
        self.socket.settimeout(max(deadline - time.monotonic(), 0.01))
        try:
            message = json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if "method" in message:
            self.events.append(message)
            self._note(message)
        return message

    def _note(self, event):
        method, params = event["method"], event.get("params", {})
        if method == "Network.responseReceived":
            self.requests.setdefault(params["requestId"], {})["url"] = params["response"]["url"]
        elif method == "Network.loadingFinished":
            self.requests.setdefault(params["requestId"], {})["bytes"] = params["encodedDataLength"]

    def call(self, method, timeout=120, **params):
        """Sends a protocol command (to the page once attached) and returns its result."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if getattr(self, "session", None) and not method.startswith("Target."):
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reply = self._receive(deadline)
            if reply is not None and reply.get("id") == self.next_id:
                if "error" in reply:
                    raise PageError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
        raise PageError("%s had no answer within %g s" % (method, timeout))

    def wait_event(self, method, timeout=60, matches=lambda params: True):
        """The first event `method` whose parameters match, among those not yet awaited."""
        deadline = time.monotonic() + timeout
        while True:
            for event in self.events:
                if event["method"] == method and matches(event.get("params", {})):
                    self.events.remove(event)
                    return event.get("params", {})
            if time.monotonic() >= deadline:
                raise PageError("no %s within %g s" % (method, timeout))
            self._receive(deadline)

    def run(self, script, timeout=120):
        """The value of a script run in the page; a promise is awaited."""
        result = self.call("Runtime.evaluate", timeout=timeout, expression=script, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise PageError("the page's script failed: %s" % result["exceptionDetails"].get("exception", {})
                            .get("description", result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, condition, timeout=60):
        """Waits until `condition` (a script expression) is true, checked on every frame the page draws or,
        in a hidden page, every 50 ms; returns its value."""
        script = """new Promise(function (resolve, reject) {
            const until = performance.now() + %d;
            function check() {
              const value = (%s);
              if (value) { resolve(value); return; }
              if (performance.now() > until) { reject(new Error("not within %g s: " + %s)); return; }
              if (document.hidden) setTimeout(check, 50); else requestAnimationFrame(check);
            }
            check();
        })""" % (timeout * 1000, condition, timeout, json.dumps(condition))
        return self.run(script, timeout=timeout + 10)

    def open(self, path):
        self.events = [event for event in self.events if event["method"] != "Page.loadEventFired"]
        self.call("Page.navigate", url=self.origin + path)
        self.wait_event("Page.loadEventFired")

    def press(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code)

    def click(self):
        """A click in the middle of the page."""
        x, y = self.width // 2, self.height // 2
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def bytes_fetched(self):
        """Bytes the browser transferred for every request finished so far, headers included."""
        return sum(request.get("bytes", 0) for request in self.requests.values())

    def complaints(self):
        """Every warning or error the page's console or the browser's log showed, as text."""
        found = []
        for event in self.events:
            params = event.get("params", {})
            if event["method"] == "Runtime.consoleAPICalled" and params["type"] in ("warning", "error", "assert"):
                found.append(" ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"]))
            elif event["method"] == "Log.entryAdded" and params["entry"]["level"] in ("warning", "error"):
                found.append(params["entry"]["text"] + " " + params["entry"].get("url", ""))
            elif event["method"] == "Runtime.exceptionThrown":
                found.append(params["exceptionDetails"].get("exception", {}).get("description", "an exception"))
        return found
