// The service worker: the site's files in a cache named by the build's version and a hash of its
// files, so that the page runs with the network gone once it has been opened. The build writes
// the name and the files in (web/service_worker.cmake). A new build's worker takes over as soon
// as it is installed, at the first load after the build is served, and deletes the old caches:
// the page that is open then has all it needs already, so no dialogue is broken, and the next
// load is the new build's.
const CACHE = "@cache_name@";
// clang-format off
const FILES = [@file_list@];
// clang-format on

self.addEventListener("install", (event) => {
    event.waitUntil(
        caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(
                      names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()));
});

// The cache's file where it has it, else the network's.
self.addEventListener("fetch", (event) => {
    if (event.request.method === "GET") {
        event.respondWith(caches.open(CACHE).then(
            async (cache) => (await cache.match(event.request)) ?? fetch(event.request)));
    }
});
