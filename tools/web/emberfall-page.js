// The page around the show: checks the browser, shows the loading picture, downloads the program and the
// packed data (gzip-compressed; unpacked here with the browser's own decompression) with a progress bar,
// decodes the music, waits for a click (browsers start sound only after one), then starts the program with the
// player's options. While the tab is hidden the music and the pictures pause together; when the graphics are
// lost the page says so and a click starts the show again from where it stood. With ?still=T&size=WxH it
// renders one frame instead, as the capture tool does, and hands it to whoever serves the page (a POST to
// "still-result", which the test harness answers).
"use strict";

(function () {
  const query = new URLSearchParams(window.location.search);
  const still = query.get("still");
  const canvas = document.getElementById("canvas");
  const cover = document.getElementById("cover");
  const prompt = document.getElementById("prompt");
  const progress = document.getElementById("progress");
  const bar = document.getElementById("bar");
  const message = document.getElementById("message");
  const fullscreen = document.getElementById("fullscreen");
  let failed = false;

  function post(result) {
    if (still === null)
      return;
    fetch("still-result", { method: "POST", body: JSON.stringify(result) }).catch(function () {});
  }

  // One clear line on the page, never a blank canvas; a still reports it to its harness as well.
  function fail(text) {
    if (failed)
      return;
    failed = true;
    message.textContent = text;
    message.style.display = "block";
    progress.style.display = "none";
    post({ error: text });
  }

  function probeWebGL2() {
    try {
      const gl = document.createElement("canvas").getContext("webgl2");
      return gl !== null;
    } catch (e) {
      return false;
    }
  }

  window.addEventListener("error", function (event) {
    fail("The show stopped: " + (event.message || "an error in its script"));
  });

  // What the page and its tests can see of the show: set once it plays.
  const show = { playing: false, paused: false, lost: false };

  const Module = {
    canvas: canvas,
    decodedSounds: {},
    fixedCanvasSize: still !== null,
    showTime: -1,
    print: function (text) {
      console.log(text);
      // The show's own diagnostics for a file it could not read start so.
      if (text.startsWith("ERROR::"))
        fail("A file of the show failed to load: " + text);
    },
    printErr: function (text) {
      console.error(text);
    },
    onAbort: function (reason) {
      fail("The show stopped: " + reason);
    },
    stillDone: function (result) {
      if (result.error) {
        fail(result.error);
        return;
      }
      const png = Module.FS.readFile(result.path);
      let binary = "";
      for (let i = 0; i < png.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
      result.png = btoa(binary);
      post(result);
    },
    onShowEnded: function () {
      show.playing = false;
      cover.style.display = "flex";
      prompt.textContent = "The end. Click to watch again.";
      cover.onclick = function () { window.location.reload(); };
    },
  };
  window.Module = Module;
  window.emberfallShow = show;

  if (!probeWebGL2()) {
    fail("This show needs WebGL 2, which this browser or its graphics driver does not offer.");
    return;
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  // Fetches each file, calling back with the bytes received of all of them and their total as they come, and
  // hands each on as a stream as it arrives.
  function download(names, onProgress) {
    const received = names.map(function () { return 0; });
    const sizes = names.map(function () { return 0; });
    function report() {
      const total = sizes.reduce(function (a, b) { return a + b; }, 0);
      onProgress(received.reduce(function (a, b) { return a + b; }, 0), total);
    }
    return names.map(function (name, i) {
      return fetch(name).then(function (response) {
        if (!response.ok)
          throw new Error(name + ": " + response.status + " " + response.statusText);
        sizes[i] = Number(response.headers.get("Content-Length")) || 0;
        return response.body.pipeThrough(new TransformStream({
          transform: function (chunk, controller) {
            received[i] += chunk.length;
            report();
            controller.enqueue(chunk);
          },
        }));
      });
    });
  }

  function showProgress(received, total) {
    if (failed)
      return;
    const fraction = total > 0 ? Math.min(received / total, 1) : 0;
    bar.style.width = (100 * fraction).toFixed(1) + "%";
    prompt.textContent = total > 0 ? "Loading " + megabytes(received) + " of " + megabytes(total) + " MB"
                                   : "Loading " + megabytes(received) + " MB";
  }

  // The packed data holds the music as Ogg Vorbis; the browser decodes it at the show's rate.
  function decodeSounds() {
    const decoder = new OfflineAudioContext(2, 1, 44100);
    const names = Module.FS.readdir("/data").filter(function (name) { return name.endsWith(".ogg"); });
    return Promise.all(names.map(function (name) {
      const bytes = Module.FS.readFile("/data/" + name);
      return decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
        .then(function (sound) { Module.decodedSounds["data/" + name] = sound; })
        .catch(function () { fail("A file of the show failed to load: data/" + name + " could not be decoded"); });
    }));
  }

  function sizeText() {
    return window.innerWidth + "x" + window.innerHeight;
  }

  function start() {
    if (still !== null) {
      const size = query.get("size") || "320x180";
      Module.callMain(["--still", still, "--size", size, "--out", "/still.png"]);
      return;
    }
    const args = ["--windowed", "--size", sizeText()];
    const from = query.get("start");
    if (from !== null)
      args.push("--start", from);
    cover.style.display = "none";
    fullscreen.style.display = "block";
    canvas.focus();
    show.playing = true;
    Module.callMain(args);
  }

  function seconds() {
    return (performance.now() / 1000).toFixed(2) + " s";
  }

  Module.onRuntimeInitialized = function () {
    console.info("emberfall: program and data loaded at " + seconds());
    const from = query.get("start");
    const startError = from === null ? "" : Module.ccall("EmberfallStartError", "string", ["string"], [from]);
    if (startError) {
      fail("The address's " + startError.replace("--start", "?start=") + ".");
      return;
    }
    decodeSounds().then(function () {
      if (failed)
        return;
      console.info("emberfall: music decoded at " + seconds());
      progress.style.display = "none";
      if (still !== null) {
        cover.style.display = "none";
        start();
        return;
      }
      prompt.textContent = "Click to start (sound on)";
      cover.onclick = function () {
        cover.onclick = null;
        Module.audioContext = new AudioContext({ sampleRate: 44100 });
        start();
      };
    });
  };

  // The picture first, so that it shows at once; then the program and the data, with their progress. The
  // program compiles, and the data unpacks, while the rest still arrives.
  function loadShow() {
    showProgress(0, 0);
    const streams = download(["emberfall.wasm", "emberfall.data.gz"], showProgress);
    const program = streams[0].then(function (stream) {
      return new Response(stream).arrayBuffer();
    }).then(function (bytes) {
      return WebAssembly.compile(bytes);
    });
    const data = streams[1].then(function (stream) {
      return new Response(stream.pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
    });
    Promise.all([program, data]).then(function (files) {
      if (failed)
        return;
      console.info("emberfall: downloaded at " + seconds());
      prompt.textContent = "Loading…";
      Module.instantiateWasm = function (imports, receive) {
        WebAssembly.instantiate(files[0], imports).then(function (instance) { receive(instance, files[0]); })
          .catch(function (error) { fail("The show's program could not be started: " + error.message); });
        return {};
      };
      Module.getPreloadedPackage = function () { return files[1]; };
      const script = document.createElement("script");
      script.src = "emberfall.js";
      script.onerror = function () { fail("The show's program could not be loaded."); };
      document.body.appendChild(script);
    }).catch(function (error) {
      fail("The show could not be downloaded: " + error.message);
    });
  }
  const picture = new Image();
  picture.onload = picture.onerror = loadShow;
  picture.src = "loading.jpg";

  // Hidden, the show pauses: the music's clock, and with it the show's time, holds, and no frame is drawn.
  // Visible again, the music plays on from where it stood before the first frame is drawn.
  document.addEventListener("visibilitychange", function () {
    if (!show.playing || show.lost || !Module.audioContext)
      return;
    if (document.hidden) {
      show.paused = true;
      Module.pauseMainLoop();
      Module.audioContext.suspend();
    } else {
      Module.audioContext.resume().then(function () {
        if (document.hidden || show.lost)
          return;
        show.paused = false;
        Module.resumeMainLoop();
      });
    }
  });

  // The graphics lost (a driver reset, a GPU taken away): the show stops where it stood, and the page offers
  // to start it again from there in a fresh page, which gets a fresh context.
  canvas.addEventListener("webglcontextlost", function () {
    if (!show.playing)
      return;
    show.lost = true;
    Module.pauseMainLoop();
    if (Module.audioContext)
      Module.audioContext.suspend();
    const at = Math.max(Math.floor(Module.showTime * 10) / 10, 0);
    message.textContent = "The graphics were lost (the GPU was reset or taken away). Click to go on from " +
                          at.toFixed(1) + " s.";
    message.style.display = "block";
    const again = function () {
      const address = new URL(window.location.href);
      address.searchParams.set("start", at.toFixed(1));
      window.location.assign(address.toString());
    };
    document.body.addEventListener("click", again);
  });

  function enterFullscreen() {
    if (!document.fullscreenElement)
      document.documentElement.requestFullscreen().catch(function () {});
  }
  fullscreen.onclick = enterFullscreen;
  window.addEventListener("keydown", function (event) {
    if (event.key === "f" || event.key === "F")
      enterFullscreen();
    // F1 is the show's overlay, not the browser's help.
    if (event.key === "F1")
      event.preventDefault();
  });
})();
