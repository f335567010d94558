// The browser tests' window on the game (window.gulpo), put at the head of the test build's
// gulpo.js (gulpo_web_test's --pre-js) and of no other: the game's state, where a UI element is,
// the test settings, and with ?check-bake in the address a check of the baked start-up data.
// It calls the test build's exports (app/web/TestHooks.cpp) by their names inside gulpo.js.
(function () {
  'use strict';

  function withText(text, use) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      _free(pointer);
    }
  }

  window.gulpo = {
    state: function () {
      return JSON.parse(UTF8ToString(_gulpo_state()));
    },
    element: function (path) {
      return withText(path, function (pointer) {
        return JSON.parse(UTF8ToString(_gulpo_element(pointer)));
      });
    },
    // `fixedSteps` game frames of 1/60 s per drawn frame (0: real time); `autoplay`: the
    // scripted perfect player taps, or with 'junk' one who feeds only junk.
    setTestMode: function (fixedSteps, autoplay) {
      _gulpo_set_test_mode(fixedSteps, autoplay === 'junk' ? 2 : autoplay ? 1 : 0);
    },
    // Every frame counts as having taken `milliseconds` when the scene's resolution is chosen
    // (0: the time it really took).
    setMeasuredFrameTime: function (milliseconds) {
      _gulpo_set_measured_frame_time(milliseconds);
    },
    // Buys the look of that name and wears it: "bought", "owned", "short" or "unknown".
    buyLook: function (name) {
      return withText(name, function (pointer) {
        return UTF8ToString(_gulpo_buy_look(pointer));
      });
    },
    // The frames leave out the passes named (of 'clear', 'background', 'meshes', 'sprites',
    // 'stretch', 'ui'; engine/render/gl/FrameStats.h) until the next call: what the GPU does
    // without each.
    skipPasses: function (names) {
      var bits = { clear: 1, background: 2, meshes: 4, sprites: 8, stretch: 16, ui: 32 };
      _gulpo_skip_passes((names || []).reduce(function (mask, name) {
        if (!(name in bits)) throw new Error('no pass called ' + name);
        return mask | bits[name];
      }, 0));
    },
    // The next `frames` frames throw before they step the game (state().frameFailures).
    throwInFrames: function (frames) {
      _gulpo_throw_in_frames(frames);
    },
  };

  // Every baked entry the page takes is also made and the two compared (state().bake): switched
  // on once the runtime is up and before main reads the bake.
  if (/[?&]check-bake(&|$)/.test(location.search)) {
    Module.onRuntimeInitialized = function () {
      _gulpo_start_bake_check();
    };
  }
})();
