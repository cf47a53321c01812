#!/usr/bin/env bash
# Installs what is missing, builds the organiser and starts it in its data
# folder (default ~/Vendrolix; give another folder as the first argument).
# Run with sudo, it installs as root and then builds and runs as the user
# who called sudo, so that the build, the data folder and the program's
# machine-wide folder are not left to root.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $EUID -eq 0 && -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    bash "$src/scripts/install-deps.sh"
    exec sudo -u "$SUDO_USER" -H --preserve-env=DISPLAY,XAUTHORITY,WAYLAND_DISPLAY,XDG_RUNTIME_DIR \
        bash "$src/scripts/run.sh" "$@"
fi
data="${1:-$HOME/Vendrolix}"
bash "$src/scripts/install-deps.sh"  # nothing to do when all is there
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$src/build" -j"$(nproc)" --target vendrolix
mkdir -p "$data"
cd "$data"
exec "$src/build/vendrolix"
