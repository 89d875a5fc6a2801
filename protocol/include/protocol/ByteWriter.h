#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace protocol {

// Appends little-endian integers and length-prefixed fields to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : mOut(out) {}

    void u8(uint8_t value) { mOut.push_back(value); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void i64(int64_t value);
    void boolean(bool value) { u8(value ? 1 : 0); }
    // A u16 byte count then the bytes. The caller keeps within the field's limit; longer input is
    // cut at the limit so that the frame stays decodable.
    void string(std::string_view value, size_t maxLength);
    void bytes(const std::vector<uint8_t>& value, size_t maxLength);
    void raw(const uint8_t* data, size_t size) { mOut.insert(mOut.end(), data, data + size); }

    size_t size() const { return mOut.size(); }
    void patchU32(size_t offset, uint32_t value);

private:
    std::vector<uint8_t>& mOut;
};

} // namespace protocol
