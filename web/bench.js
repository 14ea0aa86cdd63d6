#!/usr/bin/env node
// Figures of the web build (scripts/web --bench), printed one a line; nothing is asserted.
//   download   the gzipped sizes of what the page downloads
//   start      navigation to the first drawn frame (the first screen), median of 5 loads
//   level      a tap on level 1's button to the level's first frame, median of 3
//   fps        frames a second in level 15 over 5 s, at 1280x720 and 2400x1080 (800x360 at 3x),
//              with the picture preset the game chose on its first frames
// Chromium draws with its software WebGL (SwiftShader).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { serve, launch, gameUrl } = require("./tests/browser");
const { PHONE, DESKTOP, waitForDump, press, intoLevel } = require("./tests/touch");

const site = path.resolve(process.argv[process.argv.indexOf("--site") + 1]);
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
    const p = await page(browser, DESKTOP, url);
    await waitForDump(p, "the main menu", (d) => d.scene === "MainMenu", 40000);
    await press(p, "MainMenuHandler.PlayBtn", 1, false);
    await waitForDump(p, "the mode selection", (d) => d.scene === "ModSelection", 20000);
    await press(p, "ModHandler.SelectMod(0)", 1, false);
    await waitForDump(p, "the level selection", (d) => d.scene === "LevelSelection", 20000);
    const tapped = await p.evaluate(() => performance.now());
    await press(p, "LevelHandler.ChangeLevel(0)", 1, false);
    await waitForDump(p, "the level", (d) => d.scene === "GamePlay", 30000);
    const shown = await logTime(p, "scene shown: GamePlay");
    times.push(shown - tapped);
    await p.context().close();
  }
  console.log("level: a tap on level 1 to its first frame " + (median(times) / 1000).toFixed(2) + " s (median of 3)");
}

// Level 15 unlocked in a fresh data directory.
const unlocked = {
  "/tmp/bench/prefs.json": JSON.stringify({
    GameData: JSON.stringify({ LevelCompletedM0: 14, LevelCompletedM1: 0, Coins: 250, TotalScores: 0,
                               PlayerName: "", SetPlayerName: false, FirstTime: false }),
  }),
};

async function levelFps(browser, url, shape, label) {
  const p = await page(browser, shape, gameUrl(url, ["--ad-fill", "0", "--data-dir", "/tmp/bench"]), unlocked);
  const dpr = shape.deviceScaleFactor || 1;
  await intoLevel(p, dpr, !!shape.hasTouch, 14);
  await p.waitForTimeout(2000);
  const fps = await p.evaluate(() => new Promise((done) => {
    let frames = 0;
    const t0 = performance.now();
    const step = () => {
      ++frames;
      if (performance.now() - t0 < 5000) requestAnimationFrame(step);
      else done((frames * 1000) / (performance.now() - t0));
    };
    requestAnimationFrame(step);
  }));
  const preset = await p.evaluate(() => {
    const l = window.brLog.find((x) => x[1].includes("picture quality"));
    return l ? l[1] : "no preset chosen";
  });
  console.log("fps: level 15 at " + label + " " + fps.toFixed(1) + " frames a second (" + preset + ")");
  await p.context().close();
}

(async () => {
  downloadSize();
  const server = await serve(site);
  const browser = await launch();
  try {
    await startTimes(browser, server.url);
    await levelTimes(browser, server.url);
    await levelFps(browser, server.url, DESKTOP, "1280x720");
    await levelFps(browser, server.url, PHONE, "2400x1080 (800x360 at 3x, touch)");
  } finally {
    await browser.close();
    server.stop();
  }
})().catch((e) => {
  console.log("bench: " + e.message);
  process.exit(1);
});
