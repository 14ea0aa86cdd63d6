// The offline copy of the game: everything the page needs, kept on install and answered from the
// cache first, so the game starts again without a network. A new build has a new version (scripts/web
// writes it), which replaces the old copy.
"use strict";
const VERSION = "@BUILD_VERSION@";
const FILES = ["./", "index.html", "shell.js", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png",
               "banger-rescue.js", "banger-rescue.wasm", "banger-rescue.data", "banger-rescue.worker.js"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== VERSION).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  // The page's address carries the game's command line: its copy is the page without it.
  const key = event.request.mode === "navigate" ? "./" : event.request;
  event.respondWith(
    caches.open(VERSION).then((cache) =>
      cache.match(key, { ignoreSearch: event.request.mode === "navigate" })
        .then((hit) => hit || fetch(event.request))));
});
