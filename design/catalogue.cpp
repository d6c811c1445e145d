/*
 * Turns a Danish text into the language in use by asking one catalogue, and gives the Danish back
 * where that catalogue has no answer. The list of catalogues is filled from the embedded ones on
 * first use, and AddCatalogue extends it. UseLanguage points `inUse` at an entry, which both forms
 * of Tr read through Lookup, so a catalogue has to be added before its language is chosen, or the
 * choice falls to Danish.
 */
#include "catalogue.h"

#include "catalogue_data.h"
#include "message_file.h"

#include <algorithm>
#include <deque>
#include <string>

namespace stemning::text {
namespace {

struct Loaded {
    std::string code;
    std::vector<unsigned char> owned; // the bytes of a catalogue added while running
    // Holds only a view: into `owned` for an added catalogue, into the embedded bytes for a
    // built-in one, whose `owned` stays empty.
    MessageFile file;
};

// Built in first, then those added; a deque, so that each one's bytes stay where they are.
std::deque<Loaded> &Catalogues() {
    static std::deque<Loaded> loaded = [] {
        std::deque<Loaded> all;
        for (const EmbeddedCatalogue &embedded : EmbeddedCatalogues()) {
            all.push_back({std::string(embedded.code), {}, MessageFile(embedded.bytes)});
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

// The language in use's text for `danish`, filed under `context` where it has one.
const char *Lookup(const char *context, const char *danish) {
    // msgfmt files the catalogue's header under the empty key, so an empty text looked up would
    // come back as that header.
    if (inUse == nullptr || *danish == '\0') {
        return danish;
    }
    const char *found = inUse->file.Find(context != nullptr ? ContextKey(context, danish).c_str() : danish);
    return found != nullptr ? found : danish;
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

bool AddCatalogue(std::string_view code, std::vector<unsigned char> bytes) {
    if (code == Danish || CatalogueOf(code) != nullptr) {
        return CatalogueOf(code) != nullptr;
    }
    // The bytes move into their entry before the MessageFile is made, since it has to view the
    // buffer that stays.
    Loaded &added = Catalogues().emplace_back(Loaded{std::string(code), std::move(bytes), MessageFile()});
    added.file = MessageFile(std::span<const std::uint8_t>(added.owned.data(), added.owned.size()));
    // Malformed bytes and a catalogue without entries both have size 0; the entry is taken out
    // again, so that the code stays unknown.
    if (added.file.Size() == 0) {
        Catalogues().pop_back();
        return false;
    }
    return true;
}

bool HasLanguage(std::string_view code) { return code == Danish || CatalogueOf(code) != nullptr; }

void UseLanguage(std::string_view code) { inUse = CatalogueOf(code); }

std::string_view LanguageInUse() { return inUse != nullptr ? inUse->code : Danish; }

const char *Tr(const char *danish) { return Lookup(nullptr, danish); }

const char *Tr(const char *context, const char *danish) { return Lookup(context, danish); }

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string filled;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // With two values "{2}" passes, as '2' - '1' = 1 is below 2, while "{3}" gives 2 and is
        // copied as it stands. Inserted values are not scanned again.
        const bool placeholder = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
                                 pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
                                 std::size_t(pattern[i + 1] - '1') < values.size();
        if (placeholder) {
            filled += values.begin()[pattern[i + 1] - '1'];
            i += 2;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

} // namespace stemning::text
