#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole suite in the
# normal build, then the core libraries' tests again under AddressSanitizer + UBSan, then the
# core and app tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-format.sh

cmake --preset default
cmake --build --preset default
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
