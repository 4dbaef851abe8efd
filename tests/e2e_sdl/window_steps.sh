# Steps the window tests share; sourced by them (not run on its own). The sourcing script
# sets $work, $app_pid and, for expect_screen, $shot_compare; it may define a fail() of its
# own after sourcing this file.

# Ends the program (and a display the test started itself, $xvfb_pid) and removes the work
# folder unless a failure asked to keep it. For `trap cleanup EXIT`.
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2> /dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2> /dev/null
  wait 2> /dev/null
  [ "${keep:-0}" -eq 0 ] && rm -rf "$work"
}

# Says what failed, shows the program's output, keeps the work folder for a look, and ends.
fail() {
  echo "FAILED: $*"
  [ -f "$work/window/log" ] && { echo "--- the window program's output:"; cat "$work/window/log"; }
  keep=1
  echo "screenshots and dumps kept in $work"
  exit 1
}

# Waits for the window of process $app_pid and sets $window to it; TENTHS is how many
# tenths of a second it may take (default 100).
wait_for_window() {
  local tenths=${1:-100}
  window=
  for _ in $(seq "$tenths"); do
    window=$(xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2> /dev/null || fail "marquee ended before its window appeared"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared"
  xdotool windowfocus --sync "$window" 2> /dev/null || true
}

# Finds the program's window again when the one in $window is gone: SDL makes its window
# anew when the renderer it chooses needs another kind, so an id found early can vanish.
refresh_window() {
  xdotool getwindowname "$window" > /dev/null 2>&1 && return 0
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | head -1)
  [ -n "$window" ]
}

# Waits until the window shows the dump NAME (the program draws at its own pace). A
# screenshot that does not come within seconds is tried again: ImageMagick's import now
# and then waits for a window event that never comes on a loaded display.
expect_screen() {
  local name=$1 seconds=${2:-15} deadline
  deadline=$(($(date +%s) + seconds))
  while :; do
    refresh_window
    if timeout 5 import -window "$window" -depth 8 "$work/shot.ppm" 2> "$work/import.log" &&
       "$shot_compare" "$work/shot.ppm" "$work/dumps/$name" 2> "$work/compare.log"; then
      echo "window shows $name"
      return 0
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
      cp "$work/shot.ppm" "$work/failed-$name.ppm" 2> /dev/null
      cat "$work/import.log" "$work/compare.log"
      fail "the window did not show $name within $seconds s"
    fi
    kill -0 "$app_pid" 2> /dev/null || fail "marquee ended while the test waited for $name"
    sleep 0.3
  done
}
