# Writes the header that names the source revision a build was made from:
#   cmake -DSOURCE_DIR=<repository> -DOUTPUT=<header> -P WriteRevisionTag.cmake
# Run at every build; the header is rewritten only when the revision changed, so a new
# commit re-tags the next build without a reconfigure and an unchanged one rebuilds nothing.
set(tag "0000000")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(
        COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
        WORKING_DIRECTORY ${SOURCE_DIR}
        OUTPUT_VARIABLE revision
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET
        RESULT_VARIABLE result)
    if(result EQUAL 0 AND revision MATCHES "^[0-9a-f]+$")
        string(SUBSTRING "${revision}" 0 7 tag)
    endif()
endif()
string(LENGTH "${tag}" length)
if(NOT length EQUAL 7)
    set(tag "0000000")
endif()

set(content "#pragma once\n#define TOVA_REVISION_TAG \"${tag}\"\n")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} previous)
endif()
if(NOT "${previous}" STREQUAL "${content}")
    file(WRITE ${OUTPUT} "${content}")
endif()
