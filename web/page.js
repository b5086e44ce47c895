// The page around the game: fits the canvas, wakes sound and the focus on a
// gesture, hands a phone's typing to the game and starts it. Kept out of the
// page itself so that it runs under a Content-Security-Policy without
// 'unsafe-inline'.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');
  var touchDevice = (navigator.maxTouchPoints || 0) > 0 || 'ontouchstart' in window;
  // Inside a portal's frame the page must not take the keyboard from the
  // page around it: the canvas takes the focus only when clicked or tapped.
  var framed = window.self !== window.top;

  // Letterboxed 960 x 540 at whole device pixels, scaled nearest-neighbour.
  function fit() {
    var dpr = window.devicePixelRatio || 1;
    var s = Math.min(window.innerWidth / 960, window.innerHeight / 540);
    var w = Math.max(1, Math.floor(960 * s * dpr)), h = Math.max(1, Math.floor(540 * s * dpr));
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (h / dpr) + 'px';
  }
  // Hidden, or turned upright on a touch screen (a strip too small to play
  // in, under the prompt to turn it), the page tells the game, which pauses
  // wherever its pause menu may open.
  function hidden() { if (window.Module && Module._vt_web_hidden) Module._vt_web_hidden(); }
  var upright = false;
  function orient() {
    var now = touchDevice && window.innerHeight > window.innerWidth;
    if (now === upright) return;
    upright = now;
    document.body.classList.toggle('upright', now);
    if (now) hidden();
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) hidden(); });
  window.addEventListener('blur', hidden);
  window.addEventListener('resize', function () { fit(); orient(); });
  window.addEventListener('orientationchange', function () { fit(); orient(); });
  fit();
  orient();

  function fail(text) {
    loading.className = 'failed';
    loading.style.display = '';
    statusText.textContent = text;
  }

  // Browsers start sound only after a gesture; every tap or key offers one.
  function wake(e) {
    if (window.AL && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state !== 'running') AL.currentCtx.audioCtx.resume();
    if (framed && e.type === 'keydown') return;  // the focus comes by a click or a tap only
    if (document.activeElement !== canvas && document.activeElement !== field) canvas.focus();
  }
  ['pointerdown', 'touchstart', 'keydown', 'mousedown'].forEach(function (t) {
    window.addEventListener(t, wake, {capture: true, passive: true});
  });
  // Phones: the first tap takes the whole screen.
  if (touchDevice) {
    var once = function () {
      window.removeEventListener('touchend', once, true);
      var el = document.documentElement;
      var req = el.requestFullscreen || el.webkitRequestFullscreen;
      if (req && !document.fullscreenElement) {
        var p = req.call(el, {navigationUI: 'hide'});
        if (p && p.then) p.then(function () {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
        }).catch(function () {});
      }
    };
    window.addEventListener('touchend', once, true);
  }
  // The login dialog on a phone: typing goes through a real text field, so
  // that the on-screen keyboard opens; what is typed is handed to the game.
  // The field always holds one space, so a deletion shows even when empty.
  var field = document.getElementById('type');
  var keyCodes = {Backspace: 8, Tab: 9, Enter: 13, Escape: 27};
  function resetField() { field.value = ' '; field.setSelectionRange(1, 1); }
  function sendField() {
    var v = field.value;
    if (v.length === 0) Module._vt_web_key(8);
    else if (v.length > 1) Module.ccall('vt_web_text', null, ['string'], [v.charAt(0) === ' ' ? v.slice(1) : v]);
    resetField();
  }
  field.addEventListener('input', function (e) { if (!e.isComposing) sendField(); });
  field.addEventListener('compositionend', sendField);
  field.addEventListener('keydown', function (e) {
    e.stopPropagation();
    var code = keyCodes[e.key];
    if (code) { e.preventDefault(); Module._vt_web_key(code); }
  });
  ['keyup', 'keypress'].forEach(function (t) { field.addEventListener(t, function (e) { e.stopPropagation(); }); });
  window.vantorraTextField = field;
  function textField(on) {
    if (!touchDevice) return;  // a keyboard types into the game directly
    field.style.display = on ? 'block' : 'none';
    if (on) { resetField(); field.focus(); } else { field.blur(); canvas.focus(); }
  }
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  var args = touchDevice ? ['--touch-controls'] : [];
  var room = new URLSearchParams(location.search).get('room');  // ?room=NAME starts there
  if (room && /^[A-Za-z0-9_]+$/.test(room)) args.push('--room', room);
  var stats = window.vantorraStats = {start: performance.now(), firstFrameMs: 0, frames: 0, passMs: []};
  var passStart = 0;
  window.Module = {
    canvas: canvas,
    vtTextField: textField,
    arguments: args,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(t || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
    },
    preRun: [function () {
      // Settings live where SDL's per-user folder points, kept in IndexedDB.
      FS.mkdir('/libsdl');
      FS.mount(IDBFS, {}, '/libsdl');
      Module.addRunDependency('settings');
      FS.syncfs(true, function (err) {
        if (err) console.warn('saved settings could not be read: ' + err);
        Module.removeRunDependency('settings');
      });
    }],
    preMainLoop: function () { passStart = performance.now(); },
    postMainLoop: function () {
      var now = performance.now();
      if (!stats.frames) {
        stats.firstFrameMs = now - stats.start;
        loading.style.display = 'none';
        if (!framed) canvas.focus();
        if (upright) hidden();
      }
      stats.frames++;
      stats.passMs.push(now - passStart);
      if (stats.passMs.length > 4000) stats.passMs.splice(0, 2000);
    },
    onAbort: function (what) { fail('The game stopped: ' + what); },
  };
  window.addEventListener('error', function (e) {
    if (!stats.frames) fail('The game could not start: ' + (e.message || e));
  });
  if (typeof WebAssembly !== 'object') fail('This browser cannot run the game (no WebAssembly).');
})();
