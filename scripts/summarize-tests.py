#!/usr/bin/env python3
"""Prints one line counting test cases over all ctest runs, with the time taken.

A ctest test that wrote GoogleTest XML counts its cases; one that did not
(a script, a crash, a time-out) counts as one case.
  summarize-tests.py [--seconds N] [--test-seconds N] RESULT_FOLDER..."""
import argparse
import os
import sys
import xml.etree.ElementTree as ET


def duration(seconds):
    return f"{seconds // 60}m{seconds % 60:02d}s"


parser = argparse.ArgumentParser()
parser.add_argument("--seconds", type=int, help="the whole command's time")
parser.add_argument("--test-seconds", type=int, help="the time after the builds")
parser.add_argument("folders", nargs="+")
args = parser.parse_args()

passed = failed = skipped = 0
failures = []
for folder in args.folders:
    junit = os.path.join(folder, "ctest-junit.xml")
    if not os.path.exists(junit):
        failed += 1
        failures.append(f"{folder}: no ctest results")
        continue
    for case in ET.parse(junit).getroot().iter("testcase"):
        name = case.get("name")
        status = case.get("status", "run")
        ctest_failed = case.find("failure") is not None or status == "fail"
        if name.startswith("win_env_") and not ctest_failed:
            continue  # the Wine environment fixture, not a test
        if status in ("notrun", "disabled"):
            skipped += 1
            continue
        gxml = os.path.join(folder, name + ".xml")
        if os.path.exists(gxml):
            root = ET.parse(gxml).getroot()
            total = int(root.get("tests", 0))
            fails = int(root.get("failures", 0)) + int(root.get("errors", 0))
            skip = int(root.get("disabled", 0))
            for tc in root.iter("testcase"):
                if tc.find("skipped") is not None:
                    skip += 1
            if ctest_failed and fails == 0:
                fails = 1
                failures.append(f"{name} (exit status)")
            elif fails:
                failures.append(f"{name} ({fails} failing)")
            passed += max(0, total - fails - skip)
            failed += fails
            skipped += skip
        else:
            if ctest_failed:
                failed += 1
                failures.append(name)
            else:
                passed += 1
for f in failures:
    print("FAILED:", f)
timing = ""
if args.seconds is not None:
    timing = f" in {duration(args.seconds)}"
    if args.test_seconds is not None:
        timing += f" ({duration(args.test_seconds)} after the builds)"
print(f"tests: {passed} passed, {failed} failed, {skipped} skipped{timing}")
sys.exit(1 if failed else 0)
