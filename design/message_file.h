#pragma once

// A compiled message catalogue, as gettext's msgfmt writes it (a .mo file), read in place:
// the Danish text of each entry is its key, and the keys are sorted, so a look-up is a binary
// search. Plain C++, so that the program and the page read the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace stemning::text {

class MessageFile {
public:
    MessageFile() = default;
    // Bytes that are not a whole, well-formed catalogue give one that finds nothing.
    explicit MessageFile(std::span<const std::uint8_t> bytes);

    // The translation of `key` (a context, '\4' and the text, where the text has one), or null.
    const char *Find(const char *key) const;
    std::size_t Size() const { return count_; }

private:
    const char *Text(std::uint32_t table, std::uint32_t index) const;

    std::span<const std::uint8_t> bytes_;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};

} // namespace stemning::text
