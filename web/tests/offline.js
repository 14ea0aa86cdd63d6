// The offline copy: once the page has been visited, its service worker answers for it, and the game
// starts again with the network gone, its home-screen icons with it.
"use strict";
const { launch, gameUrl, waitMs } = require("./browser");

// Every icon the manifest names, read as the browser reads it: a PNG must be the size it claims,
// and a launcher that takes no SVG needs one of 192 and one of 512 pixels.
function iconProblems(page) {
  return page.evaluate(async () => {
    const problems = [];
    const icons = (await (await fetch("manifest.webmanifest")).json()).icons || [];
    const sizes = [];
    for (const icon of icons) {
      const response = await fetch(icon.src);
      if (!response.ok) {
        problems.push(icon.src + ": HTTP " + response.status);
        continue;
      }
      const image = await createImageBitmap(await response.blob()).catch(() => null);
      if (icon.type === "image/svg+xml") continue;  // no bitmap of its own size
      if (!image) {
        problems.push(icon.src + ": not a picture");
      } else if (image.width + "x" + image.height !== icon.sizes) {
        problems.push(icon.src + ": " + image.width + "x" + image.height + ", the manifest says " + icon.sizes);
      } else {
        sizes.push(icon.sizes);
      }
    }
    for (const size of ["192x192", "512x512"])
      if (!sizes.includes(size)) problems.push("no " + size + " PNG icon in the manifest");
    return problems;
  });
}

async function playsAgainOffline(url) {
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push("page error: " + e.message));
    const firstFrame = () =>
      page.waitForFunction(() => window.brLog && window.brLog.some((l) => l[1].includes("first frame drawn")), null,
                           { timeout: waitMs(30000), polling: 200 });
    await page.goto(gameUrl(url, ["--ad-fill", "0"]));
    await firstFrame();
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active) return false;
      const names = await caches.keys();
      if (names.length === 0) return false;
      return (await (await caches.open(names[0])).keys()).length >= 9;
    }, null, { timeout: waitMs(60000), polling: 500 });
    await context.setOffline(true);
    await page.reload();
    await firstFrame();
    const problems = [];
    const network = await page.evaluate(() => fetch("not-kept.txt").then(() => "reached", () => "gone"));
    if (network !== "gone") problems.push("the network was still there: the test proves nothing");
    if (!(await page.evaluate(() => crossOriginIsolated))) problems.push("the offline copy is not cross-origin isolated");
    problems.push(...(await iconProblems(page)));
    return problems.concat(errors);
  } finally {
    await browser.close();
  }
}
playsAgainOffline.title = "visited once, the page starts the game again offline, with its home-screen icons";

module.exports = { playsAgainOffline };
