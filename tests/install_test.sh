#!/usr/bin/env bash
# Installs the build into a temporary prefix as `cmake --install` would for
# a user: the desktop entry must be valid, name the installed launcher and
# the icon installed in the hicolor theme, and the launcher must start the
# installed program in the user's data folder.
# Usage: tests/install_test.sh BUILD-DIR
set -euo pipefail
build="$1"
tmp=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log"

entry="$prefix/share/applications/vendrolix.desktop"
desktop-file-validate "$entry"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Categories)" = "Office;Calendar;" ] || { echo "Categories: $(value Categories)"; exit 1; }
for key in Name Comment Icon Exec; do
  [ -n "$(value "$key")" ] || { echo "no $key in the desktop entry"; exit 1; }
done
launcher=$(value Exec)
[ "$launcher" = "$prefix/bin/vendrolix-desktop" ] || { echo "Exec names $launcher"; exit 1; }
[ -x "$prefix/bin/vendrolix" ] || { echo "the program is not installed"; exit 1; }
icon="$prefix/share/icons/hicolor/32x32/apps/$(value Icon).png"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || { echo "no PNG icon at $icon"; exit 1; }

# Started as the desktop's menu starts it: in ~/Vendrolix, which it makes.
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/home" QT_QPA_PLATFORM=offscreen
export VENDROLIX_FIXED_FOLDER="$tmp/home/fixed"
mkdir -p "$HOME" "$VENDROLIX_FIXED_FOLDER"
"$launcher" > "$tmp/program.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ -f "$HOME/Vendrolix/Vendrolix.ini" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the installed program ended:"; cat "$tmp/program.log"; exit 1; }
  sleep 0.1
done
[ -f "$HOME/Vendrolix/Vendrolix.ini" ] || { echo "no settings file in ~/Vendrolix"; cat "$tmp/program.log"; exit 1; }
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "the installed program ended:"; cat "$tmp/program.log"; exit 1; }
kill -TERM "$pid"
wait "$pid" || true
echo "installed, entry valid, program started"
