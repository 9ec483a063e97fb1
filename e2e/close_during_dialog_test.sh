# The close box pressed while a file dialog or an "ERROR" box is open is answered once the box
# has closed: the viewer ends, the creator ends unless its work is unsaved, when it asks first.
# An end signal while a file dialog is open closes the dialog and ends either program with its
# settings written, also when a logout's SIGHUP follows.
source "$(dirname "$0")/lib.sh"
readonly open_title="ファイルを開く"

convert -size 100x200 "xc:rgb(30,30,200)" "$work/figure.png"
echo "no picture" >"$work/broken.png"

# launch NAME PROGRAM TITLE FIRST_COLOUR SETTINGS: starts the program in $work/NAME and waits
# for its first screen; sets $pid and $id. The settings file the start-up wrote is removed: only
# the end may write it again.
launch() {
  start "$work/$1" "$2"
  id=$(wait_window "$3" "$pid") || fail "$1: no window"
  wait_first_screen "$id" "$1_first" "$4"
  wait_until test -f "$work/$1/$5" || fail "$1: no $5 written at the start"
  rm -f "$work/$1/$5"
}

# ended_well NAME SETTINGS SIZE WHAT: the program (the last $pid) ended with status 0 and wrote
# its settings file.
ended_well() {
  wait_exit "$pid"
  [[ $status == 0 ]] || fail "$1, $4: exit status $status"
  [[ $(stat -c %s "$work/$1/$2" 2>/dev/null) == "$3" ]] || fail "$1, $4: no $2 of $3 bytes"
}

# open_figure_dialog WINDOW: ﾌｨｷﾞｭｱ読込 on the creator's ﾍﾞｰｽ page, until its dialog shows.
open_figure_dialog() {
  click_for_dialog "$1" $(point command 100) "$open_title"
}

# cancel_chooser: the open file dialog cancelled.
cancel_chooser() {
  local dialog
  dialog=$(wait_window "$open_title") || fail "no file dialog to cancel"
  if ! dismiss_dialog "$dialog" "$open_title"; then
    import -window root "$shots/dialog_left_open.png"
    fail "the file dialog does not close; windows: $(windows_seen "$open_title")"
  fi
}

# launch_creator NAME: the creator started in $work/NAME, on its ﾍﾞｰｽ page.
launch_creator() {
  launch "$1" "$creator" "$creator_title" "$creator_first_colour" setting.dat
  open_page "$id" base
}

# close_under_box NAME SETTINGS SIZE WHAT COMMAND...: the close box of $id pressed while WHAT is
# open, which COMMAND... then closes: the program ends, its settings written.
close_under_box() {
  local name=$1 settings=$2 size=$3 what=$4
  shift 4
  request_close "$id"
  "$@"
  ended_well "$name" "$settings" "$size" "closed during $what"
  echo "ok: $name closed during $what ends when it closes"
}

# The viewer holds nothing to lose: it ends once the dialog has closed.
launch viewer "$viewer" "$viewer_title" "$viewer_first_colour" configs.dat
click_for_dialog "$id" $(point viewer-open) "$open_title"
close_under_box viewer configs.dat 274 "its file dialog" cancel_chooser

# The creator without unsaved work ends too, asking nothing.
launch_creator creator_saved
open_figure_dialog "$id"
close_under_box creator_saved setting.dat 280 "its file dialog" cancel_chooser

# The same under an "ERROR" box: a picture that cannot be read loads nothing.
launch_creator creator_box
choose_path "$id" $(point command 100) "$open_title" "$work/broken.png"
box=$(wait_window "$error_title" "$pid") || fail "creator: no ERROR box for a broken picture"
close_under_box creator_box setting.dat 280 "an ERROR box" close_error_box "$box"

# With unsaved work the creator asks once the dialog has closed, and goes on at ｷｬﾝｾﾙ.
launch_creator creator_unsaved
choose_path "$id" $(point command 100) "$open_title" "$work/figure.png"
marked=$(wait_window "$creator_title *" "$pid") || fail "the title is not marked"
open_figure_dialog "$marked"
request_close "$marked"
cancel_chooser
wait_until question_shown "$marked" || fail "closed during a dialog over unsaved work: no question"
screenshot "$marked" creator_question_after_dialog
answer_question "$pid" "$marked" cancel || fail "ｷｬﾝｾﾙ does not close the question"
ended "$pid" && fail "the creator ended at ｷｬﾝｾﾙ"
echo "ok: the creator closed during a dialog over unsaved work asks, and ｷｬﾝｾﾙ keeps it"
open_figure_dialog "$marked"
request_close "$marked"
cancel_chooser
wait_until question_shown "$marked" || fail "closed again: no question"
answer_question "$pid" "$marked" ok || fail "OK does not end the creator"
ended_well creator_unsaved setting.dat 280 "OK after the question"
echo "ok: OK to that question ends the creator"

# ends_in_dialog_on NAME SETTINGS SIZE SIGNAL...: the signals, one right after the other, to
# the program (the last $pid) while its file dialog is open end it, its settings written, with
# nothing left to answer by hand.
ends_in_dialog_on() {
  local name=$1 settings=$2 size=$3 sent signal
  shift 3
  sent=$(now_ms)
  for signal in "$@"; do
    kill -"$signal" "$pid"
  done
  ended_well "$name" "$settings" "$size" "$* during the file dialog"
  echo "ok: $name ends on $* during its file dialog, $(($(now_ms) - sent)) ms after the first"
}

launch viewer_term "$viewer" "$viewer_title" "$viewer_first_colour" configs.dat
click_for_dialog "$id" $(point viewer-open) "$open_title"
ends_in_dialog_on viewer_term configs.dat 274 TERM

# A logout sends SIGHUP right after SIGTERM.
launch_creator creator_logout
open_figure_dialog "$id"
ends_in_dialog_on creator_logout setting.dat 280 TERM HUP
