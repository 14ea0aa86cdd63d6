// The page around the game: the download with its progress bar, the data directory in IndexedDB,
// the command line from the page's address, the back gesture, and the offline copy.
"use strict";
(function () {
  const params = new URLSearchParams(location.search);
  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const canvas = document.getElementById("canvas");
  const test = window.brTest || null; // set by the browser tests before the page loads
  const logLines = [];
  window.brLog = logLines;

  function problem(text) {
    const box = document.getElementById("problem");
    box.textContent = text;
    box.style.display = "flex";
    loading.style.display = "none";
  }
  if (!window.crossOriginIsolated || typeof SharedArrayBuffer === "undefined") {
    problem("This page must be served with its cross-origin isolation headers (scripts/web --serve does).");
  }

  // Bytes of the two big downloads (the program and its data), for one bar.
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    if (total > 0) fill.style.width = Math.min(100, (100 * done) / total).toFixed(1) + "%";
  }
  async function download(url, slot) {
    const response = await fetch(url, { credentials: "same-origin" });
    if (!response.ok) throw new Error(url + ": HTTP " + response.status);
    progress[slot][1] = Number(response.headers.get("Content-Length")) || 0;
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      progress[slot][0] += value.length;
      showProgress();
    }
    return new Blob(parts).arrayBuffer();
  }

  // The data directory: a folder mounted over IndexedDB, loaded before the game starts. The game
  // asks for every save to be written back (Module.writeBackData) and is told when it is done.
  const writeBack = { busy: false, waiting: 0 };
  function writeBackData(ticket) {
    if (writeBack.busy) {
      writeBack.waiting = Math.max(writeBack.waiting, ticket);
      return;
    }
    writeBack.busy = true;
    FS.syncfs(false, function (err) {
      writeBack.busy = false;
      if (err) console.error("data directory: write-back failed: " + err);
      Module._br_data_written_back(ticket, err ? 1 : 0);
      if (writeBack.waiting) {
        const next = writeBack.waiting;
        writeBack.waiting = 0;
        writeBackData(next);
      }
    });
  }

  const args = params.getAll("arg");
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) {
      logLines.push([performance.now(), text]);
      console.log(text);
    },
    printErr: function (text) {
      logLines.push([performance.now(), text]);
      console.error(text);
      if (text.indexOf("Renderer: first frame drawn") >= 0) loading.style.display = "none";
    },
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    instantiateWasm: function (imports, receive) {
      download("banger-rescue.wasm", "wasm")
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((e) => problem("The game could not be loaded: " + e.message));
      return {};
    },
    preRun: [
      function () {
        ENV.XDG_DATA_HOME = "/data";
        FS.mkdir("/data");
        FS.mount(IDBFS, {}, "/data");
        Module.addRunDependency("data directory");
        FS.syncfs(true, function (err) {
          if (err) console.error("data directory: could not be read from IndexedDB: " + err);
          // Files the browser tests give the run (a script, a seeded data directory).
          if (test && test.files) {
            for (const [path, text] of Object.entries(test.files)) {
              FS.mkdirTree(path.substring(0, path.lastIndexOf("/")) || "/");
              FS.writeFile(path, text);
            }
          }
          Module.removeRunDependency("data directory");
        });
      },
    ],
    writeBackData: writeBackData,
    onGameExit: function (code) {
      window.brExitCode = code;
      loading.style.display = "none";
      if (!test) problem(code === 0 ? "Thanks for playing." : "The game stopped (exit code " + code + ").");
    },
    onSceneShown: function (name) {
      logLines.push([performance.now(), "scene shown: " + name]);
    },
    onAbort: function (what) {
      problem("The game stopped: " + what);
    },
  };
  if (!args.includes("--headless")) {
    // Only a window needs the bar hidden by its first frame; a headless run draws nothing.
  } else {
    loading.style.display = "none";
  }

  // The phone's back gesture and the browser's back button: the page keeps one entry of its own
  // in the history, and going back from it is the game's back key.
  history.pushState({ game: true }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ game: true }, "");
    if (Module._br_web_back) Module._br_web_back();
  });
  // Escape while the pointer is captured goes to the browser (it releases the pointer) and not
  // to the page: the game hears it as the Escape key it is.
  document.addEventListener("pointerlockchange", function () {
    if (!document.pointerLockElement && Module._br_web_pointer_released) Module._br_web_pointer_released();
  });
  canvas.addEventListener("touchstart", function () { canvas.focus(); }, { passive: true });
  canvas.addEventListener("mousedown", function () { canvas.focus(); });

  // The offline copy: the service worker keeps the page and the game for the next visit.
  if ("serviceWorker" in navigator && !test) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch((e) => console.log("no offline copy: " + e.message));
    });
  }
})();
