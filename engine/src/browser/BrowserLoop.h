#pragma once

namespace engine::detail {

// Runs the page's frames again at once if they sleep: for a change made from outside them (a
// call from the page's script). Input wakes them by itself.
void wakePageFrames();

} // namespace engine::detail
