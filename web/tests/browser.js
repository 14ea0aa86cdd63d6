// What the browser tests share: the site served on 127.0.0.1 with the game's headers (web/serve.py),
// and headless Chromium with software WebGL, driven by playwright-core.
"use strict";
const { spawn } = require("child_process");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const CHROMIUM_ARGS = [
  "--use-gl=angle",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  "--autoplay-policy=no-user-gesture-required",
];

// The waits are set for an idle machine of four cores or more; they grow with fewer cores and with
// a machine already busy (a build beside the tests), where the page runs several times slower.
// BR_WEB_TIME_SCALE sets the factor outright.
const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
const TIME_SCALE = Number(process.env.BR_WEB_TIME_SCALE) ||
  Math.min(8, Math.max(1, 4 / cores) * Math.max(1, (os.loadavg()[0] + 1) / cores));
const waitMs = (ms) => Math.round(ms * TIME_SCALE);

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

async function launch() {
  const browser = await chromium.launch({
    executablePath: process.env.BR_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: CHROMIUM_ARGS,
    timeout: waitMs(30000),
  });
  // Every page's own waits (loading, clicks) stretched as the tests' are.
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(waitMs(30000));
    return context;
  };
  return browser;
}

// The page's address with the game's command line in it.
function gameUrl(base, args) {
  return base + (args.length ? "?" + args.map((a) => "arg=" + encodeURIComponent(a)).join("&") : "");
}

// Waits for the game to end (its Module.onGameExit); resolves to the exit code.
async function exitCode(page, timeoutMs) {
  await page.waitForFunction(() => window.brExitCode !== undefined, null, { timeout: waitMs(timeoutMs), polling: 200 });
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

module.exports = { serve, launch, gameUrl, exitCode, readPageFiles, waitMs, TIME_SCALE };
