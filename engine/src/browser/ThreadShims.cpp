// A page runs one thread. Code of the tournament service that only runs on a thread of its own
// (a store on disk; the game's own service keeps its store in memory, on the caller's thread)
// still names these; the page's C library has none.
#include <pthread.h>
#include <sched.h>

#include <cerrno>

extern "C" int pthread_setschedparam(pthread_t, int, const struct sched_param*) {
    return ENOSYS;
}
