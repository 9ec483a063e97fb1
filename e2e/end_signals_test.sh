# SIGTERM (a kill, a shutdown), SIGHUP (a logout, a closed terminal) and SIGINT (Ctrl+C) end
# either program the way its close box does: status 0 and the settings file written.
source "$(dirname "$0")/lib.sh"

# ends_on SIGNAL NAME PROGRAM TITLE SETTINGS SIZE
ends_on() {
  local signal=$1 name=$2 program=$3 title=$4 settings=$5 size=$6
  local folder="$work/$name-$signal"
  start "$folder" "$program"
  local program_pid=$pid
  wait_window "$title" "$program_pid" >/dev/null || fail "$name: no window"
  # The start-up wrote the settings already; only the end may write them again.
  wait_until test -f "$folder/$settings" || fail "$name: no $settings written at the start"
  rm -f "$folder/$settings"
  kill -"$signal" "$program_pid"
  wait_exit "$program_pid"
  [[ $status == 0 ]] || fail "$name on $signal: exit status $status"
  [[ $(stat -c %s "$folder/$settings" 2>/dev/null) == "$size" ]] ||
    fail "$name on $signal: no $settings of $size bytes"
  echo "ok: $name ends on $signal"
}

for signal in TERM HUP INT; do
  ends_on "$signal" creator "$creator" "$creator_title" setting.dat 280
  ends_on "$signal" viewer "$viewer" "$viewer_title" configs.dat 274
done
