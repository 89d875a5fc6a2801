// The page around the game: fetches the game's files (only the pictures of the display class in
// use), keeps the writable folder in IndexedDB, lets one tab at a time write it, and, with
// ?automation=1, offers the automation driver as window.quillory.command(line).
'use strict';

(function () {
  const WRITABLE = '/data';
  const RESOURCES = '/assets';
  const SYNC_DELAY_MS = 250; // a committed change reaches IndexedDB well within a second
  const RETRY_MS = 1000;

  const params = new URLSearchParams(location.search);
  const automation = params.get('automation') === '1';
  const progress = document.getElementById('progress');
  const canvas = document.getElementById('canvas');

  function showNotice(text, buttonText, onButton) {
    document.getElementById('notice-text').textContent = text;
    const button = document.getElementById('notice-button');
    button.hidden = !buttonText;
    if (buttonText) {
      button.textContent = buttonText;
      button.onclick = onButton;
    }
    document.getElementById('notice').style.display = 'block';
  }

  function hideNotice() {
    document.getElementById('notice').style.display = 'none';
  }

  // The game's frame in device pixels: the page itself when it stands upright, else an upright
  // box as tall as the page with the shape the page has when turned.
  function frameSize() {
    const ratio = window.devicePixelRatio || 1;
    let width = window.innerWidth;
    const height = window.innerHeight;
    if (width > height) {
      width = (height * height) / width;
    }
    // The canvas's own drawing buffer: CSS pixels times the ratio, rounded down (412 x 915 at
    // 2.625 is 1081 x 2401), so a frame pixel is a canvas pixel.
    const pixels = (points) => Math.max(1, Math.floor(points * ratio));
    return [pixels(width), pixels(height)];
  }

  // --- The writable folder in IndexedDB ---------------------------------------------------------
  const storage = {
    state: 'loading', // 'ok', 'refused' (nothing is read or written), 'failing' (last sync failed)
    dirty: false,
    syncing: false,
    timer: 0,
    released: false, // another tab took over: this one writes nothing more
    syncs: 0,
    lastError: '',
  };

  // FS.syncfs that always answers: a quota exceeded aborts IndexedDB's transaction, and the file
  // system waits for an error that never comes.
  const SYNC_TIME_LIMIT_MS = 5000;
  function syncfs(FS, populate, callback) {
    let answered = false;
    const answer = (error) => {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      callback(error);
    };
    const timer = setTimeout(() => answer(new Error('IndexedDB did not answer')), SYNC_TIME_LIMIT_MS);
    FS.syncfs(populate, answer);
  }

  function markDirty(path) {
    if (storage.state === 'refused' || storage.released) return;
    if (path && !String(path).startsWith(WRITABLE + '/')) return;
    storage.dirty = true;
    if (!storage.timer && !storage.syncing) {
      storage.timer = setTimeout(syncNow, SYNC_DELAY_MS);
    }
  }

  // One sync at a time; changes made meanwhile go in the next one.
  function syncNow() {
    if (storage.timer) {
      clearTimeout(storage.timer);
      storage.timer = 0;
    }
    if (storage.state === 'refused' || storage.released || storage.syncing || !storage.dirty) return;
    storage.syncing = true;
    storage.dirty = false;
    syncfs(Module.FS, false, (error) => {
      storage.syncing = false;
      storage.syncs++;
      if (error) {
        storage.state = 'failing';
        storage.lastError = String(error && (error.message || error.name || error));
        console.warn('storage: saving to IndexedDB failed:', storage.lastError);
        storage.dirty = true;
        storage.timer = setTimeout(syncNow, RETRY_MS);
        return;
      }
      storage.state = 'ok';
      if (storage.dirty) syncNow();
    });
  }

  // Every change to a file under the writable folder marks it for the next sync.
  function watchWrites(FS) {
    const wrap = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        markDirty(pathOf.apply(null, arguments));
        return result;
      };
    };
    wrap('write', (stream) => stream && stream.path);
    wrap('unlink', (path) => path);
    wrap('rename', (from, to) => to);
    wrap('rmdir', (path) => path);
    wrap('truncate', (path) => (typeof path === 'string' ? path : WRITABLE + '/'));
  }

  // Reads the saved folder in; then checks that IndexedDB takes a write, so a refused or full
  // store is known before the game starts (it then runs with a folder it cannot write).
  function mountStorage(FS, done) {
    FS.mkdir(WRITABLE);
    let mounted = true;
    try {
      FS.mount(FS.filesystems.IDBFS, {}, WRITABLE);
    } catch (error) {
      mounted = false;
    }
    if (!mounted || typeof indexedDB === 'undefined') {
      refuse('IndexedDB is not available');
      done();
      return;
    }
    syncfs(FS, true, (error) => {
      if (error) {
        refuse(error);
        done();
        return;
      }
      const probe = WRITABLE + '/.storage-check';
      FS.writeFile(probe, new Uint8Array(64 * 1024));
      syncfs(FS, false, (writeError) => {
        try {
          FS.unlink(probe);
        } catch (e) { /* already gone */ }
        if (writeError) {
          refuse(writeError);
          done();
          return;
        }
        syncfs(FS, false, () => {
          storage.state = 'ok';
          done();
        });
      });
    });
  }

  // Storage refused: the game is given a folder it cannot write and says so on its menu; what
  // IndexedDB already holds is never touched.
  function refuse(error) {
    storage.state = 'refused';
    storage.lastError = String(error && (error.message || error.name || error));
    console.warn('storage: the browser refuses to keep the game\'s data:', storage.lastError);
  }

  function launchArguments(FS) {
    const [width, height] = frameSize();
    canvas.style.setProperty('--frame-aspect', String(width / height));
    if (storage.state === 'refused') {
      try {
        FS.unmount(WRITABLE);
      } catch (error) { /* never mounted */ }
      FS.chmod(WRITABLE, 0o555);
    }
    const args = ['--frame', `${width}x${height}`, '--resources', RESOURCES + '/', '--writable', WRITABLE + '/'];
    // ?server=wss://HOST/play: versus through that tournament server (without it the game's own
    // service plays the robot); ?name=: the name opponents see.
    const server = params.get('server');
    if (server && /^wss?:\/\//.test(server)) args.push('--tournament-server', server);
    const name = params.get('name');
    if (name) args.push('--player-name', name.slice(0, 32));
    return args;
  }

  // --- The game's files -----------------------------------------------------------------------
  // Each group (the common files, the pictures of one display class) is a first pack, what the
  // menu needs, and a later one fetched once the menu is up. A picture of a later pack is in the
  // first one as its header only: the game sizes it by that and draws it once it has arrived.
  const fetched = new Map(); // url -> Promise of its bytes, started as early as each is known
  function fetchBytes(url) {
    if (!fetched.has(url)) {
      fetched.set(url, fetch(url).then(async (response) => {
        if (!response.ok) throw new Error(`${url}: ${response.status}`);
        return new Uint8Array(await response.arrayBuffer());
      }));
      fetched.get(url).catch(() => fetched.delete(url)); // asked again on the next try
    }
    return fetched.get(url);
  }

  // Started before the game's code has loaded, so the common files come while it compiles.
  let indexFetch = null;
  function prefetch() {
    indexFetch = fetch('files.json').then((response) => {
      if (!response.ok) throw new Error(`files.json: ${response.status}`);
      return response.json();
    });
    indexFetch.then((index) => fetchBytes(index.packs.common.url)).catch(() => {});
  }

  function writePack(pack, bytes, FS) {
    for (const [path, offset, size] of pack.files) {
      const full = RESOURCES + '/' + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, bytes.subarray(offset, offset + size), { canOwn: true });
    }
  }

  // The first packs of the groups this frame uses; the later ones' files are marked as coming.
  async function fetchResources(FS) {
    const index = await indexFetch;
    const [width, height] = frameSize();
    const folders = Module.ccall('quillory_picture_folders', 'string', ['number', 'number'], [width, height])
      .split(',');
    const wanted = Object.keys(index.packs).filter((name) => {
      const group = index.packs[name].group || name;
      return group === 'common' || folders.includes(group);
    });
    const first = wanted.filter((name) => !index.packs[name].later);
    const later = wanted.filter((name) => index.packs[name].later);
    let loaded = 0;
    await Promise.all(first.map(async (name) => {
      writePack(index.packs[name], await fetchBytes(index.packs[name].url), FS);
      loaded++;
      progress.textContent = `Loading... ${Math.round((100 * loaded) / first.length)} %`;
    }));
    for (const name of later) {
      for (const [path] of index.packs[name].files) {
        Module.ccall('quillory_file_coming', null, ['string'], [RESOURCES + '/' + path]);
      }
    }
    keepForOffline(first.map((name) => index.packs[name].url));
    return later.map((name) => index.packs[name]);
  }

  const resources = { later: -1 }; // later packs still to come; -1 before they are known

  // The later packs, once the menu's first frame is up; a failed fetch is tried again.
  const LATER_RETRY_MS = [1000, 3000, 10000, 30000];
  function fetchLater(packs, FS, attempt = 0) {
    const left = [];
    Promise.all(packs.map(async (pack) => {
      try {
        const bytes = await fetchBytes(pack.url);
        writePack(pack, bytes, FS);
        for (const [path] of pack.files) {
          Module.ccall('quillory_file_arrived', null, ['string'], [RESOURCES + '/' + path]);
        }
        keepForOffline([pack.url]);
      } catch (error) {
        console.warn('resources: fetching', pack.url, 'failed:', String(error && error.message || error));
        left.push(pack);
      }
    })).then(() => {
      resources.later = left.length;
      if (left.length) {
        setTimeout(() => fetchLater(left, FS, attempt + 1),
          LATER_RETRY_MS[Math.min(attempt, LATER_RETRY_MS.length - 1)]);
      }
    });
  }
  function afterFirstFrame(callback) {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(callback, 0)));
  }

  // The service worker keeps what this visit fetched, even what came before it took control.
  function keepForOffline(urls) {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.ready.then((registration) => {
      if (registration.active) registration.active.postMessage({ type: 'keep', urls });
    }).catch(() => {});
  }

  // --- One writer at a time -------------------------------------------------------------------
  // The tab holding the lock owns the saves. Another tab says so and offers to take over: the
  // owner then saves, stops and lets go, and the new tab reads the saves afresh.
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('quillory') : null;
  let releaseLock = null;
  let started = false; // the game's main has run

  function standDown() {
    if (storage.released) return;
    if (started) Module._quillory_page_hidden();
    const finish = () => {
      storage.released = true;
      if (Module.pauseMainLoop) Module.pauseMainLoop();
      showNotice('Quillory is now open in another tab.');
      if (releaseLock) releaseLock();
    };
    if (storage.state === 'refused') {
      finish();
      return;
    }
    storage.dirty = true;
    const waitForSync = () => {
      if (storage.syncing) {
        setTimeout(waitForSync, 20);
        return;
      }
      syncfs(Module.FS, false, finish);
    };
    waitForSync();
  }

  function withWriterLock(start) {
    if (!navigator.locks) {
      start();
      return;
    }
    const holdUntilReleased = () => new Promise((resolve) => { releaseLock = resolve; });
    navigator.locks.request('quillory-saves', { ifAvailable: true }, (lock) => {
      if (lock) {
        start();
        return holdUntilReleased();
      }
      progress.textContent = '';
      showNotice('Quillory is already open in another tab. Your game goes on there.', 'Play here instead', () => {
        hideNotice();
        progress.textContent = 'Waiting for the other tab...';
        navigator.locks.request('quillory-saves', () => {
          start();
          return holdUntilReleased();
        });
        if (channel) channel.postMessage({ type: 'take-over' });
      });
      return undefined;
    });
  }

  if (channel) {
    channel.onmessage = (event) => {
      if (event.data && event.data.type === 'take-over' && releaseLock) standDown();
    };
  }

  // --- Automation -------------------------------------------------------------------------------
  function exposeAutomation() {
    const run = (line) => Module.ccall('quillory_command', 'string', ['string'], [line]);
    window.quillory = {
      // What the desktop driver prints for the line; a Promise for commands that take real time.
      command(line) {
        const words = String(line).trim().split(/\s+/);
        if (words[0] === 'sleep') {
          const seconds = Number(words[1]);
          if (words.length !== 2 || !(seconds >= 0 && seconds <= 3600)) {
            return 'error: usage: sleep SECONDS\n';
          }
          return new Promise((resolve) => setTimeout(() => resolve('ok\n'), seconds * 1000));
        }
        return run(String(line));
      },
      // How many later packs of pictures are still to come (0: all are in).
      resourcesComing() {
        return resources.later;
      },
      storage() {
        return { state: storage.state, dirty: storage.dirty || storage.syncing, syncs: storage.syncs,
                 error: storage.lastError };
      },
    };
  }

  // WebGL, unless ?canvas=2d asks for a 2D canvas updated box by box (drawn on the CPU: less
  // for the browser to composite at rest, more to paint when the whole screen moves).
  const canvasKind = () => (params.get('canvas') === '2d' ? 'surface' : 'texture');

  // The game's 2D overlay for a screen at rest: laid exactly over the WebGL canvas (its pixels,
  // its place), touches passing through to the canvas below.
  function restOverlay(width, height) {
    let rest = document.getElementById('rest-canvas');
    if (!rest) {
      rest = document.createElement('canvas');
      rest.id = 'rest-canvas';
      rest.style.cssText = 'position: fixed; pointer-events: none; visibility: hidden; margin: 0;';
      canvas.insertAdjacentElement('afterend', rest);
      const place = () => {
        const box = canvas.getBoundingClientRect();
        Object.assign(rest.style, { left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`,
                                    height: `${box.height}px` });
      };
      rest.place = place;
      window.addEventListener('resize', place);
    }
    if (rest.width !== width || rest.height !== height) {
      rest.width = width;
      rest.height = height;
    }
    rest.place();
  }

  function showRestOverlay(shown) {
    const rest = document.getElementById('rest-canvas');
    if (rest) rest.style.visibility = shown ? 'visible' : 'hidden';
  }

  // WebGL keeps the canvas's pixels between frames, so the game copies in only what it painted.
  function keepDrawingBuffer() {
    const getContext = canvas.getContext.bind(canvas);
    canvas.getContext = (type, attributes) =>
      getContext(type, /webgl/.test(type) ? { ...attributes, preserveDrawingBuffer: true } : attributes);
  }

  // --- Start ----------------------------------------------------------------------------------
  function start() {
    prefetch();
    keepDrawingBuffer();
    progress.textContent = 'Loading...';
    window.Module = {
      canvas,
      quilloryRestOverlay: restOverlay,
      quilloryShowRestOverlay: showRestOverlay,
      noInitialRun: true,
      locateFile: (path) => path,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      preRun: [() => {
        Module.ENV.QUILLORY_CANVAS = canvasKind();
        Module.addRunDependency('storage');
        mountStorage(Module.FS, () => Module.removeRunDependency('storage'));
      }],
      onRuntimeInitialized: async () => {
        performance.mark('quillory-compiled'); // where the load's time goes (tests/browser/figures.mjs)
        const FS = Module.FS;
        let later = [];
        try {
          later = await fetchResources(FS);
        } catch (error) {
          progress.textContent = '';
          showNotice('The game could not be loaded: ' + error.message + '. Check the connection and reload.');
          return;
        }
        performance.mark('quillory-files');
        watchWrites(FS);
        progress.textContent = '';
        if (automation) exposeAutomation();
        Module.callMain(launchArguments(FS));
        performance.mark('quillory-started');
        started = true;
        resources.later = later.length;
        if (later.length) afterFirstFrame(() => fetchLater(later, FS));
      },
    };
    document.addEventListener('visibilitychange', () => {
      if (!started || storage.released) return;
      if (document.visibilityState === 'hidden') {
        Module._quillory_page_hidden();
        storage.dirty = storage.dirty || storage.state !== 'refused';
        syncNow();
      } else {
        Module._quillory_page_shown();
      }
    });
    window.addEventListener('pagehide', () => {
      if (!started || storage.released) return;
      Module._quillory_page_hidden();
      storage.dirty = storage.dirty || storage.state !== 'refused';
      syncNow();
    });
    const script = document.createElement('script');
    script.src = 'quillory.js';
    document.body.appendChild(script);
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('service worker:', error));
  }
  withWriterLock(start);
})();
