// Shortens one of the page's scripts in place with terser: its names and what the compressor
// folds. emscripten's own minifier only takes the whitespace out of gulpo.js, and Debian's
// closure compiler is too old for the JavaScript emscripten writes.
//   node minify.js FILE [--top-level]
// --top-level shortens the script's top-level names too, for gulpo.js: nothing outside it reads
// them but Module, which the loader hands it.
const fs = require('fs');
const { minify } = require('terser');

const file = process.argv[2];
const topLevel = process.argv.includes('--top-level');
// ES2020, as every browser with WebAssembly's exceptions (which the page needs) reads it; reading
// a property has no side effect in these scripts (pure_getters), so an unused read goes.
minify(fs.readFileSync(file, 'utf8'), {
  ecma: 2020,
  compress: { ecma: 2020, passes: 3, pure_getters: true },
  mangle: topLevel ? { toplevel: true, reserved: ['Module'] } : true,
  toplevel: topLevel,
}).then((result) => {
  fs.writeFileSync(file, result.code);
}, (error) => {
  console.error(`minify.js: ${file}: ${error.message}`);
  process.exit(1);
});
