// Lumora's service worker: one build kept whole for playing offline. scripts/web/build.sh
// fills in the build's name and its files; every file of a build carries the name, so a new
// build is a new cache, taken whole, and the old one is dropped once the new one is ready.
const BUILD = '@LUMORA_BUILD@';
const FILES = @LUMORA_FILES@;
const CACHE = 'lumora-' + BUILD;
// Asked of the network first (the page names the build; settings may change); the rest is
// the build's own and never changes under its name.
const FRESH = ['./', 'index.html', 'settings.json', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lumora-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function fresh(url) {
  const rel = new URL(url).pathname.replace(new URL(self.registration.scope).pathname, '');
  return FRESH.includes(rel || './') || rel === '';
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  const url = new URL(req.url);
  // The page's own address may carry a query; offline it is still the page.
  const key = req.mode === 'navigate' ? new Request(new URL('./', self.registration.scope)) : req;
  if (req.mode === 'navigate' || fresh(url.href)) {
    event.respondWith(fetch(req).then((res) => {
      if (res.ok) {
        const copy = res.clone();
        caches.open(CACHE).then((c) => c.put(key, copy));
      }
      return res;
    }).catch(() => caches.match(key, { ignoreSearch: true })
      .then((hit) => hit || caches.match('index.html'))));
    return;
  }
  event.respondWith(caches.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req)));
});
