#pragma once

#include "protocol/DecodeError.h"
#include "protocol/Frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace protocol {

// Cuts a byte stream, arriving in any pieces, into frames. Only the bytes of an unfinished frame
// are kept, and never more than one frame's worth (the cap on declared lengths bounds it), so a
// connection between frames holds no buffer at all.
class FrameBuffer {
public:
    explicit FrameBuffer(uint32_t maxDeclaredLength = DEFAULT_MAX_FRAME)
        : mMaxDeclaredLength(maxDeclaredLength) {}

    // Hands every whole frame, in order, to onFrame(const FrameView&), which returns false to stop
    // (the rest is kept for the next call). The view's bytes live until onFrame returns. Returns
    // the fault that ended the stream, or NONE; after a fault nothing more is taken.
    template <typename OnFrame> DecodeError feed(const uint8_t* data, size_t size, OnFrame onFrame);

    bool hasPartialFrame() const { return !mPending.empty(); }
    DecodeError error() const { return mError; }

private:
    void keep(const uint8_t* base, size_t total, size_t used);

    uint32_t mMaxDeclaredLength;
    std::vector<uint8_t> mPending;
    DecodeError mError = DecodeError::NONE;
};

template <typename OnFrame> DecodeError FrameBuffer::feed(const uint8_t* data, size_t size, OnFrame onFrame) {
    if (mError != DecodeError::NONE) {
        return mError;
    }
    if (!mPending.empty() && size > 0) {
        mPending.insert(mPending.end(), data, data + size);
    }
    const bool fromPending = !mPending.empty();
    const uint8_t* base = fromPending ? mPending.data() : data;
    const size_t total = fromPending ? mPending.size() : size;
    size_t used = 0;
    while (used < total) {
        const FrameView frame = parseFrame(base + used, total - used, mMaxDeclaredLength);
        if (frame.status == FrameView::Status::INCOMPLETE) {
            break;
        }
        if (frame.status == FrameView::Status::ERROR) {
            mError = frame.error;
            mPending.clear();
            return mError;
        }
        used += frame.frameSize;
        if (!onFrame(frame)) {
            break;
        }
    }
    keep(base, total, used);
    return DecodeError::NONE;
}

} // namespace protocol
