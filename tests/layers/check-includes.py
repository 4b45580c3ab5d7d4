#!/usr/bin/env python3
"""Checks that the parts of src/, and the build's makers in tools/, use the parts only as the README's
folder table allows.

  check-includes.py <README.md> <src folder> <tools folder>

Every folder of src/ that holds code is a part and has a row of its own in the table, whose last
column names, in backticks, the parts it may use. An #include of another part's header (a path that
begins with that part's name), or a window description that names one, is an edge; an edge that its
row does not allow fails the check, and so does a part without a row or a row without a folder. A
name that resolves beside the including file ("../viewer/include/viewer/webbrowser.h") is the edge to
the part that holds the file it names. The makers in tools/ are checked as one part, `tools`, which
no part of src/ may use.
"""
import re
import sys
from pathlib import Path

SOURCES = {".cpp", ".h", ".ui"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
UI_HEADER = re.compile(r"<header>([^<]+)</header>")


def read_table(readme):
    """The parts' rows: folder below src/ -> the parts its row allows."""
    rows = {}
    for line in readme.read_text(encoding="utf-8").splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 3:
            continue
        folder = re.fullmatch(r"`src/([\w/]+)`|`(tools)`", cells[0])
        if folder:
            rows[folder.group(1) or folder.group(2)] = set(re.findall(r"`([\w/]+)`", cells[-1]))
    return rows


def part_of(path, parts):
    """The innermost part whose folder holds the file."""
    best = None
    for part in parts:
        if path.parts[: len(Path(part).parts)] == Path(part).parts:
            if best is None or len(part) > len(best):
                best = part
    return best


def main():
    readme, src, tools = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    rows = read_table(readme)
    if "tools" not in rows:
        sys.exit("FAIL: the README's folder table has no row for tools")
    failures = []
    code_folders = {
        str(path.parent.relative_to(src)).split("/tests")[0]
        for path in src.rglob("*")
        if path.suffix in SOURCES
    }
    tops = {folder.split("/")[0] for folder in code_folders}
    for top in sorted(tops):
        if top not in rows:
            failures.append(f"src/{top} holds code but has no row in the README's folder table")
    for part in sorted(set(rows) - {"tools"}):
        if not (src / part).is_dir():
            failures.append(f"the README's folder table has a row for src/{part}, which does not exist")

    edges = set()
    files = [(path, path.relative_to(src)) for path in sorted(src.rglob("*"))]
    files += [(path, Path("tools") / path.relative_to(tools)) for path in sorted(tools.rglob("*"))]
    for path, relative in files:
        if path.suffix not in SOURCES:
            continue
        own = "tools" if relative.parts[0] == "tools" else part_of(relative, set(rows) - {"tools"})
        if own is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for include in INCLUDE.findall(text) + UI_HEADER.findall(text):
            # A name the including file's own folder resolves (as the compiler looks a quoted name up
            # first), "../" and all, belongs to the part that holds the file it names.
            beside = (path.parent / include).resolve()
            if beside.is_file() and beside.is_relative_to(src.resolve()):
                used = part_of(beside.relative_to(src.resolve()), set(rows) - {"tools"})
            elif beside.is_file() and beside.is_relative_to(tools.resolve()):
                used = "tools"
            elif "/" in include:
                used = include.split("/")[0]
            else:
                continue
            if used not in rows:
                continue
            # A part uses its own headers freely; a part inside another (viewer/engine) uses the outer
            # one only as its row allows.
            if used == own:
                continue
            edges.add((own, used))
            if used not in rows[own]:
                file, where = (relative, own) if own == "tools" else (f"src/{relative}", f"src/{own}")
                failures.append(f"{file} includes {include}: {where} may not use {used}")

    for own, used in sorted(edges):
        print(f"{own} -> {used}")
    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
