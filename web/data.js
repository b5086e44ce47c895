// The game data the first screen does not need, fetched while the game
// runs: the program comes with the data of the disclaimer (in its own data
// file) and a list of the other parts (parts.json), which this fetches one
// after another from the first frame on, in the order the game needs them,
// and writes into the game's file system. The game reads what has landed and waits only when
// the player reaches a room before its part (Module.vtData tells it).
(function () {
  'use strict';
  var M = window.Module;
  if (!M) return;
  var here = document.currentScript ? document.currentScript.src : location.href;
  var state = M.vtData = {
    arrived: 0, parts: 0, received: [], startMs: 0, doneMs: 0, waitedFrames: 0, waitedAfterAll: 0,
    waited: function () {
      state.waitedFrames++;
      if (state.parts && state.arrived >= state.parts) state.waitedAfterAll++;
    },
  };

  function fetchPart(part, i) {
    return fetch(new URL(part.file, here)).then(function (r) {
      if (!r.ok) throw new Error(part.file + ': HTTP ' + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), chunks = [], got = 0;
      function more() {
        return reader.read().then(function (c) {
          if (c.done) {
            var all = new Uint8Array(got), at = 0;
            chunks.forEach(function (b) { all.set(b, at); at += b.length; });
            return all.buffer;
          }
          chunks.push(c.value);
          got += c.value.length;
          state.received[i] = got;
          return more();
        });
      }
      return more();
    });
  }

  function land(part, buf) {
    part.files.forEach(function (f) {
      var path = '/data/' + f[0];
      M.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      M.FS.writeFile(path, new Uint8Array(buf, f[1], f[2]));
    });
  }

  function start() {
    var index;
    try {
      index = JSON.parse(M.FS.readFile('/data/parts.json', {encoding: 'utf8'}));
    } catch (e) {
      return;  // a build with every file inside the program's own
    }
    var parts = index.parts || [];
    state.parts = parts.length;
    state.startMs = performance.now();
    function next() {
      var i = state.arrived;
      if (i >= parts.length) { state.doneMs = performance.now(); return; }
      fetchPart(parts[i], i).then(function (buf) {
        land(parts[i], buf);
        state.received[i] = parts[i].bytes;
        state.arrived = i + 1;
        next();
      }).catch(function (e) {
        // A dropped connection: the same part again a little later.
        console.warn('game data: ' + e + '; trying again');
        setTimeout(next, 2000);
      });
    }
    next();
  }

  // From the first frame on: until then the connection is the program's.
  var after = M.postMainLoop, begun = false;
  M.postMainLoop = function () {
    if (after) after.apply(this, arguments);
    if (!begun) {
      begun = true;
      start();
    }
  };
})();
