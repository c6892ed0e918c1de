#!/usr/bin/env bash
# The window's accessibility check (test_accessibility.py) on a display of its
# own and a private session bus, whose accessibility bus starts on demand: it
# touches no desktop of the user who runs it.
#   accessibility_check.sh WINDOW_EXE SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The session bus's own folder for its runtime files, for root and any user alike.
export XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tht-a11y-run.XXXXXX")
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" \
  dbus-run-session -- /usr/bin/python3 "$here/test_accessibility.py" "$@"
