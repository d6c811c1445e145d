# Writes languages.js: the languages the page offers, Danish first, each by its name in itself
# as its catalogue gives it ("language's own name").
#   cmake -DPO_FOLDER=<design/po> -DOUTPUT=<languages.js> -P languages.cmake
file(STRINGS ${PO_FOLDER}/LINGUAS codes REGEX "^[a-zA-Z_@]+$")
set(list "  [\"da\", \"Dansk\"],\n")
foreach(code IN LISTS codes)
    file(READ ${PO_FOLDER}/${code}.po po)
    string(REGEX MATCH "msgctxt \"language's own name\"\nmsgid \"Dansk\"\nmsgstr \"([^\"]*)\"" found "${po}")
    set(name ${CMAKE_MATCH_1})
    if(name STREQUAL "")
        set(name ${code})
    endif()
    string(APPEND list "  [\"${code}\", \"${name}\"],\n")
endforeach()
file(WRITE ${OUTPUT}.new "// The languages the page offers: code and name. Written by languages.cmake.\n\"use strict\";\nconst StemningLanguages = [\n${list}];\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
