// SPDX-License-Identifier: GPL-3.0-or-later
// The page's glue around the compiled player (advrun.js): it queues the
// page's input for the game, wakes the game's waits, draws what the game
// shows, plays its tones, keeps saved games in IndexedDB and opens world
// folders. The C++ side of each call is src/device/web/web_device.cpp.
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const live = document.getElementById('live');
  const folderInput = document.getElementById('folder');

  // Keys the game has a use for, by DOM `key`; with a printable character
  // these are kept from the browser while the canvas has focus, so Space,
  // arrows, Backspace and F5 never scroll, go back or reload.
  const kGameKeys = new Set(['Enter', 'Escape', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'Clear',
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10']);

  const queue = [];
  let wake = null;
  let session = 0;
  let running = null;  // the promise of the game being played
  let pendingTexts = [];
  let lastList = '';
  let audio = null, oscillator = null, gain = null, toneHz = 0;

  function push(event) {
    queue.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  const web = {
    // Read by the browser tests: whether the game waits for input, how many
    // times it has, the frames drawn, the texts drawn and the ending.
    waiting: false,
    waits: 0,
    frames: 0,
    texts: [],
    ended: null,
    syncs: 0,
    tones: 0,
    pointerInside: false,

    waitInput() {
      if (queue.length) return Promise.resolve();
      return new Promise((resolve) => { wake = resolve; });
    },
    sleep(ms) {
      return new Promise((resolve) => setTimeout(resolve, ms));
    },
    pending() {
      return queue.length;
    },
    nextEvent() {
      return queue.shift() || null;
    },
    present(rgba, cursor) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), kWidth, kHeight), 0, 0);
      web.frames++;
    },
    tone(hz) { setTone(hz); },
    setWaiting(waiting) {
      web.waiting = !!waiting;
      if (!waiting) return;
      web.waits++;
      // Time from the page's start to the title screen waiting for a key.
      if (web.waits === 1) web.titleMs = performance.now();
      // What the game showed since it last waited, for a screen reader.
      if (pendingTexts.length) {
        live.textContent = pendingTexts.join('\n');
        web.spoken.push(...pendingTexts);
        if (web.spoken.length > 2000) web.spoken.splice(0, 500);
        pendingTexts = [];
      }
    },
    // Every text drawn with its place (the tests read it).
    text(x, y, text) {
      web.texts.push({ x, y, text });
      if (web.texts.length > 5000) web.texts.splice(0, 1000);
    },
    // Texts the game shows, by channel (room name, text area, command line,
    // list entry, other), for the live region.
    spoken: [],
    announce(channel, text) {
      if (text.trim()) pendingTexts.push(text);
    },
    // An open list's entries (one a line), said once when they change, with
    // the highlighted one; a highlight moving later comes as a list entry.
    list(lines, highlight) {
      const entries = lines.split('\n').filter((e) => e);
      const said = entries.join(', ');
      if (said === lastList) return;
      lastList = said;
      if (!entries.length) return;
      pendingTexts.push('List: ' + said + '.');
      if (highlight >= 0 && highlight < entries.length) pendingTexts.push(entries[highlight]);
    },
    syncSaves() { syncSaves(); },
    gameEnded(code, line) {
      web.ended = { code, line };
      web.waiting = false;
      setTone(0);
      showStatus(line || 'The game has ended. Reload the page to play again.');
    },
    play,
    openFiles,
  };
  window.advWeb = web;

  function showStatus(line) { statusLine.textContent = line || ''; }

  function syncSaves() {
    return new Promise((resolve) => {
      Module.FS.syncfs(false, (error) => {
        web.syncs++;
        if (error) console.warn('advrun: saving to the browser storage failed', error);
        resolve();
      });
    });
  }

  // --- Sound: the speaker as a square wave, once the page may play sound.
  function startAudio() {
    if (audio || !window.AudioContext) {
      if (audio && audio.state === 'suspended') audio.resume();
      return;
    }
    try {
      audio = new AudioContext();
      gain = audio.createGain();
      gain.gain.value = 0.08;
      gain.connect(audio.destination);
    } catch (e) {
      audio = null;
    }
  }
  function setTone(hz) {
    if (hz > 0 && hz !== toneHz) web.tones++;
    toneHz = hz;
    if (!audio) return;
    if (hz > 0) {
      if (!oscillator) {
        oscillator = audio.createOscillator();
        oscillator.type = 'square';
        oscillator.connect(gain);
        oscillator.start();
      }
      oscillator.frequency.setValueAtTime(hz, audio.currentTime);
    } else if (oscillator) {
      oscillator.stop();
      oscillator.disconnect();
      oscillator = null;
    }
  }

  // --- Screen: the largest whole multiple of 640x480 device pixels that
  // fits, else the largest 4:3 size; letterboxed by the stage.
  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = stage.clientWidth, h = stage.clientHeight;
    const unitW = kWidth / dpr, unitH = kHeight / dpr;
    const k = Math.min(Math.floor(w / unitW), Math.floor(h / unitH));
    let cw, ch;
    if (k >= 1) {
      cw = k * unitW; ch = k * unitH;
    } else if (w * kHeight <= h * kWidth) {
      cw = w; ch = w * kHeight / kWidth;
    } else {
      ch = h; cw = h * kWidth / kHeight;
    }
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  new ResizeObserver(fitCanvas).observe(stage);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      stage.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }
  function screenshot() {
    canvas.toBlob((blob) => {
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'advrun-' + new Date().toISOString().replace(/[:.]/g, '-') + '.png';
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    }, 'image/png');
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('screenshot').addEventListener('click', screenshot);

  // --- Input.
  function isGameKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    return kGameKeys.has(e.key) || [...e.key].length === 1;
  }
  document.addEventListener('keydown', (e) => {
    startAudio();
    if (e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.key === 'F12' && document.activeElement === canvas) {
      e.preventDefault();
      if (!e.repeat) screenshot();
      return;
    }
    if (document.activeElement !== canvas || !isGameKey(e)) return;
    e.preventDefault();
    push({ type: 1, ints: [e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0,
      e.getModifierState('NumLock') ? 1 : 0], text: e.code + '\n' + e.key });
  });

  function screenPoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * kWidth / r.width);
    const y = Math.floor((e.clientY - r.top) * kHeight / r.height);
    return [Math.min(kWidth - 1, Math.max(0, x)), Math.min(kHeight - 1, Math.max(0, y))];
  }
  canvas.addEventListener('pointermove', (e) => {
    web.pointerInside = true;
    push({ type: 2, ints: screenPoint(e) });
  });
  canvas.addEventListener('pointerleave', (e) => {
    web.pointerInside = false;
    push({ type: 2, ints: screenPoint(e) });
  });
  function button(e, down) {
    const b = e.button === 0 ? 0 : e.button === 2 ? 1 : -1;
    if (b < 0) return;
    e.preventDefault();
    if (down) {
      startAudio();
      canvas.focus();
    }
    web.pointerInside = true;
    push({ type: 3, ints: [...screenPoint(e), b, down ? 1 : 0] });
  }
  canvas.addEventListener('mousedown', (e) => button(e, true));
  window.addEventListener('mouseup', (e) => button(e, false));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The wheel scrolls an open list (one entry a notch), never the page.
  let wheelRest = 0;
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    wheelRest += e.deltaMode === 0 ? e.deltaY / 100 : e.deltaY / 3;
    const steps = Math.trunc(wheelRest);
    if (!steps) return;
    wheelRest -= steps;
    push({ type: 5, ints: [steps] });
  }, { passive: false });

  // --- Playing a world. `?classic` in the address plays with exactly the
  // original controls, as --classic does on the desktop.
  const classic = new URLSearchParams(location.search).has('classic');
  async function play(dir) {
    if (running) {
      push({ type: 4 });
      await running;
    }
    queue.length = 0;
    web.ended = null;
    showStatus('');
    const key = Module.ccall('adv_web_world_key', 'string', ['number', 'string'], [session, dir]);
    const saves = '/saves/' + key;
    web.savesDir = saves;
    canvas.focus();
    running = Module.ccall('adv_web_play', 'number', ['number', 'string', 'string', 'number'],
      [session, dir, saves, classic ? 1 : 0], { async: true });
    const code = await running;
    running = null;
    await syncSaves();
    return code;
  }

  // A world folder the user opened: its files (top level only) go into the
  // in-memory file system under the folder's own name, which the world's
  // save key starts with.
  let opened = 0;
  async function openFiles(files) {
    const list = [];
    for (const f of files) {
      const path = f.relPath || f.webkitRelativePath || f.name;
      const parts = path.split('/').filter((p) => p);
      list.push({ file: f, parts });
    }
    if (!list.length) return;
    const folder = list[0].parts.length > 1 ? list[0].parts[0] : 'world';
    if (list.some((e) => e.parts.length === 2 && e.parts[1].toLowerCase() === 'world.toml')) {
      if (running) { push({ type: 4 }); await running; }
      showStatus('This folder holds a world source (world.toml): build it with advtool first.');
      return;
    }
    const dir = '/open/' + (++opened) + '/' + folder;
    Module.FS.mkdirTree(dir);
    for (const e of list) {
      if (e.parts.length !== 2) continue;
      const bytes = new Uint8Array(await e.file.arrayBuffer());
      Module.FS.writeFile(dir + '/' + e.parts[1], bytes);
    }
    play(dir);
  }
  folderInput.addEventListener('change', () => {
    openFiles(folderInput.files);
    folderInput.value = '';
  });

  // Drag and drop of a folder onto the game.
  stage.addEventListener('dragover', (e) => {
    e.preventDefault();
    stage.classList.add('dragging');
  });
  stage.addEventListener('dragleave', () => stage.classList.remove('dragging'));
  stage.addEventListener('drop', async (e) => {
    e.preventDefault();
    stage.classList.remove('dragging');
    const files = [];
    const readAll = (reader) => new Promise((resolve) => {
      const out = [];
      const more = () => reader.readEntries((batch) => {
        if (!batch.length) return resolve(out);
        out.push(...batch);
        more();
      }, () => resolve(out));
      more();
    });
    for (const item of e.dataTransfer.items) {
      const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
      if (!entry || !entry.isDirectory) continue;
      for (const child of await readAll(entry.createReader())) {
        if (!child.isFile) continue;
        const file = await new Promise((res, rej) => child.file(res, rej));
        file.relPath = entry.name + '/' + child.name;
        files.push(file);
      }
      break;
    }
    if (files.length) openFiles(files);
    else showStatus('Drop a folder of game files.');
  });

  // `?replay=SCRIPT` (a script beside the page) runs that replay headless on
  // the demo world, as advrun --replay does, and shows its transcript.
  async function runReplay(url) {
    if (!url) return;  // `?replay` alone: the player loaded, no game started
    const out = document.createElement('pre');
    out.id = 'transcript';
    stage.replaceChildren(out);
    let script;
    try {
      const response = await fetch(url);
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      script = await response.text();
    } catch (e) {
      showStatus('Cannot read the replay script ' + url + ': ' + e.message);
      return;
    }
    const FS = Module.FS;
    FS.mkdirTree('/replay/shots');
    FS.writeFile('/replay/script.replay', script);
    const status = Module.ccall('adv_web_replay', 'number',
      ['string', 'string', 'string', 'string', 'string'],
      ['/replay/script.replay', '/worlds/demo', '/replay/transcript.txt', '/replay/shots',
        '/replay/saves']);
    out.textContent = FS.readFile('/replay/transcript.txt', { encoding: 'utf8' });
    web.replayStatus = status;
  }

  // Closing or reloading the page keeps the game in autosave.sav. A whole
  // sync has several steps the closing page would not live to finish, so
  // the file and its folder go into the store (in the entry format of
  // Emscripten's IndexedDB file system) in one transaction started here.
  window.addEventListener('pagehide', () => {
    if (!running || !session || !Module._adv_web_autosave(session)) return;
    const FS = Module.FS;
    const dir = web.savesDir, file = dir + '/autosave.sav';
    const db = Module.IDBFS.dbs && Module.IDBFS.dbs['/saves'];
    if (!db || !FS.analyzePath(file).exists) return;
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    const dirStat = FS.stat(dir), fileStat = FS.stat(file);
    store.put({ timestamp: dirStat.mtime, mode: dirStat.mode }, dir);
    store.put({ timestamp: fileStat.mtime, mode: fileStat.mode, contents: FS.readFile(file) }, file);
    if (tx.commit) tx.commit();
  });

  window.Module = {
    advWeb: web,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onRuntimeInitialized() {
      const FS = Module.FS;
      FS.mkdir('/saves');
      FS.mount(Module.IDBFS, {}, '/saves');
      FS.syncfs(true, (error) => {
        if (error) console.warn('advrun: the browser storage could not be read', error);
        session = Module._adv_web_session_new();
        fitCanvas();
        web.ready = true;
        const params = new URLSearchParams(location.search);
        if (params.has('replay')) {
          runReplay(params.get('replay'));
          return;
        }
        play('/worlds/demo');
      });
    },
  };
  // The Module object above is what advrun.js picks up.
  var Module = window.Module;
})();
