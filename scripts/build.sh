#!/usr/bin/env bash
# Configures and builds into build/ (or the folder in BUILD_DIR) with Ninja, on
# BUILD_JOBS parallel jobs (default: one a core); BUILD_TARGET builds one target and
# what it needs instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
