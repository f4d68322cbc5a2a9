# Strict warnings for our own code. JUCE's module sources get JUCE's own flags only.
add_library(tova_warnings INTERFACE)
target_compile_options(tova_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
