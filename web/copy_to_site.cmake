# cmake -D from=FILE -D to=COPY -D drop=WHAT -P copy_to_site.cmake: copies a script or a style
# into the site without what the browser does not need. With drop=source_map, the comment that
# names a source map the site does not hold, which would send a browser's developer tools looking
# for it. With drop=comments, the page's own comment lines, which are there for the people who
# change them, and every line's indentation: a line is left blank, so that a line that an error
# names is the source's, and no string of the page's scripts runs across lines but the style of
# a probe that measures a font, which indentation does not change. With drop=css_comments, the
# comments of xterm.js's style and the white space that does not change what it means, its
# licence named in one line; with drop=style_comments, the same of the page's own style, whose
# comments are for the people who change it, as its scripts' are; with drop=html_comments, the
# comments of the page's markup, likewise.
file(READ ${from} text)
if(drop STREQUAL "source_map")
    string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*" "" text "${text}")
elseif(drop STREQUAL "comments")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "\n" text "\n${text}")
    string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
    string(SUBSTRING "${text}" 1 -1 text)
elseif(drop STREQUAL "css_comments" OR drop STREQUAL "style_comments")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
    string(REGEX REPLACE " ?([{};,>]) ?" "\\1" text "${text}")
    string(REGEX REPLACE ": " ":" text "${text}")
    string(REGEX REPLACE ";}" "}" text "${text}")
    if(drop STREQUAL "css_comments")
        set(text "/* xterm.js, under the MIT licence: xterm/LICENSE.txt */\n${text}\n")
    else()
        set(text "${text}\n")
    endif()
elseif(drop STREQUAL "html_comments")
    string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" text "${text}")
else()
    message(FATAL_ERROR
            "copy_to_site.cmake: drop=source_map, comments, css_comments, style_comments or "
            "html_comments")
endif()
file(WRITE ${to} "${text}")
