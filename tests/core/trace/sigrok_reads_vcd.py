#!/usr/bin/env python3
"""sigrok-cli reads what `controller-cli trace vcd` writes: its VCD reader takes only
scalar wires and turns the 1 us timescale into a 1 MHz sample rate. For a window of a
known trace and of a fresh identify trace, it must report the channels the dump
declares and one sample per microsecond of the window.

Usage: sigrok_reads_vcd.py CONTROLLER_CLI KNOWN_TRACE
Exit 77 (skipped) when sigrok-cli is not installed (scripts/deps.sh installs it)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def run(*args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


def sigrok_show(vcd):
    shown = run("sigrok-cli", "-I", "vcd", "-i", vcd, "--show")
    channels = [m.group(1) for m in re.finditer(r"^- (\S+): logic$", shown, re.M)]
    count = re.search(r"^Logic sample count: (\d+)$", shown, re.M)
    rate = re.search(r"^Samplerate: (\d+)$", shown, re.M)
    if not count or not rate:
        sys.exit(f"sigrok-cli --show gave no sample count or rate:\n{shown}")
    return channels, int(count.group(1)), int(rate.group(1))


def check(cli, trace, folder, name, start, end, expected_wires=None):
    vcd = os.path.join(folder, name + ".vcd")
    wrote = run(cli, "trace", "vcd", trace, "-o", vcd, "--from", str(start), "--to", str(end))
    wires = int(re.search(r"(\d+) wires", wrote).group(1))
    if expected_wires is not None and wires != expected_wires:
        sys.exit(f"{name}: controller-cli wrote {wires} wires, expected {expected_wires}")
    channels, samples, rate = sigrok_show(vcd)
    line = ["rts", "cts"] + [f"{d}_{w}" for d in ("tx", "rx") for w in
                             [f"d{b}" for b in range(8)] + ["bit9", "strobe"]]
    if channels[:22] != line or len(channels) != wires:
        sys.exit(f"{name}: sigrok-cli read the channels {channels}, expected {wires} beginning {line}")
    if not all(c.startswith("phase_") for c in channels[22:]):
        sys.exit(f"{name}: unexpected channels {channels[22:]}")
    if rate != 1_000_000 or samples != end - start:
        sys.exit(f"{name}: sigrok-cli read {samples} samples at {rate} Hz, expected {end - start} at 1 MHz")
    print(f"{name}: {len(channels)} channels, {samples} samples at {rate} Hz")


def main():
    if shutil.which("sigrok-cli") is None:
        print("sigrok-cli is not installed (scripts/deps.sh installs it)")
        return 77
    cli, known = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        check(cli, known, folder, "known", 100, 10100, expected_wires=23)
        trace = os.path.join(folder, "identify.jsonl")
        run(cli, "identify", "--port", "sim:digi32u", "--trace", trace)
        check(cli, trace, folder, "identify", 600000, 700000)
    return 0


if __name__ == "__main__":
    sys.exit(main())
