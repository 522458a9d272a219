// The page around Stretch Car in a phone's browser. It downloads the game's three files itself (one
// progress bar over all their bytes), fits the game's portrait canvas inside the screen (letterboxed,
// never stretched or cropped), starts the game at the screen's own resolution, hands the game the
// screen's safe area (notch, rounded corners, home bar), unlocks the sound with the first touch
// (browsers keep audio silent until the player touches the page), keeps the event log (one JSON object
// per line, also printed to the console) in window.stretchcarEvents, and registers the service worker
// that makes the game play offline.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var bar = document.getElementById('bar-fill');
  // The decoded size of each file, written in by scripts/web.sh (a server may compress them, so the
  // bytes on the wire say nothing about the bar's end).
  var SIZES = {};
  try { SIZES = JSON.parse('@SIZES@'); } catch (e) { /* a page not put together by web.sh */ }
  var ASPECT = 9 / 16;  // the game's widest portrait shape (width / height)
  var MAX_WIDTH = 720;  // CSS pixels; a phone is narrower, a desktop window gains nothing beyond it
  // A phone or a tablet: touch first. It plays full screen, and held on its side it asks to be turned.
  var touchDevice = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

  // For tests and measurements on this machine only (a page served from the loopback address), the
  // address may ask for a size (?size=450x800) and add a few options (?args=--stage-number 5
  // --verbose); a link from elsewhere must not reset a player's save.
  var local = /^(127\.\d+\.\d+\.\d+|localhost|\[::1\])$/.test(window.location.hostname);
  var query = new URLSearchParams(local ? window.location.search : '');
  var asked = /^(\d+)x(\d+)$/.exec(query.get('size') || '');

  function turned() { return touchDevice && window.innerWidth > window.innerHeight; }

  // The canvas box in CSS pixels. A screen narrower than the game's 9:16 is filled whole (the game
  // lays itself out for the taller shape, as on a phone); a wider one (a tablet, a desktop window, a
  // phone on its side behind the "turn your phone" screen) gets the 9:16 shape centred, with black bars
  // at the sides. A size asked in the address keeps its own shape.
  function box() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var aspect = asked ? Number(asked[1]) / Number(asked[2]) : ASPECT;
    var w = vw, h = vh;
    if (asked || turned() || w / h > aspect) {
      w = Math.min(vw, vh * aspect);
      h = w / aspect;
    }
    return { x: (vw - w) / 2, y: (vh - h) / 2, w: w, h: h };
  }

  // The game's WebGL canvas keeps its picture between frames, so the game draws a frame only where it
  // changed (a still screen costs next to nothing; the desktop's software renderer does the same).
  var getContext = canvas.getContext.bind(canvas);
  canvas.getContext = function (type, attributes) {
    if (/webgl/.test(type)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext(type, attributes);
  };

  var turnScreen = document.getElementById('turn');
  var wasTurned = null;
  function fit() {
    var b = box();
    canvas.style.left = b.x + 'px';
    canvas.style.top = b.y + 'px';
    canvas.style.width = b.w + 'px';
    canvas.style.height = b.h + 'px';
    var now = turned();
    turnScreen.style.display = now ? 'flex' : 'none';
    // The game pauses behind the turn screen (it is the game's background) and waits upright.
    if (now !== wasTurned && window.Module && window.Module._StretchCarTurned) {
      wasTurned = now;
      window.Module._StretchCarTurned(now ? 1 : 0);
    }
  }

  // The screen's safe area (notch, rounded corners, home bar) as insets of the game screen in game
  // pixels: env(safe-area-inset-*) measured on a hidden element, less the black bars around the canvas.
  function safeAreaInsets(pixelsPerCss) {
    var b = box();
    var s = document.getElementById('safe').getBoundingClientRect();
    var vw = window.innerWidth, vh = window.innerHeight;
    function inGame(inset, bar) { return Math.max(0, Math.round((inset - bar) * pixelsPerCss)); }
    return {
      top: inGame(s.top, b.y),
      bottom: inGame(vh - s.bottom, vh - b.y - b.h),
      left: inGame(s.left, b.x),
      right: inGame(vw - s.right, vw - b.x - b.w)
    };
  }

  var ALLOWED = ['--stage-number', '--verbose', '--autoplay'];
  // The game screen in CSS pixels: the game asks SDL for a high-DPI canvas, which draws at
  // devicePixelRatio times that. A phone that starts on its side starts with its upright shape.
  var b = box();
  var width, height;
  if (asked) {
    width = Number(asked[1]);
    height = Number(asked[2]);
  } else {
    var upright = turned() ? { w: Math.min(window.innerWidth, window.innerHeight), h: Math.max(window.innerWidth, window.innerHeight) } : b;
    if (upright.w / upright.h > ASPECT) upright = { w: upright.h * ASPECT, h: upright.h };
    width = Math.max(180, Math.min(MAX_WIDTH, Math.round(upright.w)));
    height = Math.round(width * upright.h / upright.w);
  }
  // A browser has no UDP, so no network time: the game is told it is offline (no time query is sent,
  // so no worker thread either, which a page without threads could not run).
  var args = ['--size', width + 'x' + height, '--events', '-', '--offline'];
  var extra = (query.get('args') || '').split(' ').filter(Boolean);
  for (var i = 0; i < extra.length; ++i) {
    if (ALLOWED.indexOf(extra[i]) < 0) continue;
    if (extra[i] !== '--stage-number') args.push(extra[i]);
    else if (/^\d+$/.test(extra[i + 1] || '')) args.push(extra[i], extra[++i]);
  }
  // A stage's link (…/#stage=CODE, from the editor's SHARE): the game keeps the stage and plays it.
  var stageLink = /^#stage=([A-Za-z0-9_-]+)$/.exec(window.location.hash);
  if (stageLink) args.push('--stage-link', stageLink[1]);

  // Sound: every AudioContext the game makes is resumed by the first touch, click or key.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Wrapped = function (options) {
      var ctx = new Original(options);
      contexts.push(ctx);
      return ctx;
    };
    Wrapped.prototype = Original.prototype;
    window[name] = Wrapped;
  });
  // The first touch also takes the whole screen on a phone (where the browser allows a page to: not
  // iPhones), and keeps a history entry of the game's own for the back gesture.
  function unlock() {
    contexts.forEach(function (ctx) { if (ctx.state !== 'running') ctx.resume(); });
    window.stretchcarSoundUnlocked = true;
    var root = document.documentElement;
    if (touchDevice && document.fullscreenEnabled && !document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' }).catch(function () { /* refused: the page plays as it is */ });
    }
    keepBack();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });

  // The back gesture (or button) goes back in the page's history: the page keeps one entry of its own
  // on top, and leaving it is the game's back key (in play it pauses; on the pause dialog it goes home,
  // as a phone's back key does), then the entry is put back, so back never leaves the game by accident.
  // (The entry is added on a touch: browsers pass over entries a page added without one. It keeps the
  // address as it is, fragment included.)
  function keepBack() {
    if (!history.state || !history.state.stretchcar) history.pushState({ stretchcar: true }, '');
  }
  window.addEventListener('popstate', function () {
    if (window.Module && window.Module._StretchCarBack) window.Module._StretchCarBack();
    keepBack();
  });

  window.stretchcarEvents = [];
  window.stretchcarStarted = performance.now();
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (line) {
      if (line.charAt(0) === '{') {
        try {
          var event = JSON.parse(line);
          window.stretchcarEvents.push(event);
          // A scene opened straight from the address (My stages for a damaged #stage= link) has no
          // game state of its own: its loading is the sign too.
          if (event.event === 'state' || event.event === 'scene_loaded') showGame();
        } catch (e) { /* not an event */ }
      }
      console.log(line);
    },
    printErr: function (line) { console.warn(line); },
    // The runtime's own status lines ("Running...") say nothing a player needs; the bar says it.
    setStatus: function () {},
    onRuntimeInitialized: function () {
      window.stretchcarRuntimeReady = performance.now();  // program compiled, assets unpacked
      fit();
    },
    // The game reads the safe area at start and after every resize: game pixels of the canvas as it is
    // now (SDL's high-DPI canvas is devicePixelRatio times the game's size in CSS pixels).
    safeAreaInsets: function () {
      // Game pixels per CSS pixel: the canvas's own pixels over its box.
      var b = box();
      var insets = safeAreaInsets(canvas.width > 0 && b.w > 0 ? canvas.width / b.w : (width / b.w) * (window.devicePixelRatio || 1));
      window.stretchcarSafeArea = insets;
      return insets;
    },
    onAbort: function (what) { showProblem('The game stopped: ' + what); }
  };

  // The loading screen stays until the game has drawn its first state's or scene's frame (then the canvas has
  // something to show), and the bar is full meanwhile.
  var gameShown = false;
  function showGame() {
    if (gameShown) return;
    gameShown = true;
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (!status.classList.contains('problem')) status.style.display = 'none';
        keepForOffline();
      });
    });
  }

  function showProblem(text) {
    status.style.display = 'flex';
    status.classList.add('problem');
    statusText.textContent = text;
  }

  // The download: the program, its assets and its script at once, each counted as it arrives.
  var received = {};
  function drawProgress() {
    var total = 0, got = 0;
    for (var name in received) {
      got += received[name];
      total += SIZES[name] || received[name];
    }
    // A file whose size is not known yet counts as what it has brought so far.
    var share = total > 0 ? Math.min(1, got / total) : 0;
    bar.style.width = (100 * share).toFixed(1) + '%';
    statusText.textContent = 'Loading… ' + Math.floor(100 * share) + '%';
    window.stretchcarLoaded = { received: got, total: total };
  }
  // The body of a fetched file, counted into the bar as it arrives.
  function counted(name, response) {
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    var reader = response.body.getReader();
    return new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) {
            controller.close();
            return;
          }
          received[name] += part.value.length;
          drawProgress();
          controller.enqueue(part.value);
        });
      },
      cancel: function (why) { return reader.cancel(why); }
    });
  }
  function download(name) {
    received[name] = 0;
    return fetch(name).then(function (response) {
      if (!response.body || !response.body.getReader || typeof ReadableStream !== 'function') {
        if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer().then(function (b) { received[name] = b.byteLength; drawProgress(); return b; });
      }
      return new Response(counted(name, response)).arrayBuffer();
    });
  }
  // The program is compiled as it arrives, by the browser's streaming compiler where it has one (it
  // reads the response itself; a copy of it is read only to count the bytes for the bar). A server
  // that does not say application/wasm gets the program compiled once it is all in.
  function downloadProgram() {
    var name = 'stretchcar.wasm';
    received[name] = 0;
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      var streams = typeof WebAssembly.compileStreaming === 'function' && response.body && response.body.getReader &&
        /^application\/wasm/.test(response.headers.get('Content-Type') || '');
      if (streams) {
        var reader = response.clone().body.getReader();
        (function count() {
          reader.read().then(function (part) {
            if (part.done) return;
            received[name] += part.value.length;
            drawProgress();
            count();
          }).catch(function () { /* the compile says what went wrong */ });
        })();
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then(function (b) {
        received[name] = b.byteLength;
        drawProgress();
        return WebAssembly.compile(b);
      });
    });
  }
  ['stretchcar.wasm', 'stretchcar.data', 'stretchcar.js'].forEach(function (name) { received[name] = 0; });
  drawProgress();
  // The downloads start once the loading screen is on the screen (the next frame), so that a slow
  // phone shows it at once rather than when the program has arrived. The program compiles while the
  // assets still arrive.
  var painted = new Promise(function (resolve) {
    requestAnimationFrame(function () { setTimeout(resolve, 0); });
    setTimeout(resolve, 100);  // a hidden page gets no frames
  });
  var program = painted.then(downloadProgram);
  program.catch(function (e) {
    showProblem('The game could not be loaded (' + e.message + '). Check the connection and reload the page.');
  });
  var assets = painted.then(function () { return download('stretchcar.data'); });
  var script = painted.then(function () { return download('stretchcar.js'); });
  window.Module.instantiateWasm = function (imports, receive) {
    program.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(function (e) { showProblem('The game could not start: ' + e); });
    return {};  // the exports arrive later, through receive
  };
  Promise.all([assets, script]).then(function (files) {
    var data = files[0];
    window.Module.getPreloadedPackage = function () { return data; };
    var tag = document.createElement('script');
    tag.src = URL.createObjectURL(new Blob([files[1]], { type: 'text/javascript' }));
    document.body.appendChild(tag);
  }).catch(function (e) {
    showProblem('The game could not be loaded (' + e.message + '). Check the connection and reload the page.');
  });

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  // SDL sets the canvas's CSS size when it makes its window; the page's fitting wins.
  setInterval(fit, 500);
  fit();

  // The service worker that keeps the files for offline play is registered once the game runs: its
  // copies then come from the browser's cache (a revalidation each, answered "not modified"), not
  // from a second download beside the page's own on a first visit.
  function keepForOffline() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('offline play unavailable: ' + e); });
    }
  }
})();
