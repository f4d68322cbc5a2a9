# cmake -DNM=<nm> -DMODULE=<TOVA.so> -P CheckExports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${MODULE}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
    list(APPEND exported ${name})
endforeach()
list(SORT exported)

set(expected GetPluginFactory ModuleEntry ModuleExit)
if(NOT exported STREQUAL expected)
    message(FATAL_ERROR "TOVA.so should export only ${expected}, but exports: ${exported}")
endif()
message(STATUS "exports: ${exported}")
