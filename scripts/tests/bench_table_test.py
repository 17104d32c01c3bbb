"""The benchmark table of scripts/bench on a small set of programs' JSON
output: a benchmark that errored, was skipped or did not run is a failed
row (named, with no ratio), a failed program fails its rows, and the table's
status is non-zero exactly when a row failed."""
import io
import json
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
table = __import__("bench-table")


def bench(name, ms, **extra):
    b = {"name": name, "run_type": "iteration", "real_time": ms, "time_unit": "ms"}
    b.update(extra)
    return b


class BenchTableTest(unittest.TestCase):
    def run_table(self, rows, programs):
        with tempfile.TemporaryDirectory() as folder:
            for program, benchmarks in programs.items():
                with open(os.path.join(folder, program + ".json"), "w") as f:
                    json.dump({"benchmarks": benchmarks}, f)
            rows_file = os.path.join(folder, "rows")
            with open(rows_file, "w") as f:
                f.write("# a comment line\n")
                for r in rows:
                    f.write("\t".join(r) + "\n")
            out, err = io.StringIO(), io.StringIO()
            with redirect_stdout(out), redirect_stderr(err):
                status = table.main(rows_file, folder)
        lines = out.getvalue().splitlines()[2:]
        return status, {l.split(" | ")[0].strip(): [c.strip() for c in l.split(" | ")[1:]] for l in lines}, err.getvalue()

    def test_rows_that_measured_nothing_fail_the_table(self):
        programs = {
            "engine": [
                bench("Send/100", 50.0),
                bench("Plain/100", 25.0),
                bench("Send/1000", 0.0, error_occurred=True, error_message="document not sent"),
                bench("Plain/1000", 153.0),
                bench("Skipped", 0.0, skipped=True, skip_message="no engine"),
                bench("Alone", 2.0),
                bench("Counted", 1.0, **{"time per face": 2e-6}),
            ],
        }
        cases = [
            # (row, what the table shows: ours, peer, ratio)
            (("engine", "Send/100", "Plain/100", "both ran"), ["50 ms", "25 ms", "2.00"]),
            (("engine", "Send/1000", "Plain/1000", "ours errored"), ["failed: document not sent", "153 ms", "-"]),
            (("engine", "Plain/1000", "Send/1000", "the peer errored"), ["153 ms", "failed: document not sent", "-"]),
            (("engine", "Nowhere", "Plain/100", "ours did not run"), ["failed: Nowhere did not run", "25 ms", "-"]),
            (("engine", "Skipped", "-", "skipped, no peer"), ["failed: no engine", "-", "-"]),
            (("engine", "Alone", "-", "no peer"), ["2 ms", "-", "-"]),
            (("engine", "Counted:time per face", "-", "a counter"), ["2 µs", "-", "-"]),
            (("engine", "Counted:peak MB", "-", "a counter not reported"),
             ["failed: Counted has no counter peak MB", "-", "-"]),
            (("engine", "Send/1000:time per face", "-", "a counter of an errored run"),
             ["failed: document not sent", "-", "-"]),
            (("gone", "Any", "Other", "a program that failed"), ["failed: gone", "-", "-"]),
        ]
        status, shown, err = self.run_table([r for r, _ in cases], programs)
        self.assertEqual(status, 1)
        for row, expected in cases:
            self.assertEqual(shown[row[3]], expected, row[3])
        failed = sum(1 for _, e in cases if e[0].startswith("failed") or e[1].startswith("failed"))
        self.assertIn("%d rows failed" % failed, err)

    def test_a_table_of_rows_that_all_ran_passes(self):
        programs = {"p": [bench("A", 3.0), bench("B", 6.0)]}
        status, shown, err = self.run_table([("p", "A", "B", "a pair"), ("p", "B", "-", "alone")], programs)
        self.assertEqual(status, 0)
        self.assertEqual(shown["a pair"], ["3 ms", "6 ms", "0.50"])
        self.assertNotIn("failed", err)


if __name__ == "__main__":
    unittest.main()
