# Writes the service worker with the list of the site's files and a cache name from their
# contents, so that every build that changes a file replaces the cache.
#   cmake -DSITE=<folder> -DTEMPLATE=<service-worker.in.js> -P service_worker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(listed "\"./\"")
set(contents "")
foreach(file IN LISTS files)
    string(APPEND listed ", \"${file}\"")
    file(SHA256 ${SITE}/${file} hash)
    string(APPEND contents "${file}:${hash}\n")
endforeach()
string(SHA256 SITE_HASH "${contents}")
string(SUBSTRING ${SITE_HASH} 0 16 SITE_HASH)
set(SITE_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
