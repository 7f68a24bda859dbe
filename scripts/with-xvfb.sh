#!/usr/bin/env bash
# Runs a command under a private X server (Xvfb) with a desktop window manager
# (JWM), so windows get exposed, activated, focused and maximised as on a
# desktop, asynchronously:
#
#   scripts/with-xvfb.sh [--] command [args...]
#
# Each run takes a free display of its own (Xvfb -displayfd), so several runs
# can go in parallel. Only clients holding the run's cookie may connect. The
# server and the window manager go when the run ends, however it ends; the
# exit status is the command's. Start-up waits are bounded: a server or window
# manager that does not come up fails the run with status 125.
set -uo pipefail

readonly startup_timeout_s=${WITH_XVFB_STARTUP_TIMEOUT:-20}
readonly screen=${WITH_XVFB_SCREEN:-1280x1024x24}

[ "${1:-}" = "--" ] && shift
if [ $# -eq 0 ]; then
  echo "usage: $0 [--] command [args...]" >&2
  exit 2
fi

fail() {
  echo "with-xvfb: $*" >&2
  exit 125
}

for tool in Xvfb xauth xprop jwm; do
  command -v "$tool" >/dev/null || fail "$tool not found (run scripts/install-deps.sh)"
done

workdir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || fail "cannot create a work directory"
xvfb_pid=
wm_pid=
command_pid=

# Asks a process to end, and kills it if it has not after a second.
stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

cleanup() {
  stop "$command_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Waits until `condition` holds, up to the start-up time-out; fails early if
# the process it depends on died, with what that process wrote.
wait_for() {
  local what=$1 pid=$2 log=$3 condition=$4
  local deadline=$((SECONDS + startup_timeout_s))
  until eval "$condition"; do
    kill -0 "$pid" 2>/dev/null || fail "$what exited during start-up: $(cat "$log")"
    [ "$SECONDS" -lt "$deadline" ] || fail "$what not ready after ${startup_timeout_s}s: $(cat "$log")"
    sleep 0.05
  done
}

# The server reads the cookie from its own file; clients find it under the
# display number the server chose.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
[ ${#cookie} -eq 32 ] || fail "cannot make a cookie"
export XAUTHORITY=$workdir/Xauthority
touch "$workdir/server-auth" "$XAUTHORITY" "$workdir/display" || fail "cannot write to $workdir"
xauth -q -f "$workdir/server-auth" add :0 . "$cookie" || fail "cannot write the server's cookie"

Xvfb -displayfd 3 -auth "$workdir/server-auth" -nolisten tcp -noreset \
  -screen 0 "$screen" 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
# Xvfb writes the display number and a newline once it takes connections.
wait_for Xvfb "$xvfb_pid" "$workdir/xvfb.log" '[ "$(wc -l <"$workdir/display")" -ge 1 ]'
export DISPLAY=:$(cat "$workdir/display")
xauth -q add "$DISPLAY" . "$cookie" || fail "cannot write the client's cookie"

# A configuration of its own: no tray, menus or start-up programs, whatever
# the user's or the system's are. A click focuses; new windows get the focus.
cat >"$workdir/jwmrc" <<'EOF'
<?xml version="1.0"?>
<JWM>
  <FocusModel>click</FocusModel>
</JWM>
EOF
jwm -f "$workdir/jwmrc" >"$workdir/wm.log" 2>&1 &
wm_pid=$!
wait_for JWM "$wm_pid" "$workdir/wm.log" \
  'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# Qt wants a private runtime directory; the work directory is one (0700).
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$workdir}

# In the background, so a signal to this script ends the run at once.
"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
exit "$status"
