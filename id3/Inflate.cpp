#include "Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "Errors.h"

namespace id3 {
namespace {

// zlib counts in unsigned int; inflate at most this much per call.
constexpr std::size_t kStep = 256 * 1024;

// Owns one zlib inflation stream.
class Inflater {
  public:
    Inflater() {
        if (inflateInit(&stream_) != Z_OK) throw InflateError("zlib cannot start inflating");
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
};

[[noreturn]] void fail(std::string_view frameId, const std::string& what) {
    throw InflateError("Frame " + std::string(frameId) + ": compressed data " + what);
}

}  // namespace

std::string inflateFrame(std::string_view compressed, std::string_view frameId, TagLimits& limits) {
    const std::size_t limit = limits.inflateLimit();
    Inflater inflater;
    z_stream& z = inflater.stream();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(compressed.size(), UINT_MAX));

    // Room for one byte past the limit tells a stream that ends at the limit from one that
    // goes on.
    std::string out;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const std::size_t old = out.size();
        const std::size_t room = std::min(kStep, limit + 1 - old);
        out.resize(old + room);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + old);
        z.avail_out = static_cast<uInt>(room);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(old + room - z.avail_out);
        if (out.size() > limit) fail(frameId, "inflates past " + std::to_string(limit) + " bytes");
        // Z_BUF_ERROR: no progress was possible, which with room left means the input ran out.
        if (status == Z_BUF_ERROR) fail(frameId, "ends before its zlib stream does");
        if (status != Z_OK && status != Z_STREAM_END) {
            fail(frameId, std::string("does not inflate (zlib: ") +
                              (z.msg ? z.msg : "error " + std::to_string(status)) + ")");
        }
    }
    limits.spendInflated(out.size());
    return out;
}

}  // namespace id3
