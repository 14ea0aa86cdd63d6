#!/usr/bin/env node
// The web build standing in for the game program: takes the game's command line, runs it in the
// page (headless Chromium), and leaves what the run wrote (dumps, the data directory) where the
// desktop program would have, with its output on standard output and error and its exit code. So
// the playthrough runner plays and checks the browser build exactly as it does the desktop one.
// BR_WEB_URL is the served site (web/tests/run.js sets it).
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, gameUrl, exitCode, readPageFiles } = require("./browser");

function option(args, name) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : null;
}

async function main() {
  const args = process.argv.slice(2);
  const base = process.env.BR_WEB_URL;
  if (!base) throw new Error("BR_WEB_URL is not set");
  const files = {};
  const dirs = new Set();
  const dataDir = option(args, "--data-dir");
  if (dataDir) {
    dirs.add(dataDir);
    for (const name of fs.existsSync(dataDir) ? fs.readdirSync(dataDir) : []) {
      const p = path.join(dataDir, name);
      if (fs.statSync(p).isFile()) files[p] = fs.readFileSync(p, "utf8");
    }
  }
  const script = option(args, "--script");
  if (script && script !== "-") {
    files[script] = fs.readFileSync(script, "utf8");
    // The folders the script's dumps and screenshots go to exist in the page too.
    for (const line of files[script].split("\n")) {
      const m = /^\s*(dump|screenshot)\s+(\S+)/.exec(line);
      if (m) dirs.add(path.dirname(m[2]));
    }
  }
  for (const d of dirs) files[path.join(d, ".keep")] = "";

  const browser = await launch();
  let code = 1;
  try {
    const page = await browser.newPage();
    page.on("console", (msg) => {
      const text = msg.text() + "\n";
      if (msg.type() === "error") process.stderr.write(text);
      else process.stdout.write(text);
    });
    page.on("pageerror", (e) => process.stderr.write("page error: " + e.message + "\n"));
    await page.addInitScript((files) => {
      window.brTest = { files };
    }, files);
    await page.goto(gameUrl(base, args));
    code = await exitCode(page, 0);
    const written = await readPageFiles(page, [...dirs]);
    for (const [p, text] of Object.entries(written)) {
      if (path.basename(p) === ".keep") continue;
      fs.mkdirSync(path.dirname(p), { recursive: true });
      fs.writeFileSync(p, text);
    }
  } finally {
    await browser.close();
  }
  process.exit(code);
}

main().catch((e) => {
  process.stderr.write("browser-game: " + e.message + "\n");
  process.exit(1);
});
