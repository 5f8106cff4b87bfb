# cmake -D from=SCRIPT -D to=COPY -P without_source_map.cmake: copies a script without the
# comment that names its source map.
file(READ ${from} text)
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" text "${text}")
file(WRITE ${to} "${text}")
