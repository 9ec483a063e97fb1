# With no display the programs do not run unseen: each ends soon with status 1 and the "0000"
# text on standard error, and leaves its instance lock free, so a start on the display works.
source "$(dirname "$0")/lib.sh"

check_program() {
  local program=$1 title=$2 name=$3
  local errors="$work/$name-stderr.txt"
  mkdir -p "$work/$name"
  (cd "$work/$name" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER setsid "$program" 2>"$errors") &
  local unseen=$!
  started+=("$unseen")
  wait_exit "$unseen"
  [[ $status == 1 ]] || fail "$name without a display: exit status $status"
  grep -qF "システムエラー:0000 エラーが発生した為、強制終了します" "$errors" ||
    fail "$name without a display: no \"0000\" on standard error: $(cat "$errors")"

  start "$work/$name" "$program"
  local id
  id=$(wait_window "$title" "$pid") || fail "$name: no window on the display after the run without one"
  [[ -z $(window_id "$error_title") ]] || fail "$name: the start on the display shows an ERROR box"
  end_with_escape "$pid" "$id"
  [[ $status == 0 ]] || fail "$name on the display: exit status $status"
  echo "ok: $name"
}

check_program "$creator" "$creator_title" creator
check_program "$viewer" "$viewer_title" viewer
