// The page's own answers to the game's questions of the browser.
mergeInto(LibraryManager.library, {
  // The canvas is drawn at the device's pixel ratio times the share the game's picture asks for
  // (Module.canvasPixelShare, 1 when unset): a slow device draws fewer pixels, the browser
  // stretches them over the page.
  emscripten_get_device_pixel_ratio__proxy: "sync",
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    return (window.devicePixelRatio || 1) * (Module.canvasPixelShare || 1);
  },
});
