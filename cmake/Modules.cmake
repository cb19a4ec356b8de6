# A module is a folder: its C++ files, the views in qml/, the pictures in art/ and the tests in tests/.
# A sub-folder with a CMakeLists.txt of its own is a target of its own.

include(GoogleTest)

# Three precompiled headers serve the whole tree: for plain Qt code, for code with views, and for tests.
function(_add_precompiled_header name)
    cmake_parse_arguments(arg "" "" "HEADERS;DEPENDS;OPTIONS" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS})
    target_compile_options(${name} PRIVATE ${arg_OPTIONS})
    list(TRANSFORM arg_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(core_headers
    algorithm chrono condition_variable deque functional map memory mutex optional span thread unordered_map variant
    vector QAbstractListModel QCoreApplication QDateTime QDir QFile QHash QJsonArray QJsonDocument QJsonObject
    QLoggingCategory QObject QPointer QRegularExpression QSet QTimer QUrl QVariant)
set(view_headers ${core_headers} QColor QGuiApplication QImage QQmlEngine QQuickItem)
_add_precompiled_header(pch_core HEADERS ${core_headers} DEPENDS Qt6::Core)
_add_precompiled_header(pch_views HEADERS ${view_headers} DEPENDS Qt6::Quick)
_add_precompiled_header(pch_tests HEADERS ${view_headers} QSignalSpy gmock/gmock.h gtest/gtest.h
                        DEPENDS Qt6::Quick Qt6::Test GTest::gmock OPTIONS -O0)

# The files below the current folder that match the patterns, less those of tests and of nested targets.
function(_own_files out)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
    file(GLOB_RECURSE nested RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    list(TRANSFORM nested REPLACE "CMakeLists.txt$" "")
    list(REMOVE_ITEM nested "")
    foreach(folder IN LISTS nested)
        list(FILTER files EXCLUDE REGEX "^${folder}")
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# chengyutai_module(<name> [URI <QML module>] [HOT] [NO_QT] [DEPENDS <target>...])
#
# A static library of the folder's C++ files, but for main.cpp. With URI it is also a QML module that holds every
# view below qml/ (one that starts with "pragma Singleton" is a singleton) and every type marked QML_ELEMENT.
# HOT libraries are fully optimised. Pictures below art/ become ":/art/<file name>".
function(chengyutai_module name)
    cmake_parse_arguments(arg "HOT;NO_QT" "URI" "DEPENDS" ${ARGN})
    _own_files(sources *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "(^|/)tests/|^main\\.cpp$")

    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
    if(arg_HOT)
        target_compile_options(${name} PRIVATE -O2)
    endif()
    if(arg_NO_QT)
        return()
    endif()

    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core)
    # A header precompiled at -O1 crashes GCC 12 in code built at -O2, so HOT libraries go without one.
    if(arg_URI)
        _add_views(${name} ${arg_URI} "${sources}" "${arg_DEPENDS}")
        if(NOT arg_HOT)
            target_precompile_headers(${name} REUSE_FROM pch_views)
        endif()
    elseif(NOT arg_HOT)
        target_precompile_headers(${name} REUSE_FROM pch_core)
    endif()

    _own_files(pictures art/*.svg art/*.png)
    if(pictures)
        chengyutai_add_art(${name} ${name}_art ${pictures})
    endif()
endfunction()

# Adds picture files, drawn or generated, to a library's resources as ":/art/<file name>".
function(chengyutai_add_art target resource)
    _alias_by_file_name(${ARGN})
    qt_add_resources(${target} ${resource} PREFIX /art FILES ${ARGN})
endfunction()

# chengyutai_generate_art(<target> SCRIPT <script> ARGS <argument>... [DEPENDS <file>...])
#
# Pictures a script draws at build time: `script --list` names them, `script ARGS... FOLDER` writes them into the
# folder; they join the target's resources as ":/art/<file name>".
function(chengyutai_generate_art target)
    cmake_parse_arguments(arg "" "SCRIPT" "ARGS;DEPENDS" ${ARGN})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/art)
    execute_process(COMMAND python3 ${arg_SCRIPT} --list OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
    string(STRIP "${names}" names)
    string(REPLACE "\n" ";" names "${names}")
    list(TRANSFORM names PREPEND ${folder}/ OUTPUT_VARIABLE files)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_SCRIPT})
    add_custom_command(
        OUTPUT ${files}
        COMMAND python3 ${arg_SCRIPT} ${arg_ARGS} ${folder}
        DEPENDS ${arg_SCRIPT} ${arg_DEPENDS}
        COMMENT "Drawing the generated pictures of ${target}")
    chengyutai_add_art(${target} ${target}_generated_art ${files})
endfunction()

function(_alias_by_file_name)
    foreach(file IN LISTS ARGN)
        cmake_path(GET file FILENAME alias)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${alias})
    endforeach()
endfunction()

function(_add_views name uri sources depends)
    _own_files(views *.qml)
    list(FILTER views EXCLUDE REGEX "(^|/)tests/")
    _alias_by_file_name(${views})
    foreach(view IN LISTS views)
        file(STRINGS ${view} singleton REGEX "^pragma Singleton" LIMIT_COUNT 1)
        if(singleton)
            set_source_files_properties(${view} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
        endif()
    endforeach()

    # The generated type registration includes headers by their bare names.
    foreach(source IN LISTS sources)
        cmake_path(GET source PARENT_PATH folder)
        target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    endforeach()

    target_link_libraries(${name} PUBLIC Qt6::Quick)
    set_target_properties(${name} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    # The QML modules of the libraries it uses, so that tools see the types of their properties.
    set(qml_depends QtQuick)
    foreach(dependency IN LISTS depends)
        if(TARGET ${dependency})
            get_target_property(dependency_uri ${dependency} QT_QML_MODULE_URI)
            if(dependency_uri)
                list(APPEND qml_depends ${dependency_uri})
            endif()
        endif()
    endforeach()
    qt_add_qml_module(${name} URI ${uri} VERSION 1.0 RESOURCE_PREFIX /qt/qml DEPENDENCIES ${qml_depends}
                      QML_FILES ${views})

    # Whoever links the library also gets its QML module, without naming the plugin.
    target_link_libraries(${name} INTERFACE ${name}plugin $<TARGET_OBJECTS:${name}plugin_init>)
endfunction()

# chengyutai_tests(<name> [DISPLAY] [WEB] [FOLDER <folder>] [LABEL <label>] [PROCESSORS <n>] [TIMEOUT <seconds>]
#                  [DEPENDS <target>...] [NEEDS <program target>...])
#
# The program <name>_tests, from the files in tests/. Each test case runs in a process of its own; with DISPLAY that
# process has a virtual screen of its own too. NEEDS names programs that the tests start. PROCESSORS is how many cores
# one test case keeps busy (several programs of its own, say), so that a parallel run counts it so. TIMEOUT is how long one
# test case may take, 240 s unless told. WEB readies the web engine before the application object, for tests that show
# web pages.
function(chengyutai_tests name)
    cmake_parse_arguments(arg "DISPLAY;WEB" "FOLDER;LABEL;PROCESSORS;TIMEOUT" "DEPENDS;NEEDS" ${ARGN})
    if(NOT arg_PROCESSORS)
        set(arg_PROCESSORS 1)
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 240)
    endif()
    # Under ThreadSanitizer every frame of the software renderer copies the whole window through the checked memcpy
    # on the render thread, and the window tests wait frame by frame: a camera test of one second takes four minutes
    # there, alone. Those builds get three times the time-out; the others keep theirs.
    if(CHENGYUTAI_SANITIZE MATCHES "thread")
        math(EXPR arg_TIMEOUT "${arg_TIMEOUT} * 3")
    endif()
    if(NOT arg_FOLDER)
        set(arg_FOLDER tests)
    endif()
    if(NOT arg_LABEL)
        set(arg_LABEL ${name})
    endif()
    _own_files(sources ${arg_FOLDER}/*.cpp ${arg_FOLDER}/*.h)

    set(target ${name}_tests)
    add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/main.cpp)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/main.cpp PROPERTIES SKIP_AUTOMOC ON)
    target_compile_options(${target} PRIVATE -O0)
    target_compile_definitions(${target} PRIVATE TESTS_NEED_DISPLAY=$<BOOL:${arg_DISPLAY}>
                                                 TESTS_NEED_WEB=$<BOOL:${arg_WEB}>)
    target_link_libraries(${target} PRIVATE $<TARGET_NAME_IF_EXISTS:${name}> ${arg_DEPENDS} test_support)
    target_precompile_headers(${target} REUSE_FROM pch_tests)
    if(arg_NEEDS)
        add_dependencies(${target} ${arg_NEEDS})
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${arg_LABEL} TIMEOUT ${arg_TIMEOUT} PROCESSORS ${arg_PROCESSORS})
endfunction()

if(CHENGYUTAI_FUZZ)
    file(REMOVE ${PROJECT_BINARY_DIR}/fuzzers.txt)
    add_custom_target(fuzzers)
endif()

# chengyutai_fuzzer(<name> SOURCES <file>... [DEPENDS <target>...] [SEEDS <folder>] [DICT <file>])
#
# The libFuzzer program <name>_fuzz, built only with CHENGYUTAI_FUZZ (the fuzz preset); scripts/fuzz runs it, from
# the seeds and with the dictionary when given (paths relative to the current folder).
function(chengyutai_fuzzer name)
    if(NOT CHENGYUTAI_FUZZ)
        return()
    endif()
    cmake_parse_arguments(arg "" "SEEDS;DICT" "SOURCES;DEPENDS" ${ARGN})
    set(target ${name}_fuzz)
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_DEPENDS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${target})
    # What scripts/fuzz reads: one line per program, "name seeds dictionary", "-" for what it lacks.
    set(seeds -)
    set(dict -)
    if(arg_SEEDS)
        set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SEEDS})
    endif()
    if(arg_DICT)
        set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${arg_DICT})
    endif()
    file(APPEND ${PROJECT_BINARY_DIR}/fuzzers.txt "${target} ${seeds} ${dict}\n")
endfunction()
