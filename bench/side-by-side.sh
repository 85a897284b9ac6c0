#!/usr/bin/env bash
# Runs the link benchmarks of two builds one after the other, row group by row group,
# so that the figures of both come from the same minutes of the same machine:
#   bench/side-by-side.sh OLD_BIN_DIR [NEW_BIN_DIR]     (NEW defaults to build/bin)
# OLD_BIN_DIR is the bin folder of another build (for example of an older commit).
set -euo pipefail
old="${1:?usage: bench/side-by-side.sh OLD_BIN_DIR [NEW_BIN_DIR]}"
new="${2:-$(dirname "$0")/../build/bin}"
seconds="${SECONDS_PER_RATE:-3}"
for dir in "$old" "$new"; do
  echo "=== $dir: bench_link (virtual time, real-time loop; $seconds s per rate)"
  "$dir/bench_link" 2000000 "$seconds"
  if [ -x "$dir/bench_qt_link" ]; then
    echo "=== $dir: bench_qt_link"
    QT_QPA_PLATFORM=offscreen "$dir/bench_qt_link" "$seconds"
  fi
done
echo "=== RFC 2217, this build's client, the server of each build"
"$new/bench_rfc2217" --server-from "$old"
