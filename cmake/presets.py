#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The anglegrid-tools developers
# SPDX-License-Identifier: MIT
"""Writes each architecture's presets into CMakePresets.json.

  presets.py CMAKE          rewrite CMakePresets.json
  presets.py CMAKE --check  exit 1, showing how the file differs, where it does

Every architecture of cmake/architectures.txt, as cmake/architectures.cmake
reads it (run by CMAKE), gets its package-<debian> configure, build, test,
package and workflow presets; the others are kept as they are.  The file
is written in one layout: a value on one line where it fits in 100 columns.
"""
import argparse
import difflib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PRESETS = os.path.join(HERE, "..", "CMakePresets.json")
WIDTH = 100


def architectures(cmake):
    table = subprocess.run([cmake, "-P", os.path.join(HERE, "architectures.cmake")],
                           stdout=subprocess.PIPE, check=True, universal_newlines=True)
    return [row.split()[0] for row in table.stdout.splitlines()]


def arch_presets(arch):
    name = "package-" + arch
    steps = [{"type": kind, "name": name} for kind in ("configure", "build", "test", "package")]
    return {
        "configurePresets": {"name": name,
                             "displayName": "Release build for the %s packages, cross-built" % arch,
                             "inherits": "cross", "cacheVariables": {"CROSS_ARCH": arch}},
        "buildPresets": {"name": name, "configurePreset": name},
        "testPresets": {"name": name, "inherits": "package", "configurePreset": name},
        "packagePresets": {"name": name, "inherits": "package", "configurePreset": name},
        "workflowPresets": {"name": name, "steps": steps},
    }


def with_architectures(presets, archs):
    """Each kind's architecture presets, in the table's order, after the
    preset they build on: cross for configure presets, else package."""
    for kind in ("configurePresets", "buildPresets", "testPresets", "packagePresets",
                 "workflowPresets"):
        kept = [p for p in presets[kind] if not p["name"].startswith("package-")]
        after = "cross" if kind == "configurePresets" else "package"
        at = [p["name"] for p in kept].index(after) + 1
        kept[at:at] = [arch_presets(arch)[kind] for arch in archs]
        presets[kind] = kept
    return presets


def layout(value, indent=0, key=""):
    """JSON text of value, one line where it fits, else one member a line."""
    line = json.dumps(value, separators=(", ", ": "))
    if not isinstance(value, (dict, list)) or (
            indent > 0 and indent + len(key) + len(line) + 1 <= WIDTH):
        return line
    inner = " " * (indent + 2)
    if isinstance(value, dict):
        members = ['%s"%s": %s' % (inner, k, layout(v, indent + 2, '"%s": ' % k))
                   for k, v in value.items()]
        return "{\n" + ",\n".join(members) + "\n" + " " * indent + "}"
    items = [inner + layout(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    # Anything but these fails, so that a mistyped --check cannot rewrite the file.
    parser = argparse.ArgumentParser(description="Writes each architecture's presets.")
    parser.add_argument("cmake", help="the cmake that reads the table")
    parser.add_argument("--check", action="store_true", help="only show how the file differs")
    args = parser.parse_args()
    with open(PRESETS) as file:
        old = file.read()
    new = layout(with_architectures(json.loads(old), architectures(args.cmake))) + "\n"
    if not args.check:
        with open(PRESETS, "w") as file:
            file.write(new)
    elif new != old:
        sys.stdout.writelines(difflib.unified_diff(
            old.splitlines(True), new.splitlines(True), "CMakePresets.json", "as the table gives"))
        sys.exit(1)


main()
