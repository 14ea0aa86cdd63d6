// The page played as a person plays it: by touch on a phone-shaped page, by mouse on a desktop
// one, and a won level still won after the page is loaded again.
"use strict";
const fs = require("fs");
const path = require("path");
const { launch, gameUrl, exitCode, waitMs } = require("./browser");

const ROOT = path.resolve(__dirname, "..", "..");
const PHONE = { viewport: { width: 800, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
// No advert covers the screen mid-test: the taps go where the test means them to.
const ARGS = ["--ad-fill", "0"];
// A data directory holding only the picture preset `quality`, for a page's command line.
async function withPreset(page, quality) {
  const dir = "/tmp/shape";
  await page.addInitScript((files) => { window.brTest = { files }; },
                           { [dir + "/data/prefs.json"]: JSON.stringify({ picture_quality_key: quality }) });
  return ARGS.concat("--data-dir", dir + "/data");
}

// The game's state dump as it is between two frames.
async function dump(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.ccall || !Module.ccall("br_web_dump", "number", ["string"], ["/tmp/page-dump.json"]))
      return null;
    return JSON.parse(FS.readFile("/tmp/page-dump.json", { encoding: "utf8" }));
  });
}

async function waitForDump(page, what, test, timeoutMs) {
  const end = Date.now() + waitMs(timeoutMs);
  let last = null;
  for (;;) {
    try {
      last = await dump(page);
    } catch (e) {
      last = null;
    }
    if (last && test(last)) return last;
    if (Date.now() > end)
      throw new Error("timed out waiting for " + what + (last ? " (scene " + last.scene + ")" : " (no dump)"));
    await page.waitForTimeout(250);
  }
}

// Canvas pixels a CSS pixel of the page: the device's pixel ratio, less where the picture draws the
// canvas smaller than the device's pixels.
const canvasRatio = (page) => page.evaluate(() => canvas.width / canvas.getBoundingClientRect().width);

// The centre of the first pressable button whose binding matches, in CSS pixels of the page.
function buttonCentre(d, binding, dpr) {
  const b = d.buttons.find((x) => x.pressable && (binding instanceof RegExp ? binding.test(x.binding) : x.binding === binding));
  if (!b) return null;
  const r = d.rects[b.path];
  return r ? { x: (r[0] + r[2] / 2) / dpr, y: (r[1] + r[3] / 2) / dpr } : null;
}

async function press(page, binding, touch, timeoutMs = 20000) {
  const d = await waitForDump(page, "a button " + binding, (d) => buttonCentre(d, binding, 1), timeoutMs);
  const c = buttonCentre(d, binding, await canvasRatio(page));
  if (touch) await page.touchscreen.tap(c.x, c.y);
  else await page.mouse.click(c.x, c.y);
}

function widgetCentre(d, p, dpr) {
  const r = d.rects[p];
  if (!r) throw new Error("no widget " + p + " on screen");
  return { x: (r[0] + r[2] / 2) / dpr, y: (r[1] + r[3] / 2) / dpr };
}

// A finger put down at `from`, moved by `by` in a few steps and held there for `holdMs`.
async function drag(page, cdp, from, by, holdMs) {
  const at = (f) => [{ x: from.x + by.x * f, y: from.y + by.y * f, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
  for (let i = 1; i <= 6; ++i) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(i / 6) });
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

function position(d, p) {
  const o = d.objects[p];
  if (!o) throw new Error("no object " + p);
  return o.position;
}

// Which way the player faces on the ground: from the player to the gun held in front of the camera.
function heading(d) {
  const p = position(d, "Player");
  const g = position(d, "Player/PlayerCamera/GunCam/M4");
  return Math.atan2(g[0] - p[0], g[2] - p[2]);
}

async function intoLevel(page, touch, index) {
  await waitForDump(page, "the main menu", (d) => d.scene === "MainMenu", 40000);
  await press(page, "MainMenuHandler.PlayBtn", touch);
  await waitForDump(page, "the mode selection", (d) => d.scene === "ModSelection", 20000);
  await press(page, "ModHandler.SelectMod(0)", touch);
  await waitForDump(page, "the level selection", (d) => d.scene === "LevelSelection", 20000);
  await press(page, "LevelHandler.ChangeLevel(" + index + ")", touch);
  await waitForDump(page, "the level", (d) => d.scene === "GamePlay", 30000);
  await press(page, "SatrtVideoHandler.Skip", touch);
  await press(page, "ObjectiveHandler.ObjectPannelOKBtnClick", touch, 20000);
  return waitForDump(page, "the player", (d) => d.objects.Player && d.objects.Player.active &&
                     d.rects["PlayerControls/ControlsCanvas/Joystick"], 20000);
}

// The game's last words, for a failure's message.
function lastLines(page) {
  return page.evaluate(() => window.brLog.slice(-4).map((l) => "game: " + l[1]));
}

async function withPage(shape, fn) {
  const browser = await launch();
  try {
    const context = await browser.newContext(shape);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push("page error: " + e.message));
    return await fn(page, errors);
  } finally {
    await browser.close();
  }
}

// Played at the Low picture, which draws the phone's canvas at fewer pixels than the device has:
// every tap and drag must still land where the finger is.
async function playOnAPhone(url, shots) {
  return withPage(PHONE, async (page, errors) => {
    const problems = [];
    await page.goto(gameUrl(url, await withPreset(page, "Low")));
    await waitForDump(page, "the main menu", (d) => d.scene === "MainMenu", 40000);
    const size = await page.evaluate(() => [canvas.width, canvas.height, crossOriginIsolated]);
    const [w, h] = size;
    if (w * h > 0.75e6 || w * h < 0.7e6 || Math.abs(w / h - 2400 / 1080) > 0.01)
      problems.push("at Low the canvas is " + w + "x" + h + ", not 2400x1080 brought to 0.75 megapixels");
    if (!size[2]) problems.push("the page is not cross-origin isolated");
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shots, "phone-menu.png") });
    const start = await intoLevel(page, true, 0);
    const cdp = await page.context().newCDPSession(page);
    // Walk: the joystick pushed up for a second and a half.
    const ratio = await canvasRatio(page);
    const stick = widgetCentre(start, "PlayerControls/ControlsCanvas/Joystick", ratio);
    await drag(page, cdp, stick, { x: 0, y: -40 }, 1500);
    const walked = await dump(page);
    const a = position(start, "Player"), b = position(walked, "Player");
    const moved = Math.hypot(b[0] - a[0], b[2] - a[2]);
    if (moved < 0.5) problems.push("the joystick moved the player " + moved.toFixed(2) + " m");
    // Look: a drag across the right half turns the player.
    const pad = widgetCentre(walked, "PlayerControls/ControlsCanvas/LookPad", ratio);
    await drag(page, cdp, pad, { x: 120, y: 0 }, 200);
    await page.waitForTimeout(200);
    const looked = await dump(page);
    let turn = Math.abs(heading(looked) - heading(walked));
    if (turn > Math.PI) turn = 2 * Math.PI - turn;
    if (turn < 0.15) problems.push("the look pad turned the player " + ((turn * 180) / Math.PI).toFixed(1) + " degrees");
    await page.screenshot({ path: path.join(shots, "phone-level.png") });
    return problems.concat(errors);
  });
}
playOnAPhone.title = "on a phone (800x360 at 3x, touch, Low picture): PLAY through the menus into level 1, walk and look";

// A level won in the page's own storage (IndexedDB) is still won when the page loads again.
async function progressSurvivesAReload(url) {
  return withPage(DESKTOP, async (page, errors) => {
    const read = (p) => fs.readFileSync(path.join(ROOT, "playthrough", p), "utf8");
    const win = [read("menus/launch.script"), read("menus/to_level_selection.script"), read("menus/choose_level.script"),
                 read("normal/level01.script"),
                 "until active LevelCompletePanel 10", "wait 1", "quit"]
      .join("\n").replace(/\$MODE/g, "0").replace(/\$LEVEL_INDEX/g, "0");
    const peek = "until scene MainMenu 30\ndump /tmp/t/after.json\nquit\n";
    await page.addInitScript((files) => { window.brTest = { files }; }, { "/tmp/t/win.script": win, "/tmp/t/peek.script": peek });
    const headless = ["--headless", "--fixed-step", "60", "--ad-fill", "0", "--script"];
    await page.goto(gameUrl(url, headless.concat("/tmp/t/win.script")));
    const first = await exitCode(page, 120000);
    if (first !== 0) return ["the winning run ended with exit code " + first, ...(await lastLines(page))].concat(errors);
    await page.goto(gameUrl(url, headless.concat("/tmp/t/peek.script")));
    const second = await exitCode(page, 60000);
    if (second !== 0) return ["the second run ended with exit code " + second, ...(await lastLines(page))].concat(errors);
    const after = await page.evaluate(() => JSON.parse(FS.readFile("/tmp/t/after.json", { encoding: "utf8" })));
    const data = JSON.parse(after.prefs.GameData || "{}");
    const problems = [];
    if (data.LevelCompletedM0 !== 1) problems.push("after the reload the stored progress is " + (after.prefs.GameData || "missing"));
    return problems.concat(errors);
  });
}
progressSurvivesAReload.title = "a level won in the page is still won after the page is loaded again";

async function desktopShape(url, shots) {
  return withPage(DESKTOP, async (page, errors) => {
    const problems = [];
    await page.goto(gameUrl(url, await withPreset(page, "High")));
    await waitForDump(page, "the main menu", (d) => d.scene === "MainMenu", 40000);
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    if (size[0] !== 1280 || size[1] !== 720) problems.push("at High the canvas is " + size.join("x") + ", not 1280x720");
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(shots, "desktop-menu.png") });
    await press(page, "MainMenuHandler.PlayBtn", false);
    await waitForDump(page, "the mode selection after a click on PLAY", (d) => d.scene === "ModSelection", 20000);
    // Escape is the back key: from the mode selection back to the main menu.
    await page.keyboard.press("Escape");
    await waitForDump(page, "the main menu after Escape", (d) => d.scene === "MainMenu", 20000);
    return problems.concat(errors);
  });
}
desktopShape.title = "on a desktop (1280x720, mouse, High picture): PLAY clicked, Escape goes back";

module.exports = { playOnAPhone, progressSurvivesAReload, desktopShape, PHONE, DESKTOP, waitForDump, press, intoLevel };
