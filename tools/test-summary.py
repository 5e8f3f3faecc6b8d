#!/usr/bin/env python3
"""Prints one summary of the test suites that tools/run-tests.sh ran.

  test-summary.py SUITE=RESULT...

RESULT is the JUnit file CTest wrote for the suite, or "build-failed" when the suite could not
be built. Each suite gets a line with its passed, failed and skipped tests; the last line is
"N passed, N failed" over all of them. Exits 1 when anything failed or a suite ran no test."""
import sys
import xml.etree.ElementTree as ElementTree


def count(path):
    """(passed, failed, skipped) of one CTest JUnit file; None when it cannot be read."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    passed = failed = skipped = 0
    for case in root.iter("testcase"):
        status = case.get("status")
        skip = case.find("skipped")
        if status == "run":
            passed += 1
        elif status == "notrun" and skip is not None and skip.get("message", "").startswith("SKIP_"):
            skipped += 1
        else:
            # Failed, and also what CTest could not start (a missing program is not a skip).
            failed += 1
    return passed, failed, skipped


def main(arguments):
    if not arguments:
        sys.exit(__doc__)
    total_passed = total_failed = 0
    broken = False
    print()
    print("Summary")
    for argument in arguments:
        suite, _, result = argument.partition("=")
        counts = None if result == "build-failed" else count(result)
        if counts is None:
            what = "did not build" if result == "build-failed" else "left no results"
            print(f"  {suite:<8} {what}")
            total_failed += 1
            broken = True
            continue
        passed, failed, skipped = counts
        note = "  (no tests ran)" if passed + failed + skipped == 0 else ""
        broken = broken or note != ""
        print(f"  {suite:<8} {passed:>5} passed {failed:>4} failed {skipped:>4} skipped{note}")
        total_passed += passed
        total_failed += failed
    print(f"{total_passed} passed, {total_failed} failed")
    return 1 if total_failed or broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
