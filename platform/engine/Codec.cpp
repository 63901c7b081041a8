/*
 * Turns base64 text into bytes and unpacks zlib or gzip streams within a size limit. The two steps
 * are independent and keep no state between calls, so a caller can chain them by feeding the
 * decoded bytes to inflate. Both return nullopt rather than partial output.
 */
#include "Codec.h"
#include <zlib.h>

namespace eng {

namespace {
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
} // namespace

std::optional<std::vector<uint8_t>> Codec::decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0, digits = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // Nothing but white space and padding may follow the padding.
        if (padding) return std::nullopt;
        int d = base64Digit(c);
        if (d < 0) return std::nullopt;
        // Each digit adds six bits, and a byte leaves as soon as eight are there. For "TWFu" the
        // digits are 19, 22, 5 and 46: after the second, 12 bits are held, byte 77 goes out and 4
        // bits stay; then come 97 and 110, with none left.
        acc = (acc << 6) | uint32_t(d);
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
            // Keeps only the bits not yet written, so old digits cannot leak into later bytes.
            acc &= (1u << bits) - 1;
        }
    }
    // A lone sixth-of-a-group digit cannot encode a byte.
    if (digits % 4 == 1 || padding > 2) return std::nullopt;
    // Padding may be absent, but when present it must fill the last group of four: "QQ" and "QQ=="
    // pass, "QQ=" does not.
    if (padding && (digits + padding) % 4 != 0) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> Codec::inflate(const std::vector<uint8_t>& packed, Packing packing,
                                                   size_t maxSize) {
    // zlib counts in uInt, so both sizes are bounded before the casts below, and maxSize + 1
    // cannot overflow.
    if (packed.size() > 0x7fffffffu || maxSize >= 0x7fffffffu) return std::nullopt;
    z_stream zs{};
    // 15 is zlib's largest window; adding 16 makes it expect a gzip wrapper instead of a zlib one.
    int windowBits = packing == Packing::Gzip ? 15 + 16 : 15;
    if (inflateInit2(&zs, windowBits) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    // One byte of room beyond the limit, so that a stream that is too long shows itself.
    out.resize(maxSize + 1);
    zs.next_in = const_cast<Bytef*>(packed.data());
    zs.avail_in = uInt(packed.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = ::inflate(&zs, Z_FINISH);
    size_t produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    // With a limit of 100 the buffer holds 101 bytes: a stream of exactly 101 ends normally and
    // fails the second test, a longer one never reaches Z_STREAM_END.
    if (rc != Z_STREAM_END || produced > maxSize) return std::nullopt;
    out.resize(produced);
    return out;
}

} // namespace eng
