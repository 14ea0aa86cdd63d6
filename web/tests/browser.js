// What the browser tests share: the site served on 127.0.0.1 with the game's headers (web/serve.py),
// and headless Chromium with software WebGL, driven by playwright-core.
"use strict";
const { spawn } = require("child_process");
const path = require("path");
const { chromium } = require("playwright-core");

const CHROMIUM_ARGS = [
  "--use-gl=angle",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  "--autoplay-policy=no-user-gesture-required",
];

// Starts web/serve.py on a free port; resolves to { url, stop }.
function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(__dirname, "..", "serve.py"), site, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
    server.on("exit", (code) => reject(new Error("the server ended (" + code + ")")));
  });
}

function launch() {
  return chromium.launch({
    executablePath: process.env.BR_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
  });
}

// The page's address with the game's command line in it.
function gameUrl(base, args) {
  return base + (args.length ? "?" + args.map((a) => "arg=" + encodeURIComponent(a)).join("&") : "");
}

// Waits for the game to end (its Module.onGameExit); resolves to the exit code.
async function exitCode(page, timeoutMs) {
  await page.waitForFunction(() => window.brExitCode !== undefined, null, { timeout: timeoutMs, polling: 200 });
  return page.evaluate(() => window.brExitCode);
}

// Every file under the page's folders `dirs`, as { path: text }.
function readPageFiles(page, dirs) {
  return page.evaluate((dirs) => {
    const out = {};
    const walk = (dir) => {
      let names;
      try {
        names = FS.readdir(dir);
      } catch (e) {
        return;
      }
      for (const name of names) {
        if (name === "." || name === "..") continue;
        const p = dir + "/" + name;
        const st = FS.stat(p);
        if (FS.isDir(st.mode)) walk(p);
        else if (FS.isFile(st.mode)) out[p] = FS.readFile(p, { encoding: "utf8" });
      }
    };
    dirs.forEach(walk);
    return out;
  }, dirs);
}

module.exports = { serve, launch, gameUrl, exitCode, readPageFiles };
