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

# The start folder: settings file and drive folders, created once and kept.
prepare_run_folder() {
    local run="$top/run"
    mkdir -p "$run/drives/c" "$run/drives/d" "$run/EXD_Log" "$run/tools" "$run/work/temp"
    if [ ! -f "$run/TQ_EXD.ini" ]; then
        printf '[Global]\r\nOnlyUFEBS=0\r\n' > "$run/TQ_EXD.ini"
    fi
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
    cd "$build"
    ctest --output-on-failure -j "$jobs" --timeout 600
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
