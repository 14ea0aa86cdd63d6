#!/usr/bin/env node
// The browser tests of the web build (scripts/web --test): headless Chromium on the served site.
//   run.js --site DIR --desktop BUILD_DIR [--shots DIR]
// Prints a line a test and, last, "N passed, N failed"; exit code 0 only if all passed.
"use strict";
const { spawnSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { serve, waitMs, TIME_SCALE } = require("./browser");
const { playOnAPhone, progressSurvivesAReload, desktopShape } = require("./touch");
const { playsAgainOffline } = require("./offline");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
}

const root = path.resolve(__dirname, "..", "..");
const site = path.resolve(option("--site", path.join(root, "build-web", "site")));
const desktop = path.resolve(option("--desktop", path.join(root, "build", "release")));
const shots = path.resolve(option("--shots", path.join(path.dirname(site), "shots")));
const results = [];

function report(name, problems) {
  results.push(problems.length === 0);
  console.log((problems.length === 0 ? "PASS  " : "FAIL  ") + name);
  for (const p of problems) console.log("      " + p);
}

// The playthrough runner of the desktop build plays the walkthroughs with the browser build as its
// game (browser-game.js) and checks the final dumps as it does the desktop's: level 1 (walk out to
// the gate) and level 3 (search the house for the codes, free the friends).
function playthroughs(url) {
  const out = path.join(path.dirname(site), "playthrough-runs");
  fs.rmSync(out, { recursive: true, force: true });
  const run = spawnSync(
    path.join(desktop, "playthrough", "playthrough-runner"),
    ["--game", path.join(__dirname, "browser-game.js"), "--scripts", path.join(root, "playthrough"), "--out", out,
     "--mode", "normal", "--no-long", "--jobs", "2", "--timeout", String(Math.ceil(waitMs(300000) / 1000)), "1", "3"],
    { env: { ...process.env, BR_WEB_URL: url }, encoding: "utf8" });
  const lines = (run.stdout || "").split("\n");
  for (const line of lines) {
    const m = /^(PASS|FAIL)\s+(.*)$/.exec(line);
    if (m) report("playthrough: " + m[2].replace(/\s+/g, " "), m[1] === "PASS" ? [] : [line]);
  }
  if (!lines.some((l) => /^(PASS|FAIL)/.test(l)))
    report("playthrough runs", ["the runner ran nothing: " + (run.stderr || run.error || "").toString().trim()]);
  // The navigation mesh the desktop build baked is the one the browser build used.
  const refused = [];
  for (const dir of fs.existsSync(out) ? fs.readdirSync(out) : []) {
    const final = path.join(out, dir, "final.json");
    if (!fs.existsSync(final)) continue;
    const log = JSON.parse(fs.readFileSync(final, "utf8")).log || [];
    if (log.some((l) => l.includes("not of this geometry"))) refused.push(dir + ": the shipped mesh was refused");
  }
  report("the shipped navigation mesh loads in the browser", refused);
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  if (TIME_SCALE > 1) console.log("waits " + TIME_SCALE.toFixed(1) + " times as long on this machine");
  const server = await serve(site);
  try {
    playthroughs(server.url);
    for (const test of [playOnAPhone, progressSurvivesAReload, desktopShape, playsAgainOffline]) {
      let problems;
      try {
        problems = await test(server.url, shots);
      } catch (e) {
        problems = [e.message];
      }
      report(test.title, problems);
    }
  } finally {
    server.stop();
  }
  const passed = results.filter((r) => r).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length ? 0 : 1);
}

main().catch((e) => {
  console.log("web tests: " + e.stack);
  console.log("0 passed, 1 failed");
  process.exit(1);
});
