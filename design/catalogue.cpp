#include "catalogue.h"

#include "catalogue_data.h"
#include "message_file.h"

#include <algorithm>
#include <string>

namespace stemning::text {
namespace {

struct Loaded {
    std::string_view code;
    MessageFile file;
};

const std::vector<Loaded> &Catalogues() {
    static const std::vector<Loaded> loaded = [] {
        std::vector<Loaded> all;
        for (const EmbeddedCatalogue &embedded : EmbeddedCatalogues()) {
            all.push_back({embedded.code, MessageFile(embedded.bytes)});
        }
        return all;
    }();
    return loaded;
}

const Loaded *CatalogueOf(std::string_view code) {
    const auto &all = Catalogues();
    const auto found = std::find_if(all.begin(), all.end(), [code](const Loaded &c) { return c.code == code; });
    return found == all.end() ? nullptr : &*found;
}

const Loaded *inUse = nullptr; // null: Danish

// The key msgfmt files a text with a context under.
std::string ContextKey(const char *context, const char *danish) {
    return std::string(context) + '\4' + danish;
}

} // namespace

std::vector<LanguageName> Languages() {
    std::vector<LanguageName> names = {{std::string(Danish), "Dansk"}};
    for (const Loaded &catalogue : Catalogues()) {
        if (catalogue.code == PseudoLanguageCode) {
            continue;
        }
        const char *own = catalogue.file.Find(ContextKey("language's own name", NC_("language's own name", "Dansk")).c_str());
        names.push_back({std::string(catalogue.code), own != nullptr ? own : std::string(catalogue.code)});
    }
    return names;
}

bool HasLanguage(std::string_view code) { return code == Danish || CatalogueOf(code) != nullptr; }

void UseLanguage(std::string_view code) { inUse = CatalogueOf(code); }

std::string_view LanguageInUse() { return inUse != nullptr ? inUse->code : Danish; }

const char *Tr(const char *danish) {
    if (inUse == nullptr || *danish == '\0') {
        return danish;
    }
    const char *found = inUse->file.Find(danish);
    return found != nullptr ? found : danish;
}

const char *Tr(const char *context, const char *danish) {
    if (inUse == nullptr || *danish == '\0') {
        return danish;
    }
    const char *found = inUse->file.Find(ContextKey(context, danish).c_str());
    return found != nullptr ? found : danish;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string filled;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern.find('}', i);
        if (pattern[i] == '{' && close != std::string_view::npos && close - i == 2 && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9' && std::size_t(pattern[i + 1] - '1') < values.size()) {
            filled += values.begin()[pattern[i + 1] - '1'];
            i = close;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

} // namespace stemning::text
