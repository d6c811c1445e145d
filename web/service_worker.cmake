# Writes the site's version (version.js: a hash of every other file's content) and the
# service worker, which lists every file of the site with its SHA-256 and names its cache by
# that version.
#   cmake -DSITE=<folder> -DTEMPLATE=<service-worker.in.js> -P service_worker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service-worker.js version.js)
list(SORT files)
# A language's catalogue and its guide are kept once a page that speaks it has loaded them: a
# reader of Danish downloads none of them. The core in one script is the file system's; a
# served page, which alone has a service worker, loads the core beside its .wasm.
set(on_demand "")
set(OnDemandFiles "^(catalogues/.*|guide/[^/]+/.*|stemning-core\\.js)$")
foreach(file IN LISTS files)
    if(file MATCHES "${OnDemandFiles}")
        file(SHA256 ${SITE}/${file} hash)
        string(APPEND on_demand "  [\"${file}\", \"${hash}\"],\n")
    endif()
endforeach()
list(FILTER files EXCLUDE REGEX "${OnDemandFiles}")
set(listed "")
set(contents "${on_demand}")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} hash)
    if(file STREQUAL "index.html")
        string(APPEND listed "  [\"./\", \"${hash}\"],\n") # first: the address the page is loaded from
    endif()
    string(APPEND listed "  [\"${file}\", \"${hash}\"],\n")
    string(APPEND contents "${file}:${hash}\n")
endforeach()
string(SHA256 SITE_HASH "${contents}")
string(SUBSTRING ${SITE_HASH} 0 16 SITE_HASH)
# Rewritten only when it changes, so that an unchanged site keeps its files' times.
set(version "// This build of the page, as its service worker names it.\nconst SiteVersion = \"${SITE_HASH}\";\n")
if(EXISTS ${SITE}/version.js)
    file(READ ${SITE}/version.js old)
endif()
if(NOT old STREQUAL version)
    file(WRITE ${SITE}/version.js "${version}")
endif()
file(SHA256 ${SITE}/version.js hash)
string(APPEND listed "  [\"version.js\", \"${hash}\"],\n")
set(SITE_FILES ${listed})
set(SITE_FILES_ON_DEMAND ${on_demand})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
