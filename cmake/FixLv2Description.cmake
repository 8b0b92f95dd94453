# Corrects the LV2 description (dsp.ttl) that JUCE 7.0.5's LV2 client writes, run right after it:
#   cmake -DTTL_FILE=<bundle>/dsp.ttl -P FixLv2Description.cmake
# - A choice parameter is declared with its plain range (rateFreqSync: minimum 0, maximum 18,
#   default 3), which is also how the client reads the values a host sends, but its scale points
#   are listed at normalised values (0, 0.0556 ... 1): a host offering that list would send 0.0556
#   for "4/1", which the plug-in reads as "8/1". The points are renumbered in the declared range.
# - An empty manufacturer e-mail becomes "foaf:mbox <>", which hosts show as a file address; the
#   line is left out.
# Running it twice changes nothing more.

if(NOT EXISTS "${TTL_FILE}")
    message(FATAL_ERROR "no LV2 description at ${TTL_FILE}")
endif()

file(READ "${TTL_FILE}" ttl)
set(original "${ttl}")

string(REPLACE "\t\tfoaf:mbox <> ;\n" "" ttl "${ttl}")

# CMake lists split at semicolons and keep bracketed runs together: both are hidden while the text
# is cut into its statements (separated by blank lines).
string(REPLACE ";" "@SEMICOLON@" ttl "${ttl}")
string(REPLACE "[" "@OPEN@" ttl "${ttl}")
string(REPLACE "]" "@CLOSE@" ttl "${ttl}")
string(REPLACE "\n\n" ";" statements "${ttl}")

set(fixed "")
foreach(statement IN LISTS statements)
    if(statement MATCHES "lv2:portProperty lv2:enumeration" AND statement MATCHES "lv2:scalePoint")
        string(REGEX MATCH "lv2:minimum ([-0-9.]+)" unused "${statement}")
        set(minimum "${CMAKE_MATCH_1}")
        string(REGEX MATCH "lv2:maximum ([-0-9.]+)" unused "${statement}")
        set(maximum "${CMAKE_MATCH_1}")

        string(REPLACE "rdf:value " ";" pieces "${statement}")
        list(LENGTH pieces numPieces)
        math(EXPR numPoints "${numPieces} - 1")

        if(NOT minimum MATCHES "^-?[0-9]+$" OR NOT maximum MATCHES "^-?[0-9]+$")
            message(FATAL_ERROR "LV2 description: an enumeration with a range that is not whole numbers:\n${statement}")
        endif()
        math(EXPR span "${maximum} - ${minimum} + 1")
        if(NOT span EQUAL numPoints)
            message(FATAL_ERROR "LV2 description: ${numPoints} scale points do not fit the range ${minimum}..${maximum}")
        endif()

        # Point i (0-based) is the plain value minimum + i.
        list(GET pieces 0 rebuilt)
        foreach(i RANGE 1 ${numPoints})
            list(GET pieces ${i} piece)
            math(EXPR value "${minimum} + ${i} - 1")
            string(REGEX REPLACE "^[-+0-9.eE]+" "${value}" piece "${piece}")
            string(APPEND rebuilt "rdf:value ${piece}")
        endforeach()
        set(statement "${rebuilt}")
    endif()
    list(APPEND fixed "${statement}")
endforeach()

string(REPLACE ";" "\n\n" ttl "${fixed}")
string(REPLACE "@SEMICOLON@" ";" ttl "${ttl}")
string(REPLACE "@OPEN@" "[" ttl "${ttl}")
string(REPLACE "@CLOSE@" "]" ttl "${ttl}")

if(NOT ttl STREQUAL original)
    file(WRITE "${TTL_FILE}" "${ttl}")
endif()
