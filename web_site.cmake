# The page, built with emscripten beside the program, so that the package installs it at
# /usr/share/stemning/web/: a school's own web server can serve that folder as it stands.
include(ExternalProject)
set(STEMNING_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake CACHE FILEPATH
    "emscripten's CMake toolchain file, for the page")
set(page_build ${CMAKE_BINARY_DIR}/web-page)
# emcc needs NODE_PATH for its JavaScript tools, at configure and at build time alike.
set(with_node ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(stemning_page_site
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${page_build}
    CONFIGURE_COMMAND ${with_node} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
        -DCMAKE_TOOLCHAIN_FILE=${STEMNING_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
        -DSTEMNING_BUILD_UI=OFF -DSTEMNING_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
    BUILD_COMMAND ${with_node} ${CMAKE_COMMAND} --build <BINARY_DIR>
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    USES_TERMINAL_BUILD TRUE)
install(DIRECTORY ${page_build}/site/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stemning/web)
