# A settings file that cannot be written at exit shows the "ERROR" box after the window has
# gone, and the exit status becomes 1. After an end signal no box may hold the end up: the text
# goes to standard error instead.
source "$(dirname "$0")/lib.sh"

# check_program PROGRAM TITLE SETTINGS NAME escape|TERM
check_program() {
  local program=$1 title=$2 settings=$3 name=$4 ending=$5
  local folder="$work/$name-$ending" errors="$work/$name-$ending.errors"
  start "$folder" "$program" "$errors"
  local id
  id=$(wait_window "$title" "$pid") || fail "$name: no window"
  # The window shows before the start-up writes the settings: wait for that first save.
  wait_until test -f "$folder/$settings" || fail "$name: no $settings written at the start"
  # A folder in the file's place cannot be opened for writing, not even by root.
  rm -f "$folder/$settings"
  mkdir "$folder/$settings"
  if [[ $ending == escape ]]; then
    hold_key "$id" Escape
    local error_id
    error_id=$(wait_window "$error_title") || fail "$name: no ERROR box at exit"
    is_gtk_window "$error_id" || fail "$name: the ERROR box is not GTK's"
    [[ -z $(window_id "$title") ]] || fail "$name: the window is still open beside the box"
    screenshot "$error_id" "$name-settings-error"
    close_error_box "$error_id"
  else
    kill -"$ending" "$pid"
  fi
  wait_exit "$pid"
  [[ $status == 1 ]] || fail "$name, $ending: exit status $status"
  if [[ $ending != escape ]]; then
    grep -qF "ERROR: システムエラー:0005 エラーが発生した為、強制終了します" "$errors" ||
      fail "$name, $ending: the settings error is not on standard error"
  fi
  echo "ok: $name, $ending"
}

for ending in escape TERM; do
  check_program "$creator" "$creator_title" setting.dat creator "$ending"
  check_program "$viewer" "$viewer_title" configs.dat viewer "$ending"
done
