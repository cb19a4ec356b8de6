# Compiler, linker and cache settings for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(QT_QML_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml)

# Screen code gains nothing from -O2 but compile time; libraries marked HOT get it. Assertions stay on.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1")

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fPIC
                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_compile_definitions(QT_NO_FOREACH QT_FORCE_ASSERTS)

set(CHENGYUTAI_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(CHENGYUTAI_SANITIZE)
    # Instrumented code makes the compiler's flow analysis warn about standard headers.
    add_compile_options(-fsanitize=${CHENGYUTAI_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-error)
    add_link_options(-fsanitize=${CHENGYUTAI_SANITIZE})
endif()

option(CHENGYUTAI_FUZZ "Build with clang's coverage for libFuzzer, and the fuzz targets (scripts/fuzz)" OFF)
if(CHENGYUTAI_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "fuzz targets need clang (the fuzz preset picks it)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(MOLD mold)
if(MOLD)
    # This mold can leave an unmapped page inside the read-only-after-relocation range when segments share pages,
    # and the loader then refuses the program ("cannot apply additional memory protection"); page-aligned segments
    # never share one.
    add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # A header that changes while a file that includes it compiles must keep the result out of the cache: the cache
    # would otherwise hand the object made from the old header to every later build of the new one, and two files
    # would then disagree on a class's layout. So the check of include files' times stays on.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
    add_compile_options(-fpch-preprocess)
endif()
