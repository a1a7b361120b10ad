#!/usr/bin/env python3
"""Start-up to the first exposed window, the program beside a bare Qt window.

Both run offscreen as whole processes with the probe loaded (startup_probe), which ends each
at its first exposed window; the two are started in turns, `pairs` times, and the ratio of
each pair is kept. Prints the medians, the median ratio and the machine's load. Where they were
built, two floors run in the same turns, each with its ratio to the bare window beside: the
bare window made to load the libraries the program adds (bare_qt_window_with_libs), and a frame
on those libraries (bare_qt_frame_with_libs): a main window with the program's menu titles and
a status bar, which loads the fonts before its first exposure as any window showing text does;
and that frame in an image that holds the program's own code, never called
(bare_qt_frame_with_program): the relocations, static initialisers and size of the program.

    bench/startup_pairs.py BUILD_DIR [pairs] [PROGRAM]

PROGRAM is another build of tq_exd to measure in place of BUILD_DIR's.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


# The exit code of a run the probe ended at its first exposed window.
EXPOSED = 57


def run(cmd, cwd, env):
    """Wall time and CPU time (user + system) of one whole run that reached its window."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    t = time.perf_counter() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != EXPOSED:
        sys.exit("%s ended with %d before its first exposed window" % (cmd[0], p.returncode))
    return t, usage.ru_utime + usage.ru_stime


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    probe = os.path.join(build, "bench", "libstartup_probe.so")
    bare = os.path.join(build, "bench", "bare_qt_window")
    program = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else \
        os.path.join(build, "src", "shell", "tq_exd")
    for f in (probe, bare, program):
        if not os.path.exists(f):
            sys.exit("missing: " + f)
    floors = [(name, what, os.path.join(build, "bench", name)) for name, what in (
        ("bare_qt_window_with_libs", "floor (bare window with the program's libraries)"),
        ("bare_qt_frame_with_libs", "frame floor (menu titles and status bar on those libraries)"),
        ("bare_qt_frame_with_program", "frame floor in an image with the program's code"))]
    floors = [f for f in floors if os.path.exists(f[2])]
    run_dir = tempfile.mkdtemp(prefix="tq_startup_")
    try:
        for d in ("drives/c", "drives/d", "EXD_Log", "tools", "work/temp"):
            os.makedirs(os.path.join(run_dir, d), exist_ok=True)
        ini = os.path.join(run_dir, "TQ_EXD.ini")
        with open(ini, "wb") as f:
            f.write(b"[Global]\r\nOnlyUFEBS=0\r\n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LD_PRELOAD=probe)
        # The window each one shows first, once.
        say = dict(env, TQ_STARTUP_PROBE_SAY="1")
        for cmd in [[bare], [program, ini]] + [[f[2]] for f in floors]:
            r = subprocess.run(cmd, cwd=run_dir, env=say, capture_output=True, timeout=60)
            if r.returncode != EXPOSED:
                sys.exit("%s ended with %d before its first exposed window"
                         % (cmd[0], r.returncode))
            print("%s: %s" % (os.path.basename(cmd[0]), r.stderr.decode(errors="replace").strip()))
        for _ in range(2):  # warm the page cache
            run([bare], run_dir, env)
            run([program, ini], run_dir, env)
        ours, peers = [], []
        floor_runs = [[] for _ in floors]
        for k in range(pairs):
            if k % 2:
                p = run([bare], run_dir, env)
                o = run([program, ini], run_dir, env)
            else:
                o = run([program, ini], run_dir, env)
                p = run([bare], run_dir, env)
            ours.append(o)
            peers.append(p)
            for f, runs in zip(floors, floor_runs):
                runs.append(run([f[2]], run_dir, env))
        print("load: %s" % open("/proc/loadavg").read().strip())
        print("pairs: %d" % pairs)
        # Wall time counts what the machine's load takes from each run as well; CPU time
        # (user + system) does not.
        for i, what in ((0, "wall"), (1, "cpu")):
            o = [x[i] for x in ours]
            p = [x[i] for x in peers]
            ratio = statistics.median(a / b for a, b in zip(o, p))
            print("%s: tq_exd %.1f ms, bare Qt window %.1f ms (medians), median ratio %.2f "
                  "(goal at most 1.3)" % (what, statistics.median(o) * 1e3,
                                          statistics.median(p) * 1e3, ratio))
            for (_, name, _), runs in zip(floors, floor_runs):
                f = [x[i] for x in runs]
                print("%s: %s %.1f ms, median ratio to the bare window %.2f, tq_exd to it %.2f"
                      % (what, name, statistics.median(f) * 1e3,
                         statistics.median(a / b for a, b in zip(f, p)),
                         statistics.median(a / b for a, b in zip(o, f))))
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)


if __name__ == "__main__":
    main()
