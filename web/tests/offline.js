// The offline copy: once the page has been visited, its service worker answers for it, and the game
// starts again with the network gone.
"use strict";
const { launch, gameUrl } = require("./browser");

async function playsAgainOffline(url) {
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push("page error: " + e.message));
    const firstFrame = () =>
      page.waitForFunction(() => window.brLog && window.brLog.some((l) => l[1].includes("first frame drawn")), null,
                           { timeout: 30000, polling: 200 });
    await page.goto(gameUrl(url, ["--ad-fill", "0"]));
    await firstFrame();
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active) return false;
      const names = await caches.keys();
      if (names.length === 0) return false;
      return (await (await caches.open(names[0])).keys()).length >= 9;
    }, null, { timeout: 60000, polling: 500 });
    await context.setOffline(true);
    await page.reload();
    await firstFrame();
    const problems = [];
    const network = await page.evaluate(() => fetch("not-kept.txt").then(() => "reached", () => "gone"));
    if (network !== "gone") problems.push("the network was still there: the test proves nothing");
    if (!(await page.evaluate(() => crossOriginIsolated))) problems.push("the offline copy is not cross-origin isolated");
    return problems.concat(errors);
  } finally {
    await browser.close();
  }
}
playsAgainOffline.title = "visited once, the page starts the game again offline";

module.exports = { playsAgainOffline };
