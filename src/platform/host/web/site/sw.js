// The site's service worker: keeps every file of one release in a cache of
// that release's name, so that a second visit plays with no network (the
// help page too), and answers the page and its release's files from there.
// A new release's worker fills its own cache and waits until no page of the
// old one is open; only then does it take over and drop the old cache, so
// no page ever mixes two releases' files. The build writes the release's
// name and files in place of the two lines below.
const RELEASE = 'unreleased';
const FILES = [];

const CACHE = `velmora-${RELEASE}`;
const scope = new URL(self.registration.scope);
const page = new URL('./', scope).href;
const pageFile = new URL('index.html', scope).href;
const release = new URL(`${RELEASE}/`, scope).href;

// The page's module made for browsers without JSPI is kept only where it is
// the one the page will load (the other one is 96 KB more to fetch), and
// the installed page's icons only once the browser fetches them (63 KB):
// the system keeps its own copy of the icon of a page it installed.
const jspi = typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
const needed = (f) =>
  !/^velmora-\d+\.png$/.test(f) && (jspi ? f !== 'velmora-asyncify.wasm' && f !== 'asyncify.js' : f !== 'velmora.wasm');

self.addEventListener('install', (e) => {
  e.waitUntil(
    caches.open(CACHE).then((cache) =>
      cache.addAll([page, ...FILES.filter(needed).map((f) => new URL(`${RELEASE}/${f}`, scope).href)])),
  );
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    caches.keys().then((names) =>
      Promise.all(names.filter((n) => n.startsWith('velmora-') && n !== CACHE).map((n) => caches.delete(n)))),
  );
});

// The page (whatever its query) and this release's files from the cache;
// a file of the release not kept yet (the other module) is kept once
// fetched. Anything else (a replay of the site, another release) goes to
// the network as it would without a worker.
self.addEventListener('fetch', (e) => {
  const { request } = e;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.hash = '';
  const bare = url.origin + url.pathname;
  if (request.mode === 'navigate' && (bare === page || bare === pageFile)) {
    e.respondWith(caches.match(page, { cacheName: CACHE }).then((r) => r || fetch(request)));
    return;
  }
  if (!bare.startsWith(release)) return;
  e.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const kept = await cache.match(bare);
      if (kept) return kept;
      const response = await fetch(request);
      if (response.ok && !url.search) await cache.put(bare, response.clone());
      return response;
    }),
  );
});
