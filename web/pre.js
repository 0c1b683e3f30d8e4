// Lumora's page glue, run before the game starts: the progress store in the browser's
// persistent storage (IndexedDB), the settings from settings.json next to the page, audio
// started on the first tap, and a page that behaves like an app.
(function () {
  var HOME = '/home/web_user';
  var DATA = HOME + '/.local/share/lumora';
  var CONFIG = HOME + '/.config/lumora';
  // settings.json is read as the desktop reads its settings file, and no larger.
  var SETTINGS_LIMIT = 64 * 1024;
  var params = new URLSearchParams(location.search);
  // The page's address chooses nothing that matters: a link can be crafted by anyone. Only a
  // page served from this machine (a developer's loopback server) takes ?scene= and ?seed=.
  var DEVELOPMENT = ['localhost', '127.0.0.1', '[::1]', '::1'].indexOf(location.hostname) >= 0;

  function note(event, fields) {
    var o = { type: 'web', event: event };
    for (var k in fields || {}) o[k] = fields[k];
    console.log(JSON.stringify(o));
  }

  // ?scene=NAME&seed=N start elsewhere than the logo (for looking at one screen), in
  // development only; the game checks both as it checks its command line.
  Module['arguments'] = Module['arguments'] || [];
  if (DEVELOPMENT) {
    if (/^[A-Za-z0-9]{1,40}$/.test(params.get('scene') || ''))
      Module['arguments'].push('--scene', params.get('scene'));
    if (/^[0-9]{1,20}$/.test(params.get('seed') || ''))
      Module['arguments'].push('--seed', params.get('seed'));
  }

  // The text of settings.json beside the page, handed to the game whole: the game checks it
  // (the privacy address, the ad units) as the desktop checks its settings file.
  function loadSettings() {
    return fetch('settings.json', { cache: 'no-store' })
      .then(function (r) { return r.ok ? r.text() : ''; })
      .then(function (text) {
        if (text.length > SETTINGS_LIMIT) {
          note('settings too large', { bytes: text.length });
          return '';
        }
        return text;
      })
      .catch(function () { return ''; });
  }

  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    // The assets are the preloaded package at /assets.
    ENV['LUMORA_ASSETS'] = '/assets';
    // The store is read back from IndexedDB before main() opens it.
    FS.mkdirTree(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('lumora-store');
    FS.syncfs(true, function (err) {
      if (err) note('store not loaded', { error: String(err) });
      else note('store loaded');
      removeRunDependency('lumora-store');
    });
    addRunDependency('lumora-settings');
    loadSettings().then(function (text) {
      if (text) {
        FS.mkdirTree(CONFIG);
        FS.writeFile(CONFIG + '/settings.json', text);
      }
    }).finally(function () { removeRunDependency('lumora-settings'); });
  });

  // Called by the game after a frame in which the store was written: copies it to IndexedDB.
  // Writes during a copy are gathered into one more copy after it.
  var store = Module['lumoraStore'] = { syncs: 0, busy: false };
  var again = false;
  Module['lumoraSyncStore'] = function () {
    if (store.busy) { again = true; return; }
    store.busy = true;
    FS.syncfs(false, function (err) {
      store.syncs++;
      if (err) note('store not saved', { error: String(err) });
      if (again) { again = false; store.busy = false; Module['lumoraSyncStore'](); return; }
      store.busy = false;
      note('store saved', { syncs: store.syncs });
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) Module['lumoraSyncStore']();
  });

  // A page cannot close its tab: when the game ends (the exit box, or no consent) it says
  // goodbye, silent, and a tap plays again.
  Module['lumoraQuit'] = function () {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'closed') sdl.audioContext.suspend();
    document.body.classList.add('ended');
    updateLock();
    note('ended');
  };

  Module['lumoraFirstFrame'] = function () {
    var ms = Math.round(performance.now());
    window.lumoraFirstFrameMs = ms;
    var loading = document.getElementById('loading');
    if (loading) loading.className = 'gone';
    note('first frame', { ms: ms });
    fetchLater().then(function () {
      if (Module['lumoraRegisterWorker']) Module['lumoraRegisterWorker']();
    });
  };

  // The music is not in the data package: fetched after the first frame, one file after the
  // other (the menu's first), each written whole where the game looks for it, and then the
  // game told, so a music waiting for its file starts. Until then the game plays silently;
  // a file that cannot be fetched leaves its music silent.
  function fetchLater() {
    var chain = Promise.resolve();
    (Module['lumoraLater'] || []).forEach(function (f) {
      chain = chain.then(function () {
        return fetch(f.url).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        }).then(function (buf) {
          FS.mkdirTree(f.path.slice(0, f.path.lastIndexOf('/')));
          FS.writeFile(f.path, new Uint8Array(buf));
          note('file arrived', { path: f.path, bytes: buf.byteLength });
          Module.ccall('lumora_files_arrived', null, [], []);
        }).catch(function (e) { note('file not fetched', { url: f.url, error: String(e) }); });
      });
    });
    return chain;
  }

  // Browsers start audio only after a gesture: the first tap, click or key resumes SDL's audio
  // context. Sounds asked for before it wait on their mixer channels and play from the start.
  function resumeAudio() {
    guardBack();
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== 'running')
      ctx.resume().then(function () { note('audio started'); });
  }
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (t) {
    document.addEventListener(t, resumeAudio, true);
  });

  // The phone's back button (the browser's history back) is the game's back key, as in the
  // app: once the child has touched the page, one history entry stands in front of it, and
  // going back to it presses the back key and puts it up again. After the goodbye, back
  // leaves the page.
  var guarded = false;
  function guardBack() {
    if (guarded || document.body.classList.contains('ended')) return;
    guarded = true;
    history.pushState({ lumora: 'back' }, '');
  }
  function backKey(type) {
    window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27,
      which: 27, bubbles: true }));
  }
  window.addEventListener('popstate', function () {
    guarded = false;
    if (document.body.classList.contains('ended')) return;
    backKey('keydown');
    setTimeout(function () { backKey('keyup'); }, 100);  // a frame or more held, as a finger does
    guardBack();
  });

  // A hidden page stands still (no animation frames): its sound rests with it and comes back
  // with the page.
  var restedAudio = false;
  document.addEventListener('visibilitychange', function () {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;
    if (document.visibilityState === 'hidden' && ctx.state === 'running') {
      restedAudio = true;
      ctx.suspend();
    } else if (document.visibilityState === 'visible' && restedAudio) {
      restedAudio = false;
      ctx.resume();
    }
  });

  // An app, not a document: no context menu, no pinch or double-tap zoom, no page scroll.
  var canvas = Module['canvas'];
  if (canvas) {
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('dblclick', function (e) { e.preventDefault(); });
    canvas.addEventListener('wheel', function (e) { e.preventDefault(); }, { passive: false });
    canvas.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  }
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  // The loading bar follows the bytes: Emscripten reports "Downloading data... (done/total)".
  var bar = document.querySelector('#bar div');
  var loadingBox = document.getElementById('loading');
  var shown = -1;
  Module['setStatus'] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (!m || !bar) return;
    var pct = Math.min(100, Math.round((100 * Number(m[1])) / Math.max(1, Number(m[2]))));
    if (pct === shown) return;
    shown = pct;
    bar.style.width = pct + '%';
    if (loadingBox) loadingBox.setAttribute('aria-valuenow', String(pct));
    note('loading', { percent: pct, bytes: Number(m[1]), total: Number(m[2]) });
  };

  // A crash says so, with a way to start again, instead of a frozen frame.
  Module['onAbort'] = function (what) {
    document.body.classList.add('crashed');
    note('crashed', { what: String(what) });
  };

  // The game's event lines go to the console as before; the page follows its scenes to keep
  // the screen awake while a child plays an activity (not on the menus: a phone left there
  // dims as usual), as long as the page is shown.
  var MENUS = ['Logo', 'Menu', 'PilihPermainan', 'PilihLevel', 'Credits'];
  var scene = '';
  var lock = null;
  function wantLock() {
    return scene && MENUS.indexOf(scene) < 0 && document.visibilityState === 'visible' &&
      !document.body.classList.contains('ended');
  }
  function updateLock() {
    var wake = navigator.wakeLock;
    if (!wake || typeof wake.request !== 'function') return;
    if (wantLock() && !lock) {
      lock = 'asking';
      wake.request('screen').then(function (l) {
        if (!wantLock()) { l.release(); lock = null; return; }
        lock = l;
        note('wake lock', { held: true });
        l.addEventListener('release', function () {
          if (lock === l) lock = null;
          note('wake lock', { held: false });
        });
      }).catch(function () { lock = null; });
    } else if (!wantLock() && lock && lock !== 'asking') {
      lock.release();
      lock = null;
    }
  }
  document.addEventListener('visibilitychange', updateLock);
  Module['print'] = function (text) {
    console.log(text);
    if (text.indexOf('"type":"scene"') < 0) return;
    try {
      var o = JSON.parse(text);
      if (o.type === 'scene') { scene = o.name; updateLock(); }
    } catch (e) {}
  };
  document.addEventListener('keydown', function (e) {
    if ((e.ctrlKey || e.metaKey) && ['+', '-', '=', '0'].indexOf(e.key) >= 0) e.preventDefault();
  });
})();
