#!/usr/bin/env python3
"""Validates every shipped scene, blueprint and build-list file against the schema that
`tarvolo --schema` writes from the class registry; also checks that the schema rejects a file
with a misspelt field, so a schema that accepts anything cannot pass."""
import json
import pathlib
import subprocess
import sys
import tempfile

import jsonschema


def strip_comments(text):
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def main():
    tarvolo, content = sys.argv[1], pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        schema_path = pathlib.Path(tmp) / "schema.json"
        subprocess.run([tarvolo, "--schema", str(schema_path)], check=True,
                       stdout=subprocess.DEVNULL)
        schema = json.loads(schema_path.read_text())
    validator = jsonschema.Draft7Validator(schema)
    files = sorted(list((content / "scenes").glob("*.json")) +
                   list((content / "prefabs").rglob("*.json")))
    bad = 0
    for f in files:
        doc = json.loads(strip_comments(f.read_text()))
        errors = list(validator.iter_errors(doc))
        if errors:
            bad += 1
            print(f"{f.relative_to(content)}: {errors[0].message[:300]}")
    typo = {"objects": [{"name": "X", "components": [
        {"class": "Camera", "fields": {"feildOfView": 60}}]}]}
    if validator.is_valid(typo):
        print("the schema accepts a misspelt field")
        bad += 1
    print(f"{len(files)} files checked, {bad} failed")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
