#!/usr/bin/env python3
"""Times `trawlex-cli watch --no-ui` against a writer appending to its log.

The writer appends generated lines at a steady rate (5,000 a second unless
told) for some seconds, with a rotation by rename half-way. Printed: the CPU
the watch used (user + system, as a share of one core, over the writing),
and, from its save lines, how long after its writing each line was in the
database file at the latest (a save every second, so the figure includes up
to a second of waiting for the next save).

Usage: watch_bench.py BUILD_DIR [--rate N] [--seconds S] [--save-every N]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rate", type=int, default=5000)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--save-every", type=int, default=1)
    args = parser.parse_args()
    cli = os.path.join(args.build, "trawlex-cli")
    generator = os.path.join(args.build, "bench", "generate_log")
    total = args.rate * args.seconds

    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, TRAWLEX_CONFIG_DIR=os.path.join(folder, "config"))
        source = subprocess.run([generator, "--lines", str(total)], capture_output=True, check=True).stdout
        lines = source.splitlines(keepends=True)
        log = os.path.join(folder, "access.log")
        open(log, "wb").close()
        watch = subprocess.Popen([cli, "watch", log, "--db", os.path.join(folder, "site.twx"), "--no-ui",
                                  "--save-every", str(args.save_every)],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
        saves = []  # (time, lines the saved database covers)

        def read_saves():
            for line in watch.stdout:
                match = re.match(r"Saved .*: ([\d,]+) records?, .*; ([\d,]+) lines? not understood", line)
                if match:
                    covered = int(match[1].replace(",", "")) + int(match[2].replace(",", ""))
                    saves.append((time.monotonic(), covered))

        reader = threading.Thread(target=read_saves)
        reader.start()
        time.sleep(1.0)  # the watch is up: it wrote its new database

        written_at = []
        batch = max(1, args.rate // 100)  # every 10 ms
        out = open(log, "ab", buffering=0)
        start = time.monotonic()
        cpu_start = cpu_seconds(watch.pid)
        for first in range(0, total, batch):
            due = start + first / args.rate
            delay = due - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            if first == total // 2:  # rotation by rename, as logrotate does
                out.close()
                os.rename(log, log + ".1")
                out = open(log, "ab", buffering=0)
            chunk = lines[first:first + batch]
            out.write(b"".join(chunk))
            now = time.monotonic()
            written_at.extend([now] * len(chunk))
        out.close()
        wall = time.monotonic() - start
        cpu = cpu_seconds(watch.pid) - cpu_start
        time.sleep(args.save_every + 1.5)
        watch.terminate()
        watch.wait()
        reader.join()

        worst = 0.0
        save = 0
        for index, at in enumerate(written_at):
            while save < len(saves) and saves[save][1] < index + 1:
                save += 1
            if save == len(saves):
                print(f"line {index + 1} never reached the database", file=sys.stderr)
                return 1
            worst = max(worst, saves[save][0] - at)
        if os.environ.get("WATCH_BENCH_SAVES"):
            for (at, covered) in saves:
                print(f"  save at {at - start:6.2f} s covers {covered:,} lines")
        print(f"{total:,} lines at {args.rate:,}/s over {wall:.1f} s, save every {args.save_every} s: "
              f"CPU {100 * cpu / wall:.1f}% of one core; each line in the database file within {worst:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
