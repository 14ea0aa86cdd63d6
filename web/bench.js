#!/usr/bin/env node
// Figures of the web build (scripts/web --bench), printed one a line; nothing is asserted.
//   download   the gzipped sizes of what the page downloads
//   start      navigation to the first drawn frame (the first screen), median of 5 loads
//   level      a tap on level 1's button to the level's first frame, median of 3
//   fps        frames a second in level 15 over 5 s, at 1280x720 and 2400x1080 (800x360 at 3x),
//              each picture preset stored beforehand, with --desktop BUILD the desktop build
//              beside it at the same size and preset (under Xvfb); then the phone-shaped page
//              with the preset the game chooses on a first launch
// Chromium draws with its software WebGL (SwiftShader), a frame each display frame as a player's
// page does (a page drawing faster than that only queues frames the browser never shows).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { serve, launch, gameUrl } = require("./tests/browser");
const { spawnSync } = require("child_process");
const { PHONE, DESKTOP, waitForDump, press } = require("./tests/touch");

const ROOT = path.resolve(__dirname, "..");
const arg = (name) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : null);
const site = path.resolve(arg("--site"));
const desktopGame = arg("--desktop") ? path.resolve(arg("--desktop"), "app", "banger-rescue") : null;
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function downloadSize() {
  let total = 0;
  const parts = [];
  for (const f of ["banger-rescue.wasm", "banger-rescue.data", "banger-rescue.js", "banger-rescue.worker.js",
                   "index.html", "shell.js"]) {
    const gz = zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
    total += gz;
    parts.push(f + " " + (gz / 1e6).toFixed(2) + " MB");
  }
  console.log("download: " + (total / 1e6).toFixed(2) + " MB gzipped (" + parts.join(", ") + ")");
}

async function page(browser, shape, url, files) {
  const context = await browser.newContext(shape);
  const p = await context.newPage();
  if (files) await p.addInitScript((files) => { window.brTest = { files }; }, files);
  await p.goto(url);
  return p;
}

const logTime = (p, text) =>
  p.evaluate((text) => { const l = window.brLog.find((x) => x[1].includes(text)); return l ? l[0] : null; }, text);

async function startTimes(browser, url) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const p = await page(browser, DESKTOP, url);
    await p.waitForFunction(() => window.brLog.some((l) => l[1].includes("first frame drawn")), null, { timeout: 30000 });
    times.push(await logTime(p, "first frame drawn"));
    await p.context().close();
  }
  console.log("start: navigation to the first drawn frame " + (median(times) / 1000).toFixed(2) + " s (median of 5; " +
              times.map((t) => (t / 1000).toFixed(2)).join(" ") + ")");
}

async function levelTimes(browser, url) {
  const times = [];
  for (let i = 0; i < 3; ++i) {
    const p = await page(browser, DESKTOP, gameUrl(url, ["--ad-fill", "0"]));
    await waitForDump(p, "the main menu", (d) => d.scene === "MainMenu", 40000);
    await press(p, "MainMenuHandler.PlayBtn", false);
    await waitForDump(p, "the mode selection", (d) => d.scene === "ModSelection", 20000);
    await press(p, "ModHandler.SelectMod(0)", false);
    await waitForDump(p, "the level selection", (d) => d.scene === "LevelSelection", 20000);
    const tapped = await p.evaluate(() => performance.now());
    await press(p, "LevelHandler.ChangeLevel(0)", false);
    await waitForDump(p, "the level", (d) => d.scene === "GamePlay", 30000);
    const shown = await logTime(p, "scene shown: GamePlay");
    times.push(shown - tapped);
    await p.context().close();
  }
  console.log("level: a tap on level 1 to its first frame " + (median(times) / 1000).toFixed(2) + " s (median of 3)");
}

// Level 15 unlocked in a fresh data directory (with picture preset `quality`, or none: the game
// chooses), and a script into it that dumps before and after five seconds of play; the same script
// runs the desktop build beside it.
function fpsRun(dir, quality) {
  const read = (p) => fs.readFileSync(path.join(ROOT, "playthrough", p), "utf8");
  const level = read("normal/level15.script").split("\n");
  const script = [read("menus/launch.script"), read("menus/to_level_selection.script"), read("menus/choose_level.script"),
                  level.slice(0, level.findIndex((l) => l.startsWith("until active Player")) + 1).join("\n"),
                  "wait 2", "dump " + dir + "/a.json", "wait 5", "dump " + dir + "/b.json", "quit"]
    .join("\n").replace(/\$MODE/g, "0").replace(/\$LEVEL_INDEX/g, "14");
  const prefs = JSON.stringify({
    GameData: JSON.stringify({ LevelCompletedM0: 14, LevelCompletedM1: 0, Coins: 250, TotalScores: 0,
                               PlayerName: "", SetPlayerName: false, FirstTime: false }),
    ...(quality ? { picture_quality_key: quality } : {}),
  });
  return { [dir + "/fps.script"]: script, [dir + "/data/prefs.json"]: prefs };
}

function rate(a, b) {
  return (b.realFrames - a.realFrames) / (b.gameTime - a.gameTime);
}
// Every choice the game made, the first in the menus and any lowering in play.
const chosenPreset = (log) => {
  const lines = log.filter((l) => l.includes("picture quality")).map((l) => l.replace(/^Settings: /, ""));
  return lines.length ? lines.join("; then ") : "no preset chosen";
};

async function webFps(browser, url, shape, label, quality) {
  const dir = "/tmp/bench";
  const args = ["--ad-fill", "0", "--data-dir", dir + "/data", "--script", dir + "/fps.script"];
  const p = await page(browser, shape, gameUrl(url, args), fpsRun(dir, quality));
  await p.waitForFunction(() => window.brExitCode !== undefined, null, { timeout: 180000, polling: 500 });
  const [a, b] = await p.evaluate((dir) => ["a", "b"].map((n) => JSON.parse(FS.readFile(dir + "/" + n + ".json",
    { encoding: "utf8" }))), dir);
  const canvas = await p.evaluate(() => Module.canvas.width + "x" + Module.canvas.height);
  const fps = rate(a, b);
  console.log("fps: web, level 15 at " + label + ", " + (quality || chosenPreset(b.log)) + ": " + fps.toFixed(1) +
              " frames a second (canvas " + canvas + ")");
  await p.context().close();
  return fps;
}

function desktopFps(game, w, h, quality) {
  const dir = fs.mkdtempSync("/tmp/br-bench-");
  for (const [p, text] of Object.entries(fpsRun(dir, quality))) {
    fs.mkdirSync(path.dirname(p), { recursive: true });
    fs.writeFileSync(p, text);
  }
  const run = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 2560x1440x24", game, "--window", w + "x" + h, "--no-vsync",
                                     "--ad-fill", "0", "--data-dir", dir + "/data", "--script", dir + "/fps.script"],
                        { encoding: "utf8", timeout: 180000 });
  if (run.status !== 0) {
    console.log("fps: desktop at " + w + "x" + h + " failed: " + (run.stderr || "").trim().split("\n").pop());
    return null;
  }
  const a = JSON.parse(fs.readFileSync(dir + "/a.json", "utf8"));
  const b = JSON.parse(fs.readFileSync(dir + "/b.json", "utf8"));
  const fps = rate(a, b);
  console.log("fps: desktop, level 15 at " + w + "x" + h + ", " + quality + ": " + fps.toFixed(1) + " frames a second");
  fs.rmSync(dir, { recursive: true, force: true });
  return fps;
}

(async () => {
  downloadSize();
  const server = await serve(site);
  const browser = await launch();
  try {
    await startTimes(browser, server.url);
    await levelTimes(browser, server.url);
    const sizes = [[DESKTOP, "1280x720", 1280, 720], [PHONE, "2400x1080 (800x360 at 3x, touch)", 2400, 1080]];
    for (const [shape, label, w, h] of sizes)
      for (const quality of ["High", "Medium", "Low"]) {
        const web = await webFps(browser, server.url, shape, label, quality);
        const desktop = desktopGame ? desktopFps(desktopGame, w, h, quality) : null;
        if (desktop) console.log("fps: web / desktop at " + w + "x" + h + ", " + quality + ": " +
                                 ((100 * web) / desktop).toFixed(0) + " %");
      }
    await webFps(browser, server.url, PHONE, sizes[1][1] + ", first launch", null);
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => {
  console.log("bench: " + e.message);
  process.exit(1);
});
