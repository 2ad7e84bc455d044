// The page's fallback where the browser cannot suspend WebAssembly itself (no
// JavaScript Promise Integration, as in Safari): the module binaryen's
// Asyncify made (velmora-asyncify.wasm), which at a wait unwinds the
// program's whole call stack into a room of its memory and returns to the
// page, then is called again and winds the stack back once the wait ends.
// It gives the page the two calls JSPI gives: suspending(f) for an import
// that returns a promise, promising(f) for the export that runs the program,
// and attach(exports) once the module is instantiated.
//
// While the program is unwound its stack pointer stays where the wait left
// it (the unwound functions never reach their ends), so an export the page
// calls meanwhile puts its frames below the program's, as with JSPI.
export function asyncify() {
  let exports = null;
  let room = 0; // the room's header: where the unwind writes next, its end
  let pending = null; // the promise the unwound program waits for
  let rewinding = false;
  let value; // what the promise gave, for the import the program winds back into
  const figures = { kind: 'asyncify', room: 0, deepest: 0 };

  return {
    figures,
    attach(instanceExports) {
      exports = instanceExports;
      room = exports.velmora_unwind_room();
      const [next, end] = new Uint32Array(exports.memory.buffer, room, 2);
      figures.room = end - next;
    },
    suspending(f) {
      return (...args) => {
        if (rewinding) {
          rewinding = false;
          exports.asyncify_stop_rewind();
          return value;
        }
        const result = f(...args);
        if (!result || typeof result.then !== 'function') return result;
        pending = result;
        exports.asyncify_start_unwind(room);
        return undefined;
      };
    },
    promising(f) {
      return async (...args) => {
        for (;;) {
          const result = f(...args);
          if (!pending) return result;
          // Beyond the room's end the unwind wrote over what follows it: the
          // program must never run again.
          const [next, end] = new Uint32Array(exports.memory.buffer, room, 2);
          if (next > end) throw new Error(`the program's stack did not fit the ${figures.room} bytes kept for its waits`);
          figures.deepest = Math.max(figures.deepest, next - (end - figures.room));
          exports.asyncify_stop_unwind();
          const promise = pending;
          pending = null;
          value = await promise;
          rewinding = true;
          exports.asyncify_start_rewind(room);
        }
      };
    },
  };
}
