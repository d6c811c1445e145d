#include "message_file.h"

#include <cstring>

namespace stemning::text {
namespace {

constexpr std::uint32_t Magic = 0x950412de; // in the byte order of the machine that wrote it

std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// Whether every entry of a table of (length, offset) pairs lies inside the bytes and ends
// with the NUL that msgfmt writes after it.
bool TableFits(std::span<const std::uint8_t> bytes, std::uint32_t table, std::uint32_t count) {
    if (table > bytes.size() || (bytes.size() - table) / 8 < count) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t length = Word(bytes, table + 8 * i);
        const std::uint64_t offset = Word(bytes, table + 8 * i + 4);
        if (offset + length >= bytes.size() || bytes[offset + length] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

MessageFile::MessageFile(std::span<const std::uint8_t> bytes) {
    // Little-endian only: msgfmt writes the order of the machine it runs on, and every machine
    // that builds the program or runs the page is little-endian.
    if (bytes.size() < 20 || Word(bytes, 0) != Magic || Word(bytes, 4) != 0) {
        return;
    }
    const std::uint32_t count = Word(bytes, 8);
    const std::uint32_t originals = Word(bytes, 12);
    const std::uint32_t translations = Word(bytes, 16);
    if (!TableFits(bytes, originals, count) || !TableFits(bytes, translations, count)) {
        return;
    }
    bytes_ = bytes;
    count_ = count;
    originals_ = originals;
    translations_ = translations;
}

const char *MessageFile::Text(std::uint32_t table, std::uint32_t index) const {
    return reinterpret_cast<const char *>(bytes_.data() + Word(bytes_, table + 8 * index + 4));
}

const char *MessageFile::Find(const char *key) const {
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const int order = std::strcmp(key, Text(originals_, middle));
        if (order == 0) {
            return Text(translations_, middle);
        }
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return nullptr;
}

} // namespace stemning::text
