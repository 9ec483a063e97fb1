# When the X server goes away under a running program, the program ends within 2 s with status 1
# and its settings file written, and nothing of it stays behind: a new start on a new display is
# not refused. Each try runs on an X server of its own, killed at a different moment.
source "$(dirname "$0")/lib.sh"

readonly end_limit_ms=2000
server_pid=""
stop_server() {
  [[ -n $server_pid ]] && kill -KILL "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  server_pid=""
}
trap 'stop_server; cleanup' EXIT

# Starts an Xvfb of its own and makes it $DISPLAY (-noreset: see scripts/test.sh).
start_server() {
  local number_file="$work/display-number"
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
  server_pid=$!
  wait_until test -s "$number_file" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$number_file")"
}

# try NAME PROGRAM TITLE SETTINGS SIZE FIRST_COLOUR MOMENT: kills the server at the moment
# ("after:SECONDS" once the window shows, or "dialog:X:Y" under the Open dialog that the button at
# (X, Y) opens once the first screen takes clicks) and checks how the program ends.
try() {
  local name=$1 program=$2 title=$3 settings=$4 size=$5 first_colour=$6 moment=$7
  local label=${moment/#dialog:*/dialog}
  local folder="$work/$name-${label//[:.]/-}"
  start_server
  start "$folder" "$program"
  local program_pid=$pid
  local id
  id=$(wait_window "$title" "$program_pid") || fail "$name: no window"
  # The start-up wrote the settings already; only the end may write them again.
  wait_until test -f "$folder/$settings" || fail "$name: no $settings written at the start"
  rm -f "$folder/$settings"
  case $moment in
    # The program is left alone for that long: the server goes away at another point of its run.
    after:*) sleep "${moment#after:}" ;;
    dialog:*)
      wait_first_screen "$id" "$name-first-screen" "$first_colour"
      click_for_dialog "$id" $(tr : ' ' <<<"${moment#dialog:}") "ファイルを開く"
      ;;
  esac
  local killed
  killed=$(now_ms)
  stop_server
  while kill -0 "$program_pid" 2>/dev/null && (($(now_ms) - killed < end_limit_ms)); do
    sleep 0.02
  done
  local took=$(($(now_ms) - killed))
  kill -0 "$program_pid" 2>/dev/null && fail "$name ($label): still running $took ms after the server ended"
  wait "$program_pid"
  local status=$?
  [[ $status == 1 ]] || fail "$name ($label): exit status $status"
  [[ $(stat -c %s "$folder/$settings" 2>/dev/null) == "$size" ]] ||
    fail "$name ($label): no $settings of $size bytes"
  echo "ok: $name ($label) ended in $took ms"
}

# Under the "0000" box of a refused second creator: both creators end, the second with the
# settings that its fatal path saves.
try_error_box() {
  start_server
  start "$work/box-first" "$creator"
  local first=$pid
  wait_window "$creator_title" "$first" >/dev/null || fail "box: no creator window"
  start "$work/box-second" "$creator"
  local second=$pid
  wait_window "$error_title" >/dev/null || fail "box: the second creator shows no ERROR box"
  rm -f "$work/box-second/setting.dat"
  local killed
  killed=$(now_ms)
  stop_server
  local program
  for program in "$first" "$second"; do
    while kill -0 "$program" 2>/dev/null && (($(now_ms) - killed < end_limit_ms)); do
      sleep 0.02
    done
    kill -0 "$program" 2>/dev/null && fail "box: a creator still runs $(($(now_ms) - killed)) ms after the server ended"
    wait "$program"
    local status=$?
    [[ $status == 1 ]] || fail "box: exit status $status"
  done
  [[ $(stat -c %s "$work/box-second/setting.dat" 2>/dev/null) == 280 ]] ||
    fail "box: the second creator saved no settings"
  echo "ok: creator under the ERROR box ended in $(($(now_ms) - killed)) ms"
}

# A new start on a new display is not refused by a lock of the ended run.
starts_again() {
  local name=$1 program=$2 title=$3
  start_server
  start "$work/$name-again" "$program"
  local program_pid=$pid
  wait_window "$title" "$program_pid" >/dev/null || fail "$name: no window at a new start"
  [[ -z $(window_id "$error_title") ]] || fail "$name: a new start shows an ERROR box"
  kill -TERM "$program_pid"
  wait_exit "$program_pid"
  [[ $status == 0 ]] || fail "$name: a new start ended with status $status"
  stop_server
  echo "ok: $name starts again"
}

for moment in after:0 after:0.5 after:2; do
  try creator "$creator" "$creator_title" setting.dat 280 "$creator_first_colour" "$moment"
  try viewer "$viewer" "$viewer_title" configs.dat 274 "$viewer_first_colour" "$moment"
done
try creator "$creator" "$creator_title" setting.dat 280 "$creator_first_colour" "dialog:$(point command 2 | tr ' ' :)"  # 開く
try viewer "$viewer" "$viewer_title" configs.dat 274 "$viewer_first_colour" "dialog:$(point viewer-open | tr ' ' :)"  # ﾊﾟｯｹｰｼﾞを開く
try_error_box
starts_again creator "$creator" "$creator_title"
starts_again viewer "$viewer" "$viewer_title"
