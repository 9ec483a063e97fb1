# A settings file that cannot be written at exit shows the "ERROR" box after the window has
# gone, and the exit status becomes 1.
source "$(dirname "$0")/lib.sh"

check_program() {
  local program=$1 title=$2 settings=$3 name=$4
  start "$work/$name" "$program"
  local id
  id=$(wait_window "$title" "$pid") || fail "$name: no window"
  # The window shows before the start-up writes the settings: wait for that first save.
  wait_until test -f "$work/$name/$settings" || fail "$name: no $settings written at the start"
  # A folder in the file's place cannot be opened for writing, not even by root.
  rm -f "$work/$name/$settings"
  mkdir "$work/$name/$settings"
  hold_key "$id" Escape
  local error_id
  error_id=$(wait_window "$error_title") || fail "$name: no ERROR box at exit"
  is_gtk_window "$error_id" || fail "$name: the ERROR box is not GTK's"
  [[ -z $(window_id "$title") ]] || fail "$name: the window is still open beside the box"
  screenshot "$error_id" "$name-settings-error"
  close_error_box "$error_id"
  wait_exit "$pid"
  [[ $status == 1 ]] || fail "$name: exit status $status"
  echo "ok: $name"
}

check_program "$creator" "$creator_title" setting.dat creator
check_program "$viewer" "$viewer_title" configs.dat viewer
