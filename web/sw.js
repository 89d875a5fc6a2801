// Keeps the site for offline play. The cache is named by the build's version: a new build's
// worker fills its own cache on install and deletes every older one when it takes over.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'quillory-' + VERSION;
// What every visit needs; the pictures of each display class are kept as they are fetched.
const CORE = ['./', 'index.html', 'quillory-page.js', 'quillory.js', 'quillory.wasm', 'files.json',
              'manifest.webmanifest', @CORE_PACKS@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('quillory-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page names the packs it fetched before this worker controlled it (the first visit's
// pictures), so the next visit finds them offline too.
self.addEventListener('message', (event) => {
  const urls = event.data && event.data.type === 'keep' ? event.data.urls : null;
  if (!Array.isArray(urls)) return;
  const wanted = urls.filter((url) => typeof url === 'string' && /^packs\/[\w.-]+$/.test(url));
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    for (const url of wanted) {
      if (!(await cache.match(url))) await cache.add(url);
    }
  }));
});

// Cache first (the page's query, such as ?automation=1, does not change what it is), then the
// network, whose answer is kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const answer = await fetch(request);
    if (answer.ok) cache.put(request, answer.clone());
    return answer;
  }));
});
