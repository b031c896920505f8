#!/usr/bin/env python3
"""Fails naming each test of a build tree that CTest would run without a timeout of its own,
as CTest lists the tests' properties itself (discovered tests included).

    every_test_has_a_timeout.py CTEST BUILD_TREE
"""
import json
import subprocess
import sys


def main(ctest, tree):
    listing = subprocess.run([ctest, "--test-dir", tree, "--show-only=json-v1"],
                             capture_output=True, text=True)
    if listing.returncode != 0:
        sys.exit(f"ctest --show-only=json-v1 failed ({listing.returncode}): {listing.stderr}")
    tests = json.loads(listing.stdout).get("tests", [])
    if not tests:
        sys.exit(f"ctest lists no tests in {tree}")
    without = []
    for test in tests:
        timeouts = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        # A TIMEOUT of 0 means none at all.
        if not timeouts or float(timeouts[0]) <= 0:
            without.append(test["name"])
    if without:
        sys.exit(f"{len(without)} of {len(tests)} tests have no TIMEOUT:\n  " + "\n  ".join(without))
    print(f"all {len(tests)} tests have a TIMEOUT")


if __name__ == "__main__":
    main(*sys.argv[1:3])
