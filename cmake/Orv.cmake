# Shared build settings and the helper functions every folder's CMakeLists.txt uses.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Strip the source root from __FILE__ so assertion reports name files as "Engine/vesk/Math/Matrix4x4.cpp".
# ccache with a base directory hands the compiler source paths relative to the build folder, so that form of
# the root is stripped too.
add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
file(RELATIVE_PATH orv_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" orv_source_from_build "${orv_source_from_build}")
if(orv_source_from_build)
    add_compile_options("-fmacro-prefix-map=${orv_source_from_build}/=")
endif()

set(ORV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(ORV_WERROR)
    list(APPEND ORV_WARNINGS -Werror)
endif()

if(ORV_FUZZ OR ORV_TSAN)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ORV_FUZZ and ORV_TSAN need clang (CC=clang-14 CXX=clang++-14)")
    endif()
    if(ORV_SANITIZE OR (ORV_FUZZ AND ORV_TSAN))
        message(FATAL_ERROR "ORV_SANITIZE, ORV_FUZZ and ORV_TSAN each need a build folder of their own")
    endif()
endif()
if(ORV_SANITIZE)
    # GCC's "undefined" leaves out the float-to-int conversions that overflow; they are named on their own.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                        -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
elseif(ORV_FUZZ)
    # Every library gets the fuzzer's coverage; only the fuzz targets link its main (fuzz/CMakeLists.txt).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(ORV_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Where build-time tools write generated assets; ./scripts/play copies these into the run folder.
set(ORV_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(ORV_GENERATED_ENGINE_DIR "${ORV_GENERATED_DIR}/engine")
set(ORV_GENERATED_GAME_DIR "${ORV_GENERATED_DIR}/game")
set(ORV_GENERATED_COOKED_DIR "${ORV_GENERATED_DIR}/cooked")
file(MAKE_DIRECTORY "${ORV_GENERATED_ENGINE_DIR}" "${ORV_GENERATED_GAME_DIR}" "${ORV_GENERATED_COOKED_DIR}")

# Every generator adds itself to this target; the game and the tests that read generated data depend on it.
if(NOT TARGET orv_assets)
    add_custom_target(orv_assets)
endif()

# Include roots: engine headers as "vesk/...", platform headers as "<Interface>/...", game headers by name,
# importer headers by name.
add_library(orv_includes INTERFACE)
target_include_directories(orv_includes INTERFACE
    "${CMAKE_SOURCE_DIR}/Engine"
    "${CMAKE_SOURCE_DIR}/Platform"
    "${CMAKE_SOURCE_DIR}/External/ORVFBXImporter/source"
    "${CMAKE_SOURCE_DIR}/Game/source")

function(orv_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# orv_add_library(<target> [SOURCES <files>] [DEPS <targets>] [PRIVATE_DEPS <targets>])
# Without SOURCES every .cpp in the folder is compiled, so adding a file needs no edit here. A library without
# sources is a configuration error: an empty library would hide a folder whose files were never added.
function(orv_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    # "SOURCES" given with an empty list is that error too, not "the whole folder".
    if(NOT ARG_SOURCES AND NOT "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    endif()
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "Library ${target} has no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_library(${target} STATIC ${ARG_SOURCES} ${headers})
    target_compile_options(${target} PRIVATE ${ORV_WARNINGS})
    target_link_libraries(${target} PUBLIC orv_includes ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# orv_add_test(<target> [SOURCES <files>] [DEPS <targets>])
# One gtest binary per folder of tests; every .cpp of the folder by default. Tests run headless. A test binary
# without sources is a configuration error, as for libraries.
function(orv_add_test target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES AND NOT "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    endif()
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "Test ${target} has no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_compile_options(${target} PRIVATE ${ORV_WARNINGS})
    target_link_libraries(${target} PRIVATE orv_test_support ${ARG_DEPS})
    target_compile_definitions(${target} PRIVATE
        ORV_TEST_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
        ORV_GENERATED_DIR="${ORV_GENERATED_DIR}"
        ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(${target} orv_assets)
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${ORV_TEST_ENVIRONMENT}")
endfunction()

# orv_add_game_test(<target>): the tests of one game folder, linked to the whole game (so self-registered
# behaviours are kept) and to the shared game test support in tests/Game/source.
function(orv_add_game_test target)
    orv_add_test(${target} DEPS "$<LINK_LIBRARY:WHOLE_ARCHIVE,orv_game>")
    if(TARGET ${target})
        target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/Game/source")
    endif()
endfunction()

# orv_add_benchmark(<target> [SOURCES <files>] [DEPS <targets>])
# Built with the same warnings as everything else; a benchmark without sources is a configuration error.
function(orv_add_benchmark target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES AND NOT "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    endif()
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "Benchmark ${target} has no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_compile_options(${target} PRIVATE ${ORV_WARNINGS})
    target_link_libraries(${target} PRIVATE benchmark::benchmark_main ${ARG_DEPS})
    add_dependencies(${target} orv_assets)
endfunction()

# Shader sources to ".cso" files (orv_add_shaders).
include("${CMAKE_CURRENT_LIST_DIR}/OrvShaders.cmake")
