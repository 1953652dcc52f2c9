#!/usr/bin/env python3
"""Checks the #include lines of a source tree against the layers.

    app -> content -> game -> platform -> engine   (downward only)

A file may include from its own layer and the ones below it; tests/ and bench/ sit on top. Bullet's
headers and the Bullet side of the physics bridge are for engine/physics alone (and the tests and
benchmarks that look at it); window, audio and GL headers are for app/ alone.

Usage: check_layers.py ROOT    Prints one line per wrong include; exit status 1 when there is one.
"""
import os
import re
import sys

LAYERS = ["engine", "platform", "game", "content", "app"]
TOP = {"tests", "bench"}  # may include from every layer
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PHYSICS_PRIVATE = {
    "engine/physics/PhysicsInternal.h",
    "engine/physics/PhysicsWorldImpl.h",
    "engine/physics/SkipSelfRaycaster.h",
}
BULLET = re.compile(r"^(bt[A-Z]\w*\.h|Bullet\w*/|LinearMath/)")
APP_ONLY = re.compile(r"^(SDL2?/|SDL\w*\.h|epoxy/|GL/|imgui)")


def rank(top):
    if top in TOP:
        return len(LAYERS)
    return LAYERS.index(top) if top in LAYERS else None


def check_file(rel, text):
    parts = rel.split("/")
    own = rank(parts[0])
    if own is None:
        return []
    problems = []
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quoted, name = m.group(1) == '"', m.group(2)
        where = f"{rel}:{number}: "
        if quoted:
            target = rank(name.split("/")[0])
            if target is not None and target > own:
                problems.append(f"{where}{parts[0]}/ includes {name} from a layer above it")
            if name in PHYSICS_PRIVATE and not rel.startswith("engine/physics/") and own < len(LAYERS):
                problems.append(f"{where}{name} is the Bullet side of the physics bridge")
        if BULLET.match(name) and not rel.startswith("engine/physics/") and own < len(LAYERS):
            problems.append(f"{where}Bullet header {name} outside engine/physics")
        if APP_ONLY.match(name) and parts[0] not in ("app",) and own < len(LAYERS):
            problems.append(f"{where}{name} is for app/ only")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    problems = []
    for top in LAYERS + sorted(TOP):
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for f in sorted(files):
                if not f.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(folder, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as fh:
                    problems += check_file(rel, fh.read())
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
