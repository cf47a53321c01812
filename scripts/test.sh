#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEN_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j"$(nproc)" -LE 'e2e|bench' --output-on-failure
# Once more in German, whose decimal comma catches a number read or written
# through the locale.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir build -j8 -LE 'e2e|bench|install' --output-on-failure
# Every benchmark once at a hundredth of its size: each runs to its end.
ctest --test-dir build -j4 -L bench --output-on-failure
# Each end-to-end test runs the program on an X server of its own; a few at a
# time, after the others, so that no test's timing depends on a loaded machine.
ctest --test-dir build -j4 -L e2e --output-on-failure

# --- Sanitised run -------------------------------------------------------
# The offscreen tests (the maintenance tests and their stress over 100,000
# diary entries among them) and the random-input walk once more, built under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan; any report
# fails. VEN_WALK_SEEDS / VEN_WALK_EVENTS choose the walk as in build; the
# calendar lists' walk over 20,000 diary entries runs in the build above only,
# for its time under the sanitiser.
SKIP='^Walk\.CalendarLists$' bash scripts/sanitised-tests.sh address
