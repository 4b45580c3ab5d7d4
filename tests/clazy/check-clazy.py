#!/usr/bin/env python3
"""Runs clazy, the Qt-aware checker, over the program's sources (src/ and tools/, not their tests) as
the build compiles them.

  check-clazy.py <clazy-standalone> <build folder> <source folder>

The checks are the ones that found something in this tree or guard what clang-tidy cannot see of Qt:
clazy's first two levels (temporaries that detach, connects to what is no signal, lambdas that outlive
their receiver, ...) and interfaces that can be copied and sliced; not qstring-ref, whose advice
(midRef) is Qt 5's. A finding fails the check; a line's `// clazy:exclude=<check>` says why not.
"""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

CHECKS = "level0,level1,no-qstring-ref,copyable-polymorphic"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    clazy, build, root = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]).resolve()
    folders = [root / "src", root / "tools"]
    commands = build / "compile_commands.json"
    if not commands.is_file():
        sys.exit(f"FAIL: no {commands}: the build writes it with CMAKE_EXPORT_COMPILE_COMMANDS")
    files = sorted(
        {
            entry["file"]
            for entry in json.loads(commands.read_text(encoding="utf-8"))
            if any(Path(entry["file"]).resolve().is_relative_to(folder) for folder in folders)
            and "_autogen" not in entry["file"]
            and "/tests/" not in entry["file"]
        }
    )
    if not files:
        sys.exit(f"FAIL: {commands} compiles no source of {root}/src")
    header_filter = f"^{root}/(src|tools)/"

    def check(file):
        return subprocess.run(
            [clazy, "-p", str(build), f"--checks={CHECKS}", f"--header-filter={header_filter}",
             "--extra-arg=-Wno-unknown-warning-option", file],
            capture_output=True, text=True)

    findings = set()
    failed = []
    with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for file, result in zip(files, pool.map(check, files)):
            lines = (result.stdout + result.stderr).splitlines()
            findings.update(line for line in lines if "[-Wclazy-" in line)
            if result.returncode != 0 and not any("[-Wclazy-" in line for line in lines):
                failed.append(f"{file}:\n" + "\n".join(lines[-20:]))
    for failure in failed:
        print(f"FAIL: clazy could not read {failure}", file=sys.stderr)
    for finding in sorted(findings):
        print(finding, file=sys.stderr)
    if failed or findings:
        sys.exit(f"FAIL: {len(findings)} findings, {len(failed)} sources not read, of {len(files)}")
    print(f"clazy ({CHECKS}): {len(files)} sources, no findings")


if __name__ == "__main__":
    main()
