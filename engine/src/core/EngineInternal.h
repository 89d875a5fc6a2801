#pragma once

// Engine-private glue between singletons that must not create each other as a side effect.

namespace engine {
class Director;
class UserDefault;
} // namespace engine

namespace engine::detail {

// The Director when one exists (never creates it); nodes dying at exit must not revive it.
Director* liveDirector();
// Records that something visible changed, so a window redraws the next frame.
void noteChange();
// The settings store when it was opened this run (never opens it).
UserDefault* liveUserDefault();
// Wakes a main thread blocked waiting for events (work was queued for it from another thread);
// the window sets how, elsewhere it does nothing. The hook must be safe on any thread.
void wakeMainThread();
void setMainThreadWaker(void (*waker)());
// Decodes the oldest picture named ahead on this thread (a page's idle frame, where no decoder
// threads run); false when none is waiting.
bool decodeOnePictureAhead();
// Epsilon used when comparing accumulated frame times against durations.
inline constexpr double TIME_EPSILON = 1e-5;

} // namespace engine::detail
