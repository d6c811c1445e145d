# Writes the size and SHA-256 of the built sound module into a source file for the loader:
# cmake -DMODULE=<module> -DOUTPUT=<file.cpp> -P module_fingerprint.cmake
file(SIZE "${MODULE}" size)
file(SHA256 "${MODULE}" sha256)
string(CONCAT text "// Made by the build from the sound module.\n#include \"module_fingerprint.h\"\n\n"
       "namespace stemning::audio {\nconst ModuleFingerprint BuiltModule{${size}u, \"${sha256}\"};\n}\n")
# Rewritten only when it changes, so that an unchanged module links nothing again.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
