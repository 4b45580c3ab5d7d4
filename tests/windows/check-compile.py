#!/usr/bin/env python3
"""Compiles every source of src/ and tools/ for Windows, as far as a syntax and type check goes.

  check-compile.py <compile_commands.json> <source folder> [MinGW C++ compiler]

Each source is checked with the MinGW cross compiler (-fsyntax-only) and the flags the build itself
gives it: its defines, include folders, language standard and warnings, with -Werror. Only flags
that belong to the Linux target go (position-independent code, sanitizers, threads, outputs,
dependency files), and Qt's Linux mkspec is swapped for its Windows one. The one Windows-only header
that Qt's GUI headers include comes from this check's own stand-in (standin/), since a Linux package
of Qt need not ship it; everything else of Windows is MinGW's own. So the Q_OS_WIN branches, which
no build here compiles, meet the Windows API's real types; and the check reads the build's own
commands, so it cannot drift from what the build compiles.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# What a Windows build of Qt ships and a Linux one may not, as this check's own stand-ins.
STANDIN = Path(__file__).resolve().parent / "standin"
WINDOWS_BRANCH = re.compile(r"\b(Q_OS_WIN|_WIN32)\b")
# Flags of the Linux build that a Windows target refuses or reads otherwise, and those that write.
DROPPED = {"-c", "-fPIC", "-fpic", "-fPIE", "-fpie", "-pie", "-pthread", "-MD", "-MMD"}
DROPPED_PREFIXES = ("-fsanitize", "-fno-sanitize")
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def windows_mkspec(argument):
    """Qt's mkspec include folder (qplatformdefs.h) for MinGW in place of the Linux one."""
    return re.sub(r"(/mkspecs/)linux-[^/]+$", r"\1win32-g++", argument)


def mingw_command(entry, compiler, dependencies):
    source = Path(entry["directory"], entry["file"])
    # Searched before Qt's folders, so that every Qt package is checked against the same stand-in.
    command = [compiler, "-fsyntax-only", "-isystem", str(STANDIN)]
    arguments = iter(arguments_of(entry)[1:])  # the native compiler goes
    for argument in arguments:
        if argument in DROPPED or argument.startswith(DROPPED_PREFIXES):
            continue
        if argument in DROPPED_WITH_VALUE:
            next(arguments, None)
            continue
        if Path(entry["directory"], argument) == source:
            continue
        command.append(windows_mkspec(argument))
    if "-Werror" not in command:
        command.append("-Werror")
    # The project's own headers that the source reaches (Qt's come in as system folders and stay out).
    command += ["-MMD", "-MF", dependencies, str(source)]
    return command


def reached_headers(dependencies):
    try:
        text = Path(dependencies).read_text(encoding="utf-8")
    except OSError:
        return []
    text = text.replace("\\\n", " ")
    return text.split(":", 1)[1].split() if ":" in text else []


def check(entry, compiler, scratch, index):
    dependencies = os.path.join(scratch, f"{index}.d")
    command = mingw_command(entry, compiler, dependencies)
    result = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True, check=False)
    files = [entry["file"]] + reached_headers(dependencies)
    windows = any(
        WINDOWS_BRANCH.search(Path(entry["directory"], name).read_text(encoding="utf-8", errors="replace"))
        for name in files
        if Path(entry["directory"], name).is_file()
    )
    return entry["file"], command, result, windows


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    commands_file = Path(sys.argv[1])
    root = Path(sys.argv[2]).resolve()
    folders = [root / "src", root / "tools"]
    compiler = sys.argv[3] if len(sys.argv) == 4 else "x86_64-w64-mingw32-g++"
    if not shutil.which(compiler):
        sys.exit(f"FAIL: no {compiler} (scripts/setup.sh --test installs g++-mingw-w64-x86-64)")
    if not commands_file.is_file():
        sys.exit(f"FAIL: no {commands_file}: the build writes it with CMAKE_EXPORT_COMPILE_COMMANDS")

    entries = [
        entry
        for entry in json.loads(commands_file.read_text(encoding="utf-8"))
        if any(Path(entry["file"]).resolve().is_relative_to(folder) for folder in folders)
    ]
    if not entries:
        sys.exit(f"FAIL: {commands_file} compiles no source of {root}/src")

    failures = 0
    windows = 0
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        jobs = [pool.submit(check, entry, compiler, scratch, index) for index, entry in enumerate(entries)]
        for job in jobs:
            source, command, result, reaches_windows = job.result()
            windows += reaches_windows
            if result.returncode != 0:
                failures += 1
                print(f"FAIL: {Path(source).resolve().relative_to(root)}", file=sys.stderr)
                print(shlex.join(command), file=sys.stderr)
                print(result.stdout + result.stderr, file=sys.stderr)
    if failures:
        sys.exit(f"FAIL: {failures} of {len(entries)} sources do not compile for Windows")
    if not windows:
        sys.exit("FAIL: no source reaches a Windows branch: the check would check nothing of Windows")
    print(f"Windows compile check: {len(entries)} sources, {windows} with Windows branches")


if __name__ == "__main__":
    main()
