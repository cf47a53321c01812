#!/bin/sh
# Starts the organiser from the desktop's menu in the user's data folder
# (~/Vendrolix, or the folder VENDROLIX_DATA names): the program keeps its
# data in the folder current when it starts.
set -e
data="${VENDROLIX_DATA:-$HOME/Vendrolix}"
mkdir -p "$data"
cd "$data"
exec "$(dirname "$0")/vendrolix" "$@"
