# Steps the window tests share; sourced by them (not run on its own). The sourcing script
# sets $work and $app_pid, and for expect_screen $shot_compare and $x11_capture; it may
# define a fail() of its own after sourcing this file.
#
compare_options=()

# Every step waits for what it checks: a window, a screen, a focus. None waits a guessed
# time, so a slow or loaded machine makes a test take longer, never fail. Tests type no
# more keys at a time than the keyboard's buffer holds (15) before a screen shows the
# program has taken them, and wait for the screen an Enter opens before typing on (it
# throws away what was typed ahead), as the program has always asked of a typist.

# Ends the program and removes the work folder unless a failure asked to keep it. For
# `trap cleanup EXIT`.
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2> /dev/null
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

# The program's shown window in $window: SDL makes its window anew when the renderer it
# chooses needs another kind, so an id found early can be gone. False when there is none.
find_window() {
  [ -n "${window:-}" ] && xdotool getwindowname "$window" > /dev/null 2>&1 && return 0
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | head -1)
  [ -n "$window" ]
}

# Waits for the window of process $app_pid, sets $window to it and gives it the keyboard
# focus; SECONDS is how long it may take (default 30).
wait_for_window() {
  local seconds=${1:-30} deadline
  deadline=$(($(date +%s) + seconds))
  window=
  until find_window; do
    kill -0 "$app_pid" 2> /dev/null || fail "marquee ended before its window appeared"
    [ "$(date +%s)" -ge "$deadline" ] && fail "no window appeared within $seconds s"
    sleep 0.1
  done
  focus_window
}

# Gives $window the keyboard focus and waits until it has it; a window that cannot take
# it fails the test (every key would go elsewhere). A window that SDL closed meanwhile,
# making its window anew, is found again and focused instead: that is no failure.
focus_window() {
  local why deadline
  deadline=$(($(date +%s) + 30))
  until why=$(xdotool windowfocus --sync "$window" 2>&1); do
    xdotool getwindowname "$window" > /dev/null 2>&1 && fail "the window cannot take the focus: $why"
    [ "$(date +%s)" -ge "$deadline" ] && fail "the window kept closing: $why"
    window=
    until find_window; do
      kill -0 "$app_pid" 2> /dev/null || fail "marquee ended before its window could take the focus"
      [ "$(date +%s)" -ge "$deadline" ] && fail "no window to focus: $why"
      sleep 0.1
    done
  done
  [ "$(xdotool getwindowfocus 2> /dev/null)" = "$window" ] || fail "the focus is on another window"
}

# Waits until the window shows the dump NAME (the program draws at its own pace), for at
# most SECONDS (default 30). $compare_options (an array, when set) go to shot_compare.
expect_screen() {
  local name=$1 seconds=${2:-30} deadline
  deadline=$(($(date +%s) + seconds))
  while :; do
    if find_window && "$x11_capture" "$window" "$work/shot.ppm" 2> "$work/capture.log" &&
       "$shot_compare" "$work/shot.ppm" "$work/dumps/$name" "${compare_options[@]}" 2> "$work/compare.log"; then
      echo "window shows $name"
      return 0
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
      cp "$work/shot.ppm" "$work/failed-$name.ppm" 2> /dev/null
      cat "$work/capture.log" "$work/compare.log"
      fail "the window did not show $name within $seconds s"
    fi
    kill -0 "$app_pid" 2> /dev/null || fail "marquee ended while the test waited for $name"
    sleep 0.1
  done
}
