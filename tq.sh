#!/usr/bin/env bash
# TQ_EXD on a Debian 12 machine:
#   ./tq.sh run    install what is missing, build, start the program in run/
#   ./tq.sh test   install what is missing, build, run every test
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$top/build"
jobs="${TQ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

say() { printf '== %s\n' "$*"; }

install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$top/tools/debian-packages.txt")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
    # The compiler cache lives outside the clone (CCACHE_DIR from the environment wins), so a
    # fresh clone of a commit built before on this machine compiles from the cache. Paths hash
    # relative to the clone's top, the same in a clone at any path; the sloppiness lets the
    # precompiled headers, rebuilt in each clone, be cached and hashed by content. Depend mode
    # takes the headers from the compiler's dependency list instead of running the preprocessor
    # once more on every file it has not seen.
    export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tq_exd/ccache}"
    export CCACHE_BASEDIR="$top"
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
    export CCACHE_DEPEND=1
    if [ ! -f "$build/build.ninja" ]; then
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$build" -j "$jobs"
}

# The suite once more, built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of
# its own (-O1 with line tables, so a report names the file and line), through the same compiler
# cache as build_all. A report ends the test program, so its test fails and so does the run.
# Our libraries are shared objects there: linked into each test program, the instrumented code
# took some 20 GB of disk; shared, about 3 GB. Each library's globals are then also destroyed
# in an order of their own at exit, so the run catches a global used after its end.
# tools/sanitizer-suppressions/ holds the reports of system libraries we cannot mend, each with
# its reason; none of our own code is ever suppressed there.
sanitizer_tests() {
    local asan="$top/build-asan" supp="$top/tools/sanitizer-suppressions"
    # The line tables name the build folder; left out of the cache's hash, so a fresh clone
    # at another path compiles from the cache (its reports name the folder that compiled first).
    export CCACHE_NOHASHDIR=1
    if ! grep -qs '^TQ_SHARED_LIBS:BOOL=ON' "$asan/CMakeCache.txt"; then
        cmake -S "$top" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DTQ_SANITIZE=address,undefined -DTQ_BUILD_BENCH=OFF -DTQ_SHARED_LIBS=ON \
            "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1" "-DCMAKE_C_FLAGS_RELEASE=-O1 -g1"
    fi
    say "building the suite with the address and undefined-behaviour sanitizers"
    cmake --build "$asan" -j "$jobs"
    say "running the tests under the sanitizers"
    (
        cd "$asan"
        export ASAN_OPTIONS="detect_leaks=0:check_initialization_order=1:strict_string_checks=1"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp"
        ctest --output-on-failure -j "$jobs" --timeout 900
    )
}

# The start folder: settings file and drive folders, created once and kept.
prepare_run_folder() {
    local run="$top/run"
    mkdir -p "$run/drives/c" "$run/drives/d" "$run/EXD_Log" "$run/tools" "$run/work/temp"
    if [ ! -f "$run/TQ_EXD.ini" ]; then
        printf '[Global]\r\nOnlyUFEBS=0\r\n' > "$run/TQ_EXD.ini"
    fi
}

# The readers of received files fuzzed through the test-support tool: a fixed seed, a few
# thousand rounds in all, the batches on every core. Crashes, hangs and false successes (a
# document a reader takes that libxml2 finds not well-formed among them) fail the run.
# TQ_FUZZ_ROUNDS sets the rounds per reader. The UFEBS readers are also held to their schemas
# (the regulators' schemas beside the clone, or TQ_FUZZ_SCHEMAS, with ufebs/ and tax/).
fuzz_tests() {
    local rounds="${TQ_FUZZ_ROUNDS:-250}" schemas=()
    local xsd="${TQ_FUZZ_SCHEMAS:-$top/../shared/xsd}"
    if [ -d "$xsd/ufebs" ]; then
        schemas=(--schemas "$xsd")
    fi
    say "fuzzing the readers of received files ($rounds rounds each)"
    /usr/bin/python3 "$top/tests/tools/fuzz_readers.py" --jobs "$jobs" "${schemas[@]}" \
        "$build/tests/tools/tqtool/tqtool" "$rounds" 1
}

cmd="${1:-}"
case "$cmd" in
run)
    install_packages
    build_all
    prepare_run_folder
    cd "$top/run"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        say "no display: starting TQ_EXD under xvfb-run (stop it with Ctrl+C)"
        exec xvfb-run -a "$build/src/shell/tq_exd" "$top/run/TQ_EXD.ini"
    fi
    exec "$build/src/shell/tq_exd" "$top/run/TQ_EXD.ini"
    ;;
test)
    install_packages
    build_all
    say "running the tests"
    (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)
    fuzz_tests
    # A CI machine's disk holds one tree at a time: the plain one has served its turn.
    if [ "${CI:-}" = "true" ]; then
        rm -rf "$build"
    fi
    sanitizer_tests
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
