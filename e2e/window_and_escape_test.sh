# Each program opens its window with its title and size, draws its first screen (the command
# column, the start screen), and ends with status 0 when Escape is released, leaving its
# settings file of the exact size in its current folder.
source "$(dirname "$0")/lib.sh"

check_program() {
  local program=$1 title=$2 size=$3 settings=$4 settings_bytes=$5 name=$6 first_colour=$7
  start "$work/$name" "$program"
  local id
  id=$(wait_window "$title" "$pid") || fail "$name: no window titled $title"
  [[ $(window_size "$id") == "$size" ]] || fail "$name: window is $(window_size "$id"), not $size"
  wait_pixel "$id" "$name" 100 100 "$first_colour" "$name: the first screen"
  [[ $(identify -format "%wx%h" "$shots/$name.png") == "$size" ]] || fail "$name: screenshot size"

  end_with_escape "$pid" "$id"
  [[ $status == 0 ]] || fail "$name: exit status $status after Escape"
  [[ -f $work/$name/$settings ]] || fail "$name: no $settings"
  local bytes
  bytes=$(stat -c %s "$work/$name/$settings")
  [[ $bytes == "$settings_bytes" ]] || fail "$name: $settings has $bytes bytes"
  echo "ok: $name"
}

check_program "$creator" "$creator_title" 1024x768 setting.dat 280 creator "$creator_first_colour"
check_program "$viewer" "$viewer_title" 800x600 configs.dat 274 viewer "$viewer_first_colour"
