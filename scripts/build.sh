#!/usr/bin/env bash
# Configures and builds into build/ (or the folder in BUILD_DIR) with Ninja, on
# BUILD_JOBS parallel jobs (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}"
