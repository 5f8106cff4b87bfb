# cmake -D site=SITE -D template=SW_JS -D version=VERSION -P service_worker.cmake: writes
# SITE/sw.js from the template, its cache named by the version and a hash of every file of the
# site it keeps: all that the page runs with, not the icons, which only an install fetches, nor
# the licences, which only their links do.
file(GLOB_RECURSE paths RELATIVE ${site} ${site}/*)
list(REMOVE_ITEM paths sw.js)
list(FILTER paths EXCLUDE REGEX "^icon-[0-9]+\\.png$|LICENSE\\.txt$")
list(SORT paths)
set(hashes)
set(files "\"./\"")
foreach(path ${paths})
    file(SHA256 ${site}/${path} hash)
    string(APPEND hashes "${path} ${hash}\n")
    string(APPEND files ", \"${path}\"")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING ${all} 0 12 short)
set(cache_name "dots-${version}-${short}")
set(file_list "${files}")
# Filled in beside the site, then copied into it as the page's scripts are, without comments.
get_filename_component(outside ${site} DIRECTORY)
configure_file(${template} ${outside}/sw.configured.js @ONLY)
set(from ${outside}/sw.configured.js)
set(to ${site}/sw.js)
set(drop comments)
include(${CMAKE_CURRENT_LIST_DIR}/copy_to_site.cmake)
