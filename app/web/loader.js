// Loads the game: once the loading screen is on screen, downloads the wasm (compiling it as it
// arrives) and the packed files with a progress bar while a worker wakes the browser's GPU side,
// checks for WebGL 2, then starts gulpo.js with them and swaps the loading screen for the game on
// its first frame; then the service worker keeps the files for the next visit.
// In the single-file build (window.gulpoInline) everything is already in the page. Also keeps
// the canvas still (no menu, no double-tap zoom); the rest of the page zooms as any page does. Each step leaves a User Timing mark for whoever
// measures the page (a portal, the browser tests): gulpo:loaded when the files are downloaded
// and the wasm compiled, gulpo:instantiated, and gulpo:first-frame when the game is on screen.
'use strict';

// Run as a worker (wakeGpu): one WebGL 2 context made here, off the page's thread, takes the
// browser's first-context start-up (a third of a second on a software GPU) out of the page's
// own, which then takes tens of milliseconds. Dropped once the page has its own; the worker then
// idles, since ending it would cost the page's thread a task of its own.
if (typeof document === 'undefined') {
  var woken = null;
  try {
    woken = new OffscreenCanvas(1, 1).getContext('webgl2');
  } catch (e) {
    woken = null;
  }
  onmessage = function () {
    var lose = woken && woken.getExtension('WEBGL_lose_context');
    if (lose) {
      lose.loseContext();
    }
    woken = null;
  };
  postMessage(!!woken);
} else (function () {
  var loaderUrl = document.currentScript && document.currentScript.src;
  var files = ['gulpo.wasm', 'gulpo.data'];
  var inline = window.gulpoInline;
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');

  // Set once the page has failed for good; it then lets another tab have the game.
  var stopped = false;
  var releaseTab = function () {};

  function showFailure(message) {
    loading.hidden = true;
    document.getElementById('failure-text').textContent = message;
    document.getElementById('failure').hidden = false;
  }

  function fail(message) {
    stopped = true;
    releaseTab();
    showFailure(message);
  }

  // The game's own WebGL 2 context, made here so the check for WebGL 2 costs nothing extra: the
  // game takes it over (GL_PREINITIALIZED_CONTEXT) with these attributes.
  // The drawing buffer is made at the size the game gives it (the canvas's CSS size at the
  // device's pixel ratio, at most 2: WebHost::FollowCanvasSize), so that it is made only once.
  function createContext() {
    var canvas = document.getElementById('canvas');
    var box = canvas.getBoundingClientRect();
    var ratio = Math.min(window.devicePixelRatio || 1, 2);
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    try {
      return canvas.getContext('webgl2', {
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

  // The loading screen is the page's largest paint for whoever measures it (Lighthouse, the
  // browser's own Core Web Vitals), and nothing else is let in before it is on screen: the
  // downloads, the GPU's start-up and the game's would each hold its first paint back. The
  // browser reports that paint a frame or so after it shows it; a page loaded in a hidden tab,
  // or a browser without the report, goes on at once, and a page whose report does not come
  // (a touch before the first paint stops them) goes on after a second.
  function whenLoadingPainted() {
    var types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
    if (types.indexOf('largest-contentful-paint') < 0 || document.visibilityState === 'hidden') {
      return Promise.resolve();
    }
    return new Promise(function (resolve) {
      var observer = new PerformanceObserver(function () {
        observer.disconnect();
        resolve();
      });
      observer.observe({ type: 'largest-contentful-paint', buffered: true });
      setTimeout(resolve, 1000);
    });
  }

  // A reload, or a visit that the service worker serves: the files are at hand, and the page
  // before had its WebGL context a moment ago (so the GPU side is awake).
  function isReturning() {
    var navigation = performance.getEntriesByType ? performance.getEntriesByType('navigation')[0] : null;
    return (navigation && navigation.type === 'reload') ||
           !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  }

  // Resolves once a worker has made a WebGL 2 context (see the top of this file), or at once
  // where the page cannot have one (the single file names no script to start it from) or need
  // not (`returning`), with what lets the worker drop it: the GPU side stays awake until the
  // page has its own.
  function wakeGpu(returning) {
    if (inline || returning || !loaderUrl || typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') {
      return Promise.resolve(function () {});
    }
    return new Promise(function (resolve) {
      var worker;
      var done = function () { resolve(function () { worker.postMessage('drop'); }); };
      try {
        worker = new Worker(loaderUrl);
      } catch (e) {
        resolve(function () {});
        return;
      }
      worker.onmessage = done;
      worker.onerror = done;
    });
  }

  // The game takes the canvas's touches itself (WebHost); a long press there opens no menu.
  function keepCanvasStill() {
    var cancel = function (event) { event.preventDefault(); };
    var canvas = document.getElementById('canvas');
    canvas.addEventListener('contextmenu', cancel);
    canvas.addEventListener('dblclick', cancel);
  }

  // Reports a response's bytes as they arrive: `onBytes(loaded, total)` (total 0 when the
  // server does not say; a compressed file's size is its compressed size, so the total is only
  // a guide). The bytes are counted on a copy of the body: the response itself goes to the
  // browser as it came, so that it can keep the wasm's compiled code with the file it came from
  // (a wrapped response has no URL, and a reload would compile the wasm all over again).
  function countBytes(response, onBytes) {
    var total = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || typeof response.body.getReader !== 'function') {
      return;
    }
    var reader = response.clone().body.getReader();
    var loaded = 0;
    (function next() {
      reader.read().then(function (step) {
        if (step.done) {
          return;
        }
        loaded += step.value.length;
        onBytes(loaded, total);
        next();
      }, function () {});
    })();
  }

  // Resolves with the file's bytes, or for the wasm with the compiled module: compiled while it
  // downloads where the browser can (the server sends it as application/wasm).
  function download(name, onBytes) {
    return fetch(name).then(function (response) {
      if (!response.ok) {
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      }
      countBytes(response, onBytes);
      if (!/\.wasm$/.test(name)) {
        return response.arrayBuffer();
      }
      if (typeof WebAssembly.compileStreaming === 'function' &&
          response.headers.get('Content-Type') === 'application/wasm') {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  }

  function decode(text) {
    var chars = atob(text);
    var bytes = new Uint8Array(chars.length);
    for (var i = 0; i < chars.length; ++i) {
      bytes[i] = chars.charCodeAt(i);
    }
    return bytes;
  }

  function showProgress(percent) {
    progress.style.width = percent + '%';
    progress.parentNode.setAttribute('aria-valuenow', String(percent));
  }

  // A compressed file's size on the wire says little of the bytes it unpacks to: without the
  // real totals the bar runs towards 90% as the bytes arrive (half way there at a quarter of
  // the megabyte or so that the game unpacks to), and fills once everything is in.
  var typicalBytes = 256 * 1024;
  function downloadAll() {
    var loaded = files.map(function () { return 0; });
    var totals = files.map(function () { return 0; });
    function show() {
      var sum = loaded.reduce(function (a, b) { return a + b; }, 0);
      var known = totals.every(function (total) { return total > 0; });
      var total = totals.reduce(function (a, b) { return a + b; }, 0);
      showProgress(known ? Math.min(100, Math.round((100 * sum) / total))
                         : Math.round(90 * (1 - Math.pow(0.5, sum / typicalBytes))));
    }
    if (inline) {
      return Promise.all([WebAssembly.compile(decode(inline.wasm)), decode(inline.data).buffer]);
    }
    // gulpo.js too, for start() to run from the browser's cache.
    var preload = document.createElement('link');
    preload.rel = 'preload';
    preload.as = 'script';
    preload.href = 'gulpo.js';
    document.head.appendChild(preload);
    return Promise.all(files.map(function (name, i) {
      return download(name, function (bytes, total) {
        loaded[i] = bytes;
        totals[i] = total;
        show();
      });
    }));
  }

  // Once the game is on screen, so that it does not compete with the first visit's downloads.
  // A page that cannot have a worker (opened from a file, a private window) plays all the same.
  function keepForNextVisit() {
    if (inline || !('serviceWorker' in navigator) || location.protocol === 'file:') {
      return;
    }
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('gulpo: no offline copy (' + error.message + ')');
    });
  }

  function start(context, loaded) {
    status.textContent = 'Starting…';
    showProgress(100);
    var wasm = loaded[0];
    window.Module = {
      canvas: document.getElementById('canvas'),
      preinitializedWebGLContext: context,
      instantiateWasm: function (imports, done) {
        WebAssembly.instantiate(wasm, imports).then(function (instance) {
          performance.mark('gulpo:instantiated');
          done(instance, wasm);
        }, function (error) {
          fail('The game could not start (' + error.message + ').');
        });
        return {};
      },
      // gulpo.data, the game's files in one bundle, which WebHost takes at its start.
      gulpoData: loaded[1],
      onFirstFrame: function () {
        performance.mark('gulpo:first-frame');
        loading.hidden = true;
        keepForNextVisit();
      },
      onGameFailed: fail,
      onAbort: function (what) { fail('The game stopped: ' + what); },
    };
    if (inline) {
      inline.run(window.Module);
      return;
    }
    var script = document.createElement('script');
    script.src = 'gulpo.js';
    script.onerror = function () { fail('The game could not be loaded. Check the connection and reload.'); };
    document.body.appendChild(script);
  }

  // One game per browser: a second tab would save its own progress over the first's. The game's
  // tab holds a Web Lock for as long as it lives. A tab that waits for it longer than a reload
  // takes to let it go says so, starts nothing and touches no storage; it starts once the other
  // tab is closed. Browsers without Web Locks simply start, and so does a page refused the lock.
  function whenFirstTab(then) {
    if (!navigator.locks) {
      then();
      return;
    }
    var waiting = setTimeout(function () {
      if (!stopped) {
        showFailure('Gulpo is open in another tab. Play there, or close it and this page starts the game.');
      }
    }, 1500);
    navigator.locks.request('gulpo-game', function () {
      clearTimeout(waiting);
      if (stopped) {
        return undefined;
      }
      document.getElementById('failure').hidden = true;
      loading.hidden = false;
      then();
      return new Promise(function (resolve) { releaseTab = resolve; });
    }).catch(function () {
      // Refused outright: a frame of another site, in a browser that keeps no data for it, gets
      // no lock as it gets no storage. With no progress of its own to guard, it starts without.
      clearTimeout(waiting);
      if (!stopped) {
        then();
      }
    });
  }

  // Emscripten's GLFW cancels Tab for the whole page; the game has no use for it, and a keyboard
  // moves between the page's buttons with it. Heard first (the window, capturing, before gulpo.js
  // adds its own), and kept from the game.
  window.addEventListener('keydown', function (event) {
    if (event.key === 'Tab') {
      event.stopImmediatePropagation();
    }
  }, true);
  keepCanvasStill();
  // Asked for while the loading screen paints: the browser takes a while to answer.
  var firstTab = new Promise(whenFirstTab);
  var downloads = null;
  function startDownloads() {
    downloads = downloads || downloadAll().then(function (loaded) {
      performance.mark('gulpo:loaded');
      return loaded;
    });
  }
  // A first visit downloads once its loading screen is shown (whenLoadingPainted); one that
  // returns takes its files at once, from the service worker or as 304s, as the page is read.
  var returning = isReturning();
  if (returning) {
    startDownloads();
  }
  whenLoadingPainted().then(function () {
    startDownloads();
    return wakeGpu(returning).then(function (letGpuSleep) {
      var context = createContext();
      letGpuSleep();
      if (!context) {
        fail('Gulpo needs WebGL 2, which this browser does not offer. ' +
             'Try a recent Chrome, Firefox or Safari, with hardware acceleration switched on.');
        return;
      }
      downloads.then(function (loaded) {
        firstTab.then(function () { start(context, loaded); });
      }, function (error) {
        fail('The game could not be loaded (' + error.message + '). Check the connection and reload.');
      });
    });
  });
})();
