# Helpers that give every target of ours the same compile rules.
#
# Our sources are UTF-8 and every narrow literal is CP1251 in the binary: that is how the
# program keeps its texts (one byte per character, fixed widths byte-exact). The charset
# flags go on our own targets only, never on third-party code.

set(TQ_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
    -Wno-stringop-truncation -Wno-stringop-overflow -Wno-format-truncation -Wno-invalid-offsetof)

# The Qt and standard headers nearly every window of ours includes, compiled once into a
# precompiled header: the ui libraries share one (tq_pch_ui, src/), the window tests another
# with GoogleTest (tq_pch_test_qt, tests/). QtTest stays out of both.
set(TQ_QT_PCH_HEADERS
    <QApplication> <QCheckBox> <QComboBox> <QCoreApplication> <QDateEdit> <QDialog> <QFont>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QKeySequence> <QLabel> <QLineEdit>
    <QMenu> <QPlainTextEdit> <QPointer> <QPushButton> <QShortcut> <QSpinBox> <QString>
    <QTableWidget> <QTabWidget> <QTimer> <QTreeView> <QVBoxLayout> <QWidget>
    <algorithm> <cstdint> <functional> <map> <memory> <string> <string_view> <vector>)

# Unity builds (TQ_UNITY_BUILD): the C++ sources of a target are compiled in batches of
# TQ_UNITY_BATCH_SIZE, so a batch parses the Qt, GoogleTest and our hub headers once and the
# compiler starts once for several files. The batch files are ours, not CMake's: they include
# their sources by paths relative to themselves, so the same commit built in a clone at another
# path hashes the same in the compiler cache. They are written when the target's folder is done
# (its sources' properties are set by then); a source with its own compile options, definitions
# or include folders, or marked SKIP_UNITY_BUILD_INCLUSION, compiles on its own.
function(tq_unity target)
    if(TQ_UNITY_BUILD)
        # The deferred call's arguments are read when it runs: the name goes in now.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _tq_unity_batches [[${target}]])")
    endif()
endfunction()

function(_tq_unity_batches target)
    get_target_property(sources ${target} SOURCES)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
    set(batch "")
    set(count 0)
    set(index 0)
    set(batched "")
    set(headers "")
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        set(own FALSE)
        foreach(prop SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                     INCLUDE_DIRECTORIES GENERATED)
            get_source_file_property(value "${src}" ${prop})
            if(value)
                set(own TRUE)
            endif()
        endforeach()
        if(own)
            continue()
        endif()
        file(RELATIVE_PATH rel "${dir}" "${abs}")
        string(APPEND batch "#include \"${rel}\"\n")
        list(APPEND batched "${src}")
        string(REGEX REPLACE "\\.cpp$" ".h" header "${abs}")
        if(EXISTS "${header}")
            list(APPEND headers "${header}")
        endif()
        math(EXPR count "${count} + 1")
        if(TQ_UNITY_BATCH_SIZE GREATER 0 AND count EQUAL TQ_UNITY_BATCH_SIZE)
            _tq_unity_write(${target} "${dir}" ${index} "${batch}")
            math(EXPR index "${index} + 1")
            set(batch "")
            set(count 0)
        endif()
    endforeach()
    # The code moc writes for the target's window classes compiles in the last batch, which has
    # parsed their headers already, instead of in a file of its own.
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc AND batched)
        set(mocs "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp")
        file(RELATIVE_PATH rel "${dir}" "${mocs}")
        string(APPEND batch "#include \"${rel}\"\n")
        set(count 1)
        set_source_files_properties("${mocs}" PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    if(count GREATER 0)
        _tq_unity_write(${target} "${dir}" ${index} "${batch}")
    endif()
    # The batched sources stay in the target but compile only through their batch; moc, which
    # passes over them now, gets the header beside each one listed instead.
    if(batched)
        set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${headers})
    endif()
endfunction()

function(_tq_unity_write target dir index text)
    set(file "${dir}/unity_${index}.cpp")
    set(old "")
    if(EXISTS "${file}")
        file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${file}" "${text}")
    endif()
    target_sources(${target} PRIVATE "${file}")
endfunction()

# The tests' own code is built for a quick build, not for speed: -O1 in place of the release
# -O3 (the libraries under test keep -O3). Half the compile time of a test file goes otherwise.
function(tq_apply_test_rules target)
    tq_apply_rules(${target})
    target_compile_options(${target} PRIVATE $<$<AND:$<CONFIG:Release>,$<COMPILE_LANGUAGE:CXX>>:-O1>)
endfunction()

function(tq_apply_rules target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8 -fexec-charset=CP1251 ${TQ_WARNINGS}>)
    # Qt never gets a narrow literal straight: texts go through the CP1251 helper.
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# The rules, include path and links every library and program of ours shares; `qt` true links
# Qt Widgets and runs moc.
function(tq_link_ours name visibility deps qt)
    tq_apply_rules(${name})
    target_include_directories(${name} ${visibility} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} ${visibility} ${deps} Threads::Threads)
    if(qt)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} ${visibility} Qt6::Widgets Qt6::PrintSupport)
    endif()
endfunction()

# The layering: each library and program of ours is recorded by name; tq_write_layers writes,
# once every folder is read, each one's folder, the targets it links and its sources, for the
# layering test, which holds every include of a file to the headers of the targets its own
# target reaches through what it links.
function(_tq_record_layer name)
    set_property(GLOBAL APPEND PROPERTY TQ_LAYERS "${name}")
endfunction()

function(tq_write_layers file)
    get_property(layers GLOBAL PROPERTY TQ_LAYERS)
    set(text "")
    foreach(name IN LISTS layers)
        get_target_property(dir ${name} SOURCE_DIR)
        file(RELATIVE_PATH dir "${PROJECT_SOURCE_DIR}" "${dir}")
        get_target_property(deps ${name} LINK_LIBRARIES)
        get_target_property(sources ${name} SOURCES)
        string(REPLACE ";" "," deps "${deps}")
        string(REPLACE ";" "," sources "${sources}")
        string(APPEND text "${name}|${dir}|${deps}|${sources}\n")
    endforeach()
    file(WRITE "${file}" "${text}")
endfunction()

# tq_library(<name> SOURCES ... [DEPS ...] [QT])
# One library per source folder, static unless TQ_SHARED_LIBS; QT links Qt Widgets (for the ui/
# libraries).
function(tq_library name)
    cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
    if(TQ_SHARED_LIBS)
        add_library(${name} SHARED ${A_SOURCES})
    else()
        add_library(${name} STATIC ${A_SOURCES})
    endif()
    _tq_record_layer(${name})
    tq_unity(${name})
    tq_link_ours(${name} PUBLIC "${A_DEPS}" ${A_QT})
    if(A_QT AND TARGET tq_pch_ui)
        target_precompile_headers(${name} REUSE_FROM tq_pch_ui)
    endif()
endfunction()

# tq_executable(<name> SOURCES ... [DEPS ...] [QT])
function(tq_executable name)
    cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    _tq_record_layer(${name})
    tq_unity(${name})
    tq_link_ours(${name} PRIVATE "${A_DEPS}" ${A_QT})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# tq_test(<name> SOURCES ... [DEPS ...] [LABEL unit|gui|integration] [QT])
# A GoogleTest binary. CTest runs it in TQ_TEST_SHARDS shards (GoogleTest's own sharding): each
# shard is one process running its share of the cases, so a program's start and its suites'
# set-up are paid a few times rather than once per case. With TQ_TEST_SHARDS 0 every case is a
# CTest test of its own (handy for `ctest -R <case>`); GUI tests are then discovered when they
# run (discovery at build time would need a display). GUI tests run offscreen.
function(tq_test name)
    cmake_parse_arguments(A "QT" "LABEL" "SOURCES;DEPS" ${ARGN})
    if(NOT A_LABEL)
        set(A_LABEL unit)
    endif()
    add_executable(${name} ${A_SOURCES})
    tq_unity(${name})
    tq_apply_test_rules(${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${A_DEPS} tq_testsupport GTest::gtest GTest::gmock
        Threads::Threads)
    if(A_QT OR A_LABEL STREQUAL "gui")
        if(TARGET tq_pch_test_qt)
            target_precompile_headers(${name} REUSE_FROM tq_pch_test_qt)
        endif()
    elseif(TARGET tq_pch_test)
        target_precompile_headers(${name} REUSE_FROM tq_pch_test)
    endif()
    if(A_QT OR A_LABEL STREQUAL "gui")
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        target_link_libraries(${name} PRIVATE tq_qt_main Qt6::Widgets Qt6::PrintSupport tq_qt_test)
        # Names in the stack a crash prints.
        target_link_options(${name} PRIVATE -rdynamic)
        set(env "QT_QPA_PLATFORM=offscreen")
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
        set(env "")
    endif()
    add_dependencies(${name} tqtool)
    if(TQ_TEST_SHARDS GREATER 0)
        math(EXPR last "${TQ_TEST_SHARDS} - 1")
        foreach(shard RANGE ${last})
            set(shard_env ${env} GTEST_TOTAL_SHARDS=${TQ_TEST_SHARDS} GTEST_SHARD_INDEX=${shard})
            add_test(NAME ${name}/${shard} COMMAND ${name})
            set_tests_properties(${name}/${shard} PROPERTIES LABELS ${A_LABEL}
                ENVIRONMENT "${shard_env}")
        endforeach()
    elseif(env)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "${env}" DISCOVERY_TIMEOUT 60)
    else()
        gtest_discover_tests(${name} PROPERTIES LABELS ${A_LABEL} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

# tq_bench(<name> SOURCES ... [DEPS ...]): built, never run by CTest.
function(tq_bench name)
    cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    tq_unity(${name})
    tq_apply_rules(${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark Threads::Threads)
endfunction()

# tq_module_list(<names> <folders>)
# The modules of the module list (src/regulators/module_list.h, one `TQ_MODULE(name, folder)`
# line each): their names and their folders under src/, in the list's order.
function(tq_module_list names folders)
    set(list_file ${PROJECT_SOURCE_DIR}/src/regulators/module_list.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    file(STRINGS ${list_file} lines REGEX "^TQ_MODULE\\(")
    set(n)
    set(f)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^TQ_MODULE\\(([a-z0-9_]+), *([a-z0-9_/]+)\\)")
            message(FATAL_ERROR "module_list.h: cannot read \"${line}\"")
        endif()
        list(APPEND n ${CMAKE_MATCH_1})
        list(APPEND f ${CMAKE_MATCH_2})
    endforeach()
    set(${names} ${n} PARENT_SCOPE)
    set(${folders} ${f} PARENT_SCOPE)
endfunction()
