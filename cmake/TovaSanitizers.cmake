# TOVA_SANITIZE: a list of sanitizers ("address;undefined" or "thread") for every target.
set(TOVA_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address;undefined or thread")

if(TOVA_SANITIZE)
    list(JOIN TOVA_SANITIZE "," sanitizers)
    add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${sanitizers})
    add_compile_definitions(TOVA_SANITIZED=1)
endif()
