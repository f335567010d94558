// Loads the game: checks for WebGL 2, downloads the wasm and the packed files with a progress
// bar, then starts gulpo.js with them and swaps the loading screen for the game on its first
// frame. Also keeps the page still (no scroll, zoom or menu) and offers the test hooks.
'use strict';

(function () {
  var files = ['gulpo.wasm', 'gulpo.data'];
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');

  function fail(message) {
    loading.hidden = true;
    document.getElementById('failure-text').textContent = message;
    document.getElementById('failure').hidden = false;
  }

  // The game's own WebGL 2 context, made here so the check for WebGL 2 costs nothing extra: the
  // game takes it over (GL_PREINITIALIZED_CONTEXT) with these attributes.
  function createContext() {
    try {
      return document.getElementById('canvas').getContext('webgl2', {
        alpha: false,
        antialias: false,
        depth: true,
        stencil: false,
        premultipliedAlpha: true,
        preserveDrawingBuffer: false,
      });
    } catch (e) {
      return null;
    }
  }

  function keepPageStill() {
    var cancel = function (event) { event.preventDefault(); };
    document.addEventListener('contextmenu', cancel);
    document.addEventListener('gesturestart', cancel);
    document.addEventListener('dblclick', cancel);
    document.addEventListener('touchmove', cancel, { passive: false });
  }

  // Resolves with the file's bytes; `onBytes(loaded, total)` follows the download (total 0 when
  // the server does not say).
  function download(name, onBytes) {
    return fetch(name).then(function (response) {
      if (!response.ok) {
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      }
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          onBytes(buffer.byteLength, total);
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var loaded = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(loaded);
            var offset = 0;
            chunks.forEach(function (chunk) {
              bytes.set(chunk, offset);
              offset += chunk.length;
            });
            return bytes.buffer;
          }
          chunks.push(step.value);
          loaded += step.value.length;
          onBytes(loaded, total);
          return next();
        });
      }
      return next();
    });
  }

  function downloadAll() {
    var loaded = files.map(function () { return 0; });
    var totals = files.map(function () { return 0; });
    function show() {
      var sum = loaded.reduce(function (a, b) { return a + b; }, 0);
      var total = totals.reduce(function (a, b) { return a + b; }, 0);
      var percent = total > 0 ? Math.min(100, Math.round((100 * sum) / total)) : 0;
      progress.style.width = percent + '%';
      progress.parentNode.setAttribute('aria-valuenow', String(percent));
      status.textContent = 'Loading… ' + Math.round(sum / 1024) + ' KB';
    }
    var buffers = files.map(function (name, i) {
      return download(name, function (bytes, total) {
        loaded[i] = bytes;
        totals[i] = total;
        show();
      });
    });
    // The wasm compiles while the rest still downloads.
    return Promise.all([buffers[0].then(function (bytes) { return WebAssembly.compile(bytes); }), buffers[1]]);
  }

  function call(name, args) {
    return Module['_' + name].apply(null, args || []);
  }

  function withText(text, use) {
    var size = Module.lengthBytesUTF8(text) + 1;
    var pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      Module._free(pointer);
    }
  }

  // For the browser tests: the game's state, where a UI element is, and the test settings.
  window.gulpo = {
    firstFrameMs: null,
    state: function () {
      return JSON.parse(Module.UTF8ToString(call('gulpo_state')));
    },
    element: function (path) {
      return withText(path, function (pointer) {
        return JSON.parse(Module.UTF8ToString(call('gulpo_element', [pointer])));
      });
    },
    // `fixedSteps` game frames of 1/60 s per drawn frame (0: real time); `autoplay`: the
    // scripted perfect player taps, or with 'junk' one who feeds only junk.
    setTestMode: function (fixedSteps, autoplay) {
      call('gulpo_set_test_mode', [fixedSteps, autoplay === 'junk' ? 2 : autoplay ? 1 : 0]);
    },
  };

  function start(context, loaded) {
    status.textContent = 'Starting…';
    progress.style.width = '100%';
    var wasm = loaded[0];
    window.Module = {
      canvas: document.getElementById('canvas'),
      preinitializedWebGLContext: context,
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (instance) {
          done(instance, wasm);
        }, function (error) {
          fail('The game could not start (' + error.message + ').');
        });
        return {};
      },
      getPreloadedPackage: function () { return loaded[1]; },
      onFirstFrame: function () {
        window.gulpo.firstFrameMs = performance.now();
        loading.hidden = true;
      },
      onGameFailed: fail,
      onAbort: function (what) { fail('The game stopped: ' + what); },
    };
    var script = document.createElement('script');
    script.src = 'gulpo.js';
    script.onerror = function () { fail('The game could not be loaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }

  // One game per browser: a second tab would save its own progress over the first's. The game's
  // tab holds a Web Lock for as long as it lives. A tab that waits for it longer than a reload
  // takes to let it go says so, starts nothing and touches no storage; it starts once the other
  // tab is closed. Browsers without Web Locks simply start.
  function whenFirstTab(then) {
    if (!navigator.locks) {
      then();
      return;
    }
    var waiting = setTimeout(function () {
      fail('Gulpo is open in another tab. Play there, or close it and this page starts the game.');
    }, 1500);
    navigator.locks.request('gulpo-game', function () {
      clearTimeout(waiting);
      document.getElementById('failure').hidden = true;
      loading.hidden = false;
      then();
      return new Promise(function () {});
    });
  }

  keepPageStill();
  var downloads = downloadAll();
  // The first WebGL context of a browser wakes its GPU side, which takes a while: the downloads
  // are under way before the check.
  setTimeout(function () {
    var context = createContext();
    if (!context) {
      fail('Gulpo needs WebGL 2, which this browser does not offer. ' +
           'Try a recent Chrome, Firefox or Safari, with hardware acceleration switched on.');
      return;
    }
    downloads.then(function (loaded) {
      whenFirstTab(function () { start(context, loaded); });
    }, function (error) {
      fail('The game could not be loaded (' + error.message + '). Check the connection and reload.');
    });
  }, 0);
})();
