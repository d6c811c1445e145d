#pragma once

// The compiled catalogues, embedded as bytes when the program is built (embed_catalogues.cmake).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace stemning::text {

struct EmbeddedCatalogue {
    std::string_view code;
    std::span<const std::uint8_t> bytes;
};
const std::vector<EmbeddedCatalogue> &EmbeddedCatalogues();

} // namespace stemning::text
