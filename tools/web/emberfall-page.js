// The page around the show: checks the browser, decodes the music while the packed data loads, waits for a
// click (browsers start sound only after one), then starts the program with the player's options. With
// ?still=T&size=WxH it renders one frame instead, as the capture tool does, and hands it to whoever serves
// the page (a POST to "still-result", which the test harness answers).
"use strict";

(function () {
  const query = new URLSearchParams(window.location.search);
  const still = query.get("still");
  const canvas = document.getElementById("canvas");
  const cover = document.getElementById("cover");
  const prompt = document.getElementById("prompt");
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

  const Module = {
    canvas: canvas,
    decodedSounds: {},
    fixedCanvasSize: still !== null,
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
    setStatus: function (text) {
      if (text && !failed)
        prompt.textContent = text.replace(/\(\d+\/\d+\)/, "").trim() || "Loading…";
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
      cover.style.display = "flex";
      prompt.textContent = "The end. Click to watch again.";
      cover.onclick = function () { window.location.reload(); };
    },
  };
  window.Module = Module;


  if (!probeWebGL2()) {
    fail("This show needs WebGL 2, which this browser or its graphics driver does not offer.");
    return;
  }

  // The packed data holds the music as FLAC; the browser decodes it at the show's rate, sample for sample.
  function decodeSounds() {
    const decoder = new OfflineAudioContext(2, 1, 44100);
    const names = Module.FS.readdir("/data").filter(function (name) { return name.endsWith(".flac"); });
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
    Module.callMain(args);
  }

  function seconds() {
    return (performance.now() / 1000).toFixed(2) + " s";
  }

  Module.onRuntimeInitialized = function () {
    console.info("emberfall: program and data loaded at " + seconds());
    decodeSounds().then(function () {
      if (failed)
        return;
      console.info("emberfall: music decoded at " + seconds());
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

  function enterFullscreen() {
    if (!document.fullscreenElement)
      document.documentElement.requestFullscreen().catch(function () {});
  }
  fullscreen.onclick = enterFullscreen;
  window.addEventListener("keydown", function (event) {
    if (event.key === "f" || event.key === "F")
      enterFullscreen();
  });
})();
