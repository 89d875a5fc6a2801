/*
 * Keeps the unused tail of the bytes, copied from base when mPending is empty, else by erasing its
 * used front.
 */
#include "protocol/FrameBuffer.h"

namespace protocol {

void FrameBuffer::keep(const uint8_t* base, size_t total, size_t used) {
    if (mPending.empty()) {
        mPending.assign(base + used, base + total);
    } else {
        mPending.erase(mPending.begin(), mPending.begin() + static_cast<std::ptrdiff_t>(used));
    }
    if (mPending.empty()) {
        mPending.shrink_to_fit();
    }
}

} // namespace protocol
