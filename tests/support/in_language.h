#pragma once

#include "catalogue.h"

#include <string>

namespace stemning::testing {

// The program's texts in `code` while this lives, then in the language they were in.
class InLanguage {
public:
    explicit InLanguage(std::string_view code) : before_(text::LanguageInUse()) { text::UseLanguage(code); }
    ~InLanguage() { text::UseLanguage(before_); }
    InLanguage(const InLanguage &) = delete;
    InLanguage &operator=(const InLanguage &) = delete;

private:
    std::string before_;
};

} // namespace stemning::testing
