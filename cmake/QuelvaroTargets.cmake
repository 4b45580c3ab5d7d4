# Warnings and Qt safety switches shared by every target of the project.
add_library(quelvaro_warnings INTERFACE)
if(MSVC)
    target_compile_options(quelvaro_warnings INTERFACE /W4 /utf-8 /permissive-)
else()
    target_compile_options(quelvaro_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
endif()
target_compile_definitions(quelvaro_warnings INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH)

# quelvaro_part_headers(<target>): the target's part exposes its own headers, include/<part>/*.h, and
# nothing else of src/; the headers beside its sources stay its own.
function(quelvaro_part_headers target)
    target_include_directories(${target}
        PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# quelvaro_add_test(<name> SOURCES ... LIBRARIES ... [GUI])
# A Qt Test executable registered with CTest, in a part's tests/ folder: it sees the part's own inner
# headers as well as what it links. Tests without GUI need no display; GUI tests run on the offscreen
# platform, so they need none either, and as an ordinary user, so that the web engine in them keeps
# its sandbox.
function(quelvaro_add_test name)
    cmake_parse_arguments(arg "GUI" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    qt_add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PRIVATE Qt6::Test quelvaro_warnings ${arg_LIBRARIES})
    if(arg_GUI)
        add_test(NAME ${name} COMMAND ${QUELVARO_AS_ORDINARY_USER} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set(labels unit ${arg_LABELS})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 120)
    if(arg_GUI)
        target_link_libraries(${name} PRIVATE quelvaro_guitest)
        # Under the sanitizers (the sanitize preset): Qt's widgets and its web engine, built without
        # them, leak what an exception unwinding through them skips, and the engine frees some of its
        # own objects by another type than it made them; neither is this program's to mend.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:new_delete_type_mismatch=0)
    endif()
endfunction()

# quelvaro_place_engine_beside(<target>): the module beside a test executable, found as the program
# finds it.
function(quelvaro_place_engine_beside target)
    add_dependencies(${target} quelvaro_webengine)
    if(WIN32)
        set(place copy_if_different)
    else()
        set(place create_symlink)
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E ${place} $<TARGET_FILE:quelvaro_webengine>
                $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:quelvaro_webengine>
        VERBATIM)
endfunction()

# quelvaro_add_tool_test(<name> TOOLS <found-program variable>... COMMAND <command>...)
# A check that outside tools run. Where one of them was not found, the test is there all the same and
# fails, naming what is missing: a missing tool never passes for a passed check.
function(quelvaro_add_tool_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TOOLS;COMMAND")
    set(missing)
    foreach(variable IN LISTS arg_TOOLS)
        if(NOT ${variable})
            list(APPEND missing ${variable})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing ", " missing)
        add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DMISSING=${missing}" -P ${PROJECT_SOURCE_DIR}/cmake/MissingTool.cmake)
    else()
        add_test(NAME ${name} COMMAND ${arg_COMMAND})
    endif()
endfunction()
