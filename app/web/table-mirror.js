// With exception catching on, every call that may throw out of a function with something to
// clean up goes out through JavaScript and back in by its place in the wasm table. Looking each
// one up with Table.get is slow (the small-size build does so on every call), so the functions
// are kept in a plain array once looked up.
mergeInto(LibraryManager.library, {
  $gulpoTableMirror: [],
  $setWasmTableEntry__deps: ['$gulpoTableMirror'],
  $setWasmTableEntry: function (index, func) {
    wasmTable.set(index, func);
    gulpoTableMirror[index] = func;
  },
  $getWasmTableEntry__deps: ['$gulpoTableMirror'],
  $getWasmTableEntry: function (index) {
    var func = gulpoTableMirror[index];
    if (!func) {
      if (index >= gulpoTableMirror.length) {
        gulpoTableMirror.length = index + 1;
      }
      gulpoTableMirror[index] = func = wasmTable.get(index);
    }
    return func;
  },
});
