#!/usr/bin/env python3
"""Runs clang-tidy, with the repository's .clang-tidy, over the program's own sources in a build's
compile_commands.json: the core libraries and the shell of that build. Tests, benchmarks, fuzzers
and what the build generates are left out. Fails on any finding, and when it finds nothing to
check.

  usage: tidy.py BUILD_DIR SOURCE_DIR [CROSS_COMPILER]

With CROSS_COMPILER (a mingw-w64 g++), each file is read for that compiler's target and with its
C++ library. LINKSTOW_TIDY_JOBS, when set, is how many files are read at once (default: one for
each processor)."""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

LEFT_OUT = ("tests", "bench", "fuzz")
# The compile database lists the resource scripts of the Windows build as well.
SOURCES = (".c", ".cc", ".cpp", ".cxx")


def cross_arguments(compiler):
    target = subprocess.run([compiler, "-dumpmachine"], check=True, capture_output=True, text=True).stdout.strip()
    # clang 14 does not recognize Debian's mingw-w64 GCC folder (named "12-posix") and would miss
    # its C++ library: the compiler names its folders itself.
    listing = subprocess.run([compiler, "-x", "c++", "-E", "-v", "-"], input="", check=True, capture_output=True,
                             text=True).stderr
    folders = [line.strip() for line in listing.splitlines() if line.startswith(" ") and "/c++" in line]
    if not folders:
        sys.exit(f"tidy: {compiler} names no C++ library folder")
    return [f"--extra-arg=--target={target}"] + [f"--extra-arg=-isystem{folder}" for folder in folders]


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build = os.path.realpath(sys.argv[1])
    source = os.path.realpath(sys.argv[2])
    tidy = shutil.which("clang-tidy")
    if tidy is None:
        sys.exit("tidy: clang-tidy is not installed")

    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as database:
        entries = json.load(database)
    files = set()
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(build + os.sep) or not path.startswith(source + os.sep) or not path.endswith(SOURCES):
            continue
        if os.path.relpath(path, source).split(os.sep)[0] not in LEFT_OUT:
            files.add(path)
    if not files:
        sys.exit(f"tidy: {build}/compile_commands.json names none of the program's sources")

    # Findings in the headers of the folders checked count as well; the build's own and the
    # system's do not.
    folders = sorted({os.path.relpath(path, source).split(os.sep)[0] for path in files})
    header_filter = "^" + re.escape(source) + "/(" + "|".join(re.escape(folder) for folder in folders) + ")/"
    command = [tidy, "--quiet", "-p", build, f"--header-filter={header_filter}"]
    if len(sys.argv) == 4:
        command += cross_arguments(sys.argv[3])

    def check(path):
        run = subprocess.run(command + [path], capture_output=True, text=True)
        # clang-tidy counts the warnings it kept quiet, those of the system's headers among them.
        counts = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$")
        stderr = "".join(line for line in run.stderr.splitlines(keepends=True) if not counts.match(line))
        return path, run.returncode, run.stdout + stderr

    failed = []
    jobs = int(os.environ.get("LINKSTOW_TIDY_JOBS", "0")) or os.cpu_count()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, status, output in pool.map(check, sorted(files)):
            if status != 0:
                failed.append(os.path.relpath(path, source))
                print(output, end="")
    print(f"tidy: {len(files)} files in {', '.join(folders)}; {len(failed)} with findings")
    for path in failed:
        print(f"  {path}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
