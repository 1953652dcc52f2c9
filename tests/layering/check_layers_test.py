#!/usr/bin/env python3
"""The layering check passes a clean tree and names every wrong include of a broken one."""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
script = sys.argv[1]


def run(fixture):
    p = subprocess.run([sys.executable, script, os.path.join(here, "fixtures", fixture)],
                       capture_output=True, text=True)
    return p.returncode, p.stdout


failures = []
code, out = run("clean")
if code != 0 or out:
    failures.append(f"clean tree: exit {code}, output {out!r}")

code, out = run("upward")
expected = [
    "engine/core/Upward.h:3: engine/ includes game/profile/PlayerInventory.h from a layer above it",
    "game/UsesBullet.cpp:1: Bullet header btBulletDynamicsCommon.h outside engine/physics",
    "game/UsesBullet.cpp:3: engine/physics/PhysicsInternal.h is the Bullet side of the physics bridge",
]
if code != 1:
    failures.append(f"broken tree: exit {code}, expected 1")
for line in expected:
    if line not in out.splitlines():
        failures.append(f"broken tree: missing {line!r} in {out!r}")
if "Thing.h" in out:
    failures.append(f"broken tree: a downward include was reported: {out!r}")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
