# Writes OUTPUT, a C++ file holding each compiled catalogue of CATALOGUES (code=path.mo;...)
# as bytes, for catalogue_data.h.
set(body "")
set(list "")
foreach(entry IN LISTS CATALOGUES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 code)
    list(GET parts 1 path)
    string(MAKE_C_IDENTIFIER "${code}" name)
    file(READ "${path}" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "const std::uint8_t ${name}[] = {${bytes}};\n")
    string(APPEND list "        {\"${code}\", ${name}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by embed_catalogues.cmake from the compiled catalogues; not edited by hand.
#include \"catalogue_data.h\"

namespace stemning::text {
namespace {
${body}} // namespace

const std::vector<EmbeddedCatalogue> &EmbeddedCatalogues() {
    static const std::vector<EmbeddedCatalogue> all = {
${list}    };
    return all;
}

} // namespace stemning::text
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
