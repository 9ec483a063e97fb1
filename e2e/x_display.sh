# Shared by every end-to-end script: the display check, failure, and finding windows by title.
set -uo pipefail

if [[ -z ${DISPLAY:-} ]]; then
  echo "[  SKIPPED ] no DISPLAY: the end-to-end runs need an X display"
  exit 77
fi

# The programs leave their scene to the process exit, and the desktop libraries keep their caches
# until then: leak reports would say nothing about this code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

fail() {
  echo "FAIL: $*"
  exit 1
}

# The ids of the windows with exactly this title. xdotool search misses Japanese titles.
window_ids() {
  xwininfo -root -tree | grep -F "\"$1\"" | awk '{print $1}'
}

# The ids of the shown windows with this title, newest last.
mapped_windows() {
  local id
  for id in $(window_ids "$1"); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
  done
}

# How long a step waits for the state it checks: enough for a loaded machine running the
# sanitizer build.
readonly patience_tenths=300

now_tenths() {
  local micro=${EPOCHREALTIME/./}
  echo $((micro / 100000))
}

now_ms() {
  local micro=${EPOCHREALTIME/./}
  echo $((micro / 1000))
}

# poll TENTHS COMMAND...: true as soon as COMMAND succeeds, tried every tenth of a second until
# TENTHS tenths of a second have passed by the clock, however long each try takes.
poll() {
  local deadline=$(($(now_tenths) + $1))
  shift
  until "$@"; do
    (($(now_tenths) < deadline)) || return 1
    sleep 0.1
  done
}

# wait_until COMMAND...: poll with the whole patience.
wait_until() {
  poll "$patience_tenths" "$@"
}

# press_until KEY COMMAND...: KEY up to three times, each followed by ten seconds of polling
# COMMAND. A file chooser's completion list may take the first Return or Escape for itself.
press_until() {
  local key=$1
  shift
  for _ in 1 2 3; do
    xdotool key "$key"
    poll 100 "$@" && return 0
  done
  return 1
}

shown() { [[ -n $(mapped_windows "$1") ]]; }
hidden() { [[ -z $(mapped_windows "$1") ]]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# gone WINDOW: the window is no longer shown.
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) && ((focus == $1))
}
unfocused() { ! focused "$1"; }

# focus WINDOW: gives the window the keyboard focus; true once it has it. A program that
# presents its window late may take the focus back meanwhile, so it is asked again.
focus() {
  for _ in 1 2 3; do
    xdotool windowfocus "$1"
    poll 100 focused "$1" && return 0
  done
  return 1
}

# Types a full path into a GTK file chooser. The chooser is left alone for a moment after the
# "/" that opens its location field, and after the path, while it lists each folder it passes:
# neither shows a state to wait for, and an answer it took wrongly is cancelled and tried again.
type_path() {
  xdotool type "/"
  sleep 1
  xdotool type --delay 50 "${1#/}"
  sleep 2
}

# True when the window is GTK's: GTK names the class after the program with a capital letter,
# SDL's windows and boxes do not.
is_gtk_window() {
  local class
  class=$(xprop -id "$1" WM_CLASS 2>/dev/null) || return 1
  [[ $class =~ \"([^\"]+)\",\ \"([^\"]+)\" ]] || return 1
  [[ ${BASH_REMATCH[1]} != "${BASH_REMATCH[2]}" && ${BASH_REMATCH[2]} == "${BASH_REMATCH[1]^}" ]]
}
