# Strict warnings for our own code. JUCE's module sources get JUCE's own flags only.
add_library(tova_warnings INTERFACE)
target_compile_options(tova_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

# The presets CI builds (release, asan, tsan) make them errors, so our code stays free of
# warnings. Only targets that link tova_warnings get -Werror; JUCE's module sources (one of
# which warns about a deprecated curl call) never do.
option(TOVA_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)

if(TOVA_WARNINGS_AS_ERRORS)
    target_compile_options(tova_warnings INTERFACE -Werror)
endif()

# Under the sanitizers' instrumentation GCC's flow analysis takes members inside the standard
# library (the std::function in std::regex's automaton) for maybe uninitialised. The release
# build keeps that check, where it sees the code as it ships.
if(TOVA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tova_warnings INTERFACE -Wno-maybe-uninitialized)
endif()
