# cmake -D from=SCRIPT -D to=COPY -D drop=WHAT -P copy_to_site.cmake: copies a script into the
# site without what the browser does not need. With drop=source_map, the comment that names a
# source map the site does not hold, which would send a browser's developer tools looking for it.
# With drop=comments, the page's own comment lines, which are there for the people who change
# them: they are left blank, so that a line that an error names is the source's.
file(READ ${from} text)
if(drop STREQUAL "source_map")
    string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" text "${text}")
elseif(drop STREQUAL "comments")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "\n${text}")
    string(SUBSTRING "${text}" 1 -1 text)
else()
    message(FATAL_ERROR "copy_to_site.cmake: drop=source_map or drop=comments")
endif()
file(WRITE ${to} "${text}")
