"""Prints the benchmark table of scripts/bench from the programs' JSON output.

Each row of the rows file is: program, our benchmark, the peer's benchmark
(or "-" when there is no peer), what is measured; tab-separated. A row whose
peer is "-" prints our time, or names a counter of ours to print instead of
a ratio ("name:counter"); a counter whose name ends in " MB" is a memory size in
megabytes, any other a time in seconds.

A program that failed left no JSON (or a broken one): its rows say so and
name it, and the other rows are printed all the same. A benchmark that
reported an error or was skipped (the run of "document not sent"), or that
the program did not run at all, is no time: its row says it failed and
why, in place of a time and a ratio. The table exits with status 1 when any
row failed.
"""
import json
import os
import sys


def load(folder, program):
    """The program's benchmarks by name, or None when it left no readable JSON."""
    try:
        with open(os.path.join(folder, program + ".json")) as f:
            data = json.load(f)
        return {b["name"]: b for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"}
    except (OSError, ValueError, KeyError, TypeError):
        return None


def failure(b, name):
    """Why a benchmark gave no time, or None when it gave one."""
    if b is None:
        return "failed: %s did not run" % name
    if b.get("error_occurred") or b.get("skipped"):
        why = b.get("error_message") or b.get("skip_message") or "skipped"
        return "failed: %s" % why
    return None


def time_us(b):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def text(us):
    if us >= 1e6:
        return "%.3g s" % (us / 1e6)
    if us >= 1e3:
        return "%.3g ms" % (us / 1e3)
    return "%.3g µs" % us


def main(rows_file, folder):
    results = {}
    table = []
    failed = 0
    with open(rows_file) as f:
        lines = f.readlines()
    for line in lines:
        line = line.split("#", 1)[0].rstrip("\n")
        cols = line.split("\t")
        if len(cols) < 4:
            continue
        program, ours, peer, what = cols[:4]
        if program not in results:
            results[program] = load(folder, program)
        got = results[program]
        if got is None:
            table.append((what, "failed: " + program, "-", "-"))
            failed += 1
            continue
        if peer == "-" and ours in got:
            # No peer and no counter: our time alone.
            why = failure(got[ours], ours)
            table.append((what, why or text(time_us(got[ours])), "-", "-"))
            failed += why is not None
            continue
        if peer == "-":
            name, _, counter = ours.rpartition(":")
            b = got.get(name)
            why = failure(b, name)
            value = b.get(counter) if b and not why else None
            if why is None and value is None:
                why = "failed: %s has no counter %s" % (name, counter)
            if why:
                shown = why
                failed += 1
            elif counter.endswith(" MB"):
                # A memory counter, in megabytes as reported.
                shown = "%.4g MB" % value
            else:
                shown = "%.3g µs" % (value * 1e6)
            table.append((what, shown, "-", "-"))
            continue
        a, b = got.get(ours), got.get(peer)
        why_a, why_b = failure(a, ours), failure(b, peer)
        if why_a or why_b:
            # No ratio: an errored side has no time, and a time against
            # nothing reads as a win or a loss it is not.
            table.append((what, why_a or text(time_us(a)), why_b or text(time_us(b)), "-"))
            failed += 1
            continue
        table.append((what, text(time_us(a)), text(time_us(b)), "%.2f" % (time_us(a) / time_us(b))))
    header = ("path", "ours", "peer", "ours / peer")
    widths = [max(len(r[i]) for r in table + [header]) for i in range(4)]
    print(" | ".join(h.ljust(w) for h, w in zip(header, widths)))
    print("-+-".join("-" * w for w in widths))
    for r in table:
        print(" | ".join(c.ljust(w) for c, w in zip(r, widths)))
    if failed:
        print("bench: %d row%s failed" % (failed, "" if failed == 1 else "s"), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
