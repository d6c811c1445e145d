// Lessons for the page: a .stemning file read and checked, and written, by the same code as
// the window's, with the same Danish reasons for a file it refuses.
#include "page_values.h"
#include "catalogue.h"
#include "setup_file.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace stemning::web {
namespace {

using emscripten::val;

// {setup} for a lesson the window would open, else {problem} in the page's language, which
// names what held it (`holder`: Tr("filen"), Tr("linket")).
val Read(const std::string &bytes, const char *holder) {
    const lesson::ReadOutcome read = lesson::ReadSetup(bytes);
    val out = val::object();
    if (read.setup) {
        out.set("setup", ValueOf(*read.setup));
    } else {
        out.set("problem", val(read.problem.Said(holder)));
    }
    return out;
}

val ReadLesson(const std::string &bytes) { return Read(bytes, text::Tr("filen")); }
val ReadLink(const std::string &bytes) { return Read(bytes, text::Tr("linket")); }

// The .stemning file of the page's values, byte for byte what the window saves.
std::string WriteLesson(const val &page) { return lesson::WriteSetup(SetupOf(page)); }

} // namespace

EMSCRIPTEN_BINDINGS(stemning_lessons) {
    emscripten::function("readLesson", &ReadLesson);
    emscripten::function("readLink", &ReadLink);
    emscripten::function("writeLesson", &WriteLesson);
}

} // namespace stemning::web
