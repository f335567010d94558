// The page's frame loop: the game's frame once an animation frame of the browser's, from the
// first call until the page closes. emscripten's own main loop would do the same but brings
// its whole browser library with it (full screen, pointer lock, image decoding, timers for
// other frame rates: 15 KB of script the page never runs).
mergeInto(LibraryManager.library, {
  $gulpoFrameLoop: { request: 0 },
  gulpo_frame_loop_start__deps: ['$gulpoFrameLoop', '$callUserCallback'],
  gulpo_frame_loop_start: function (frame, host) {
    var run = function () {
      gulpoFrameLoop.request = 0;
      callUserCallback(function () {
        {{{ makeDynCall('vi', 'frame') }}}(host);
      });
      // A frame that closed the loop, or a wasm that aborted, asks for no next one.
      if (gulpoFrameLoop.run === run && !ABORT) {
        gulpoFrameLoop.request = requestAnimationFrame(run);
      }
    };
    cancelAnimationFrame(gulpoFrameLoop.request);
    gulpoFrameLoop.run = run;
    gulpoFrameLoop.request = requestAnimationFrame(run);
  },
  gulpo_frame_loop_stop__deps: ['$gulpoFrameLoop'],
  gulpo_frame_loop_stop: function () {
    cancelAnimationFrame(gulpoFrameLoop.request);
    gulpoFrameLoop.request = 0;
    gulpoFrameLoop.run = null;
  },
});
