#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the demo's save-and-load replay with a save folder of its own, removed
# afterwards whatever the outcome.
# Usage: demo_save.sh ADVRUN SCRIPT WORLD
set -u
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
"$1" --replay "$2" --saves "$saves" "$3"
