// Runs the browser build's program under node with the host's files visible
// at /host: node node_run.js BUILD_DIR ARGS... (paths in ARGS as /host/...).
// Exits with the program's status.
const path = require('path');
const dir = path.resolve(process.argv[2]);
global.Module = {
  arguments: process.argv.slice(3),
  preRun: [() => {
    Module.FS.mkdir('/host');
    Module.FS.mount(Module.NODEFS, {root: '/'}, '/host');
  }],
  locateFile: (name) => path.join(dir, name),
};
// Evaluated as a script, as a page would load it, so that it sees Module.
global.require = require;
global.__dirname = dir;
global.__filename = path.join(dir, 'vantorra.js');
const file = path.join(dir, 'vantorra.js');
require('vm').runInThisContext(require('fs').readFileSync(file, 'utf8'), {filename: file});
