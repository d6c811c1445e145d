# Writes the example lessons into one script, so that the page lists and opens them also
# when it runs from the file system, where it cannot fetch a file.
#   cmake -DEXAMPLES=<folder> -DOUTPUT=<examples.js> -P embed_examples.cmake
file(GLOB lessons ${EXAMPLES}/*.stemning)
list(SORT lessons)
set(script "// The example lessons that ship with the program, by file name.\n\"use strict\";\nconst StemningExamples = [\n")
foreach(lesson IN LISTS lessons)
    get_filename_component(name ${lesson} NAME)
    file(READ ${lesson} text)
    # A JSON string of the file's text: the lesson is itself JSON, so only quotes, backslashes
    # and line ends need escaping.
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(APPEND script "  { file: \"${name}\", text: \"${text}\" },\n")
endforeach()
string(APPEND script "];\n")
file(WRITE ${OUTPUT} "${script}")
