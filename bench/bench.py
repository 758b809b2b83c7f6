#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
"""Start-up cost of anglegrid and orderflag, beside yardsticks.

usage: bench/bench.py [BUILD_DIR]        (default: build/release)
       bench/bench.py --floor CMAKE DEBIAN COMPILER [--emulator EMULATOR]

For each command it measures the wall time of one start, as the median of
rounds in which every command is started in turn, one start at a time, so
that what else the machine does weighs on all alike; the
instructions retired in one run, counted by valgrind's callgrind
(repeatable where wall time is not); and the peak resident memory, read
from the process's VmHWM as it exits, so that the memory of whatever
started it does not count.  The yardsticks are the floor, a program with
no C library whose _start only exits, which the benchmark builds itself;
an empty static glibc program; an empty dynamically linked C program,
what starting any ordinary program costs; and mawk doing the same work.
Exits 1 if a target is missed.

With --floor, it builds the floor for the architecture that Debian names
DEBIAN with COMPILER, and runs it (under EMULATOR, for another machine):
exit status 0 where it exits as it should, 1 where it does not or where an
architecture of the table (CMAKE reads it) has no floor, 77 where DEBIAN is
not in the table.
"""
import argparse
import os
import platform
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPAWN = os.path.join(ROOT, "tests", "spawn.py")
MAWK_TABLE = (
    'BEGIN { split("0.7853982 1.5707964 2.3561945 3.9269907 4.712389 5.497787", c, " ");'
    ' for (s = 1; s <= 6; s++) {'
    ' for (i = 1; i <= 12; i++) printf "%7.5f,", atan2((i - 6.5) * 2, 180) + c[s];'
    ' printf "\\n" } }'
)
MAWK_COMPARE = "BEGIN { print (ARGV[1] + 0 >= ARGV[2] + 0) ? 1 : 0 }"
# The floor's only work, the exit system call, for each architecture of
# cmake/architectures.txt, by Debian's name.
EXIT_CALL = {
    "amd64": "mov $60, %eax; xor %edi, %edi; syscall",
    "arm64": "mov x8, #93; mov x0, #0; svc #0",
    "i386": "mov $1, %eax; xor %ebx, %ebx; int $0x80",
    "armhf": "mov r7, #1; mov r0, #0; svc #0",
    "ppc64el": "li 0, 1; li 3, 0; sc",
    "s390x": "lghi %r2, 0; svc 1",
    "riscv64": "li a7, 93; li a0, 0; ecall",
    "armel": "mov r7, #1; mov r0, #0; svc #0",
    "mipsel": "li $v0, 4001; li $a0, 0; syscall",
    "mips64el": "li $v0, 5058; li $a0, 0; syscall",
}
ROUNDS, STARTS = 21, 200


def build(path, source, *flags, compiler="cc"):
    """Compiles C source into path; False where this machine cannot."""
    run = subprocess.run([compiler, "-O2", *flags, "-x", "c", "-", "-o", path],
                         input=source.encode(), capture_output=True)
    return run.returncode == 0


def build_floor(path, debian, compiler="cc"):
    """The floor for Debian's architecture debian; False where it cannot be built."""
    return debian in EXIT_CALL and build(
        path, 'void _start(void) { __asm__ volatile("%s"); }' % EXIT_CALL[debian],
        "-nostdlib", "-static", compiler=compiler)


def table(cmake):
    """The rows of the architecture table, each a list of its columns."""
    rows = subprocess.run([cmake, "-P", os.path.join(ROOT, "cmake", "architectures.cmake")],
                          stdout=subprocess.PIPE, check=True, universal_newlines=True)
    return [row.split() for row in rows.stdout.splitlines()]


def host_architecture(cmake):
    """This machine's Debian name: dpkg's, else the table's for its processor."""
    try:
        return subprocess.run(["dpkg", "--print-architecture"], stdout=subprocess.PIPE,
                              check=True, universal_newlines=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        names = [row[0] for row in table(cmake) if row[2] == platform.machine()]
        return names[0] if names else platform.machine()


def check_floor(cmake, debian, compiler, emulator):
    """Builds debian's floor with compiler and runs it: 0, 1 or 77, as the usage says."""
    rows = table(cmake)
    missing = [row[0] for row in rows if row[0] not in EXIT_CALL]
    if missing:
        print("bench: no floor for %s, in the architecture table" % " ".join(missing))
        return 1
    if debian not in (row[0] for row in rows):
        print("skipped: %s is not in the architecture table" % debian)
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        floor = os.path.join(tmp, "floor")
        if not build_floor(floor, debian, compiler):
            print("bench: %s cannot build the floor for %s" % (compiler, debian))
            return 1
        run = subprocess.run(emulator.split() + [floor], capture_output=True)
    print("the floor for %s: exit status %d, %d bytes of output" % (
        debian, run.returncode, len(run.stdout + run.stderr)))
    return 0 if run.returncode == 0 and not run.stdout + run.stderr else 1


def start_time(commands):
    """Median wall time of one start of each command, in microseconds."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1)]
    times = {name: [] for name, _ in commands}
    for _ in range(ROUNDS):
        spent = dict.fromkeys(times, 0)
        for _ in range(STARTS):
            for name, argv in commands:  # one start of each in turn
                begin = time.perf_counter_ns()
                os.waitpid(os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions), 0)
                spent[name] += time.perf_counter_ns() - begin
        for name in times:
            times[name].append(spent[name] / STARTS / 1000)
    os.close(devnull)
    return {name: statistics.median(runs) for name, runs in times.items()}


def instructions(argv):
    """Instructions retired by one run of argv, as callgrind counts them."""
    run = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    found = re.search(r"Collected : (\d+)", run.stderr)
    if not found:
        sys.exit("bench: no count from callgrind for %s:\n%s" % (argv, run.stderr))
    return int(found.group(1))


def peak_kib(argv):
    """Peak resident memory of one run of argv, in KiB."""
    run = subprocess.run([sys.executable, SPAWN, "at-exit"] + argv,
                         capture_output=True, text=True, check=True)
    return int(re.search(r"^VmHWM:\s+(\d+)", run.stdout, re.M).group(1))


def main():
    parser = argparse.ArgumentParser(description="Start-up cost of anglegrid and orderflag.")
    parser.add_argument("build_dir", nargs="?", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--floor", nargs=3, metavar=("CMAKE", "DEBIAN", "COMPILER"),
                        help="only build the floor for DEBIAN and run it")
    parser.add_argument("--emulator", default="", help="what runs the floor, with --floor")
    args = parser.parse_args()
    if args.emulator and not args.floor:
        parser.error("--emulator goes with --floor")
    if args.floor:
        return check_floor(*args.floor, args.emulator)
    build_dir = args.build_dir
    anglegrid = os.path.join(build_dir, "anglegrid", "anglegrid")
    orderflag = os.path.join(build_dir, "orderflag", "orderflag")
    for prog in (anglegrid, orderflag):
        if not os.access(prog, os.X_OK):
            sys.exit("bench: no %s; build first: cmake --workflow --preset release" % prog)

    with tempfile.TemporaryDirectory() as tmp:
        commands = [("anglegrid", [anglegrid]), ("orderflag 5 3", [orderflag, "5", "3"])]
        floor, static, empty = (os.path.join(tmp, name) for name in ("floor", "static", "empty"))
        machine = host_architecture("cmake")
        if build_floor(floor, machine):
            commands.append(("floor: no C library", [floor]))
        else:
            print("note: no floor program for %s" % machine)
        if build(static, "int main(void) { return 0; }", "-static"):
            commands.append(("empty C program, static glibc", [static]))
        else:
            print("note: no static glibc here (libc.a), so no empty static program")
        build(empty, "int main(void) { return 0; }")
        commands += [
            ("empty C program, dynamic", [empty]),
            ("mawk, the same table", ["mawk", MAWK_TABLE]),
            ("mawk, the same comparison", ["mawk", MAWK_COMPARE, "5", "3"]),
        ]
        ours = subprocess.run([anglegrid], capture_output=True, check=True).stdout
        theirs = subprocess.run(["mawk", MAWK_TABLE], capture_output=True, check=True).stdout
        if ours != theirs:
            print("note: mawk's table differs from anglegrid's")

        wall = start_time(commands)
        base = wall.get("floor: no C library")
        cost = {}
        print("%-30s %10s %8s %14s %12s" % ("command", "one start", "x floor", "instructions",
                                            "peak memory"))
        for name, argv in commands:
            cost[name] = (instructions(argv), peak_kib(argv))
            print("%-30s %7.0f µs %8s %14s %8s KiB" % (
                name, wall[name], "%.2f" % (wall[name] / base) if base else "-",
                "{:,}".format(cost[name][0]), "{:,}".format(cost[name][1])))

    grid, grid_kib = cost["anglegrid"]
    flag, flag_kib = cost["orderflag 5 3"]
    targets = [
        ("anglegrid: at most 150,000 instructions", grid <= 150000),
        ("anglegrid: under half of mawk's", 2 * grid < cost["mawk, the same table"][0]),
        ("orderflag: at most 10,000 instructions", flag <= 10000),
        ("orderflag: below the empty C program", flag < cost["empty C program, dynamic"][0]),
        ("anglegrid: peak memory at most 2 MiB", grid_kib <= 2048),
        ("orderflag: peak memory at most 2 MiB", flag_kib <= 2048),
    ]
    if base:
        targets += [
            ("anglegrid: one start at most 2.0x the floor", wall["anglegrid"] <= 2.0 * base),
            ("orderflag: one start at most 1.4x the floor", wall["orderflag 5 3"] <= 1.4 * base),
        ]
    print()
    for what, met in targets:
        print("%-44s %s" % (what, "met" if met else "MISSED"))
    return 0 if all(met for _, met in targets) else 1


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet under head(1), like any filter
    sys.exit(main())
