/*
 * Streams a picture to disk as a signature, a header chunk, a run of IDAT chunks and an end chunk.
 * Rows are filtered one at a time into a single zlib stream, and deflate's output is written as it
 * appears, so one row and one output buffer are held rather than a second picture. The ok flag
 * carries a failure past the remaining writes to the shared cleanup.
 */
#include "PngFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine::detail {

namespace {

// Most significant byte first, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
void putBig(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(uint8_t(value >> shift));
    }
}

bool writeChunk(std::FILE* file, const char type[4], const uint8_t* data, size_t size) {
    std::vector<uint8_t> head;
    putBig(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, data, uInt(size));
    std::vector<uint8_t> tail;
    putBig(tail, uint32_t(crc));
    return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
           (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

} // namespace

bool writePngFile(const std::string& path, int width, int height, const uint32_t* rgba, std::string& error) {
    // Checked before the file is opened, so a bad size neither creates a file nor empties an
    // existing one.
    if (width <= 0 || height <= 0) {
        error = "empty picture";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBig(header, uint32_t(width));
    putBig(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    bool ok =
        std::fwrite(SIGNATURE, 1, 8, file) == 8 && writeChunk(file, "IHDR", header.data(), header.size());

    // Zeroed so that zlib uses its default allocators, and so that deflateEnd below merely returns
    // an error if deflateInit was never reached.
    z_stream stream{};
    ok = ok && deflateInit(&stream, Z_BEST_SPEED) == Z_OK;
    const size_t rowBytes = size_t(width) * 4;
    // One byte more than the pixels, for the filter type that leads each row.
    std::vector<uint8_t> row(rowBytes + 1);
    std::vector<uint8_t> out(256 * 1024);
    const auto* pixels = reinterpret_cast<const uint8_t*>(rgba);
    // Runs one pass beyond the last row: that pass adds no input and only finishes the stream.
    for (int y = 0; ok && y <= height; ++y) {
        const bool last = y == height;
        if (!last) {
            // Filter "up": each byte less the one above, which leaves flat runs for deflate.
            const uint8_t* current = pixels + size_t(y) * rowBytes;
            // The first row has none above it and goes unfiltered (0); the others use "up" (2).
            // Differences wrap modulo 256: 10 below 250 is stored as 16.
            row[0] = y == 0 ? 0 : 2;
            if (y == 0) {
                std::memcpy(row.data() + 1, current, rowBytes);
            } else {
                const uint8_t* above = current - rowBytes;
                for (size_t i = 0; i < rowBytes; ++i) {
                    row[i + 1] = uint8_t(current[i] - above[i]);
                }
            }
            stream.next_in = row.data();
            stream.avail_in = uInt(row.size());
        }
        int result = Z_OK;
        // A full output buffer may mean more is waiting, so deflate is called again until it
        // leaves room. By then the row has been consumed and its buffer can be reused. The last
        // pass goes on until the stream reports its end.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t produced = out.size() - stream.avail_out;
            if (result == Z_STREAM_ERROR ||
                (produced > 0 && !writeChunk(file, "IDAT", out.data(), produced))) {
                ok = false;
                break;
            }
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    ok = ok && writeChunk(file, "IEND", nullptr, 0);
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        error = errno != 0 ? std::strerror(errno) : "write failed";
        return false;
    }
    return true;
}

} // namespace engine::detail
