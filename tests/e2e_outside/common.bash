# Shared by the scripts of this folder (sourced, not a test of its own): the binary
# from $1, a work directory removed at the end, failures counted, and script lines as a
# script file holds them.
set -u
marquee=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
case_name=""
run=""

# fail WHAT: counts a failure of the current case and shows its standard error.
fail() {
  echo "FAIL: $case_name: $*"
  [ -f "$run/stderr" ] && { echo "--- stderr:"; cat "$run/stderr"; }
  failures=$((failures + 1))
}

# new_case NAME: a fresh $run with files/ (drive D: of the run) and dumps/; the
# script comes from standard input.
new_case() {
  case_name=$1
  run="$work/$case_name"
  mkdir -p "$run/files" "$run/dumps"
  cat > "$run/script"
}

# line TEXT: one script file line, 22 characters and CR LF.
line() { printf '%-22s\r\n' "$1"; }

# finish NAME: the exit status of the whole script.
finish() {
  if [ "$failures" -ne 0 ]; then exit 1; fi
  echo "$1: ok"
}
