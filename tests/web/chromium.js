// What the browser tests share: the switches of a headless Chromium that
// draws with SwiftShader and plays sound without a gesture, and the end of
// a test: its figures written beside its screenshots and its exit status.
'use strict';
const fs = require('fs');
const path = require('path');

const args = ['--headless=new', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows', '--no-default-browser-check'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

function finish(out, file, figures, failed) {
  fs.writeFileSync(path.join(out, file), JSON.stringify(figures, null, 2));
  console.log('figures: ' + JSON.stringify(figures));
  process.exit(failed ? 1 : 0);
}

module.exports = {args, finish};
