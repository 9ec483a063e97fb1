# Shared by the end-to-end runs of the programs. Arguments of every script: creator, viewer,
# screenshot folder.
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"

creator=$1
viewer=$2
shots=$3
readonly creator_title="ソルヴァン作成ツール"
readonly viewer_title="ソルヴァンビューア"
readonly error_title="ERROR"

work=$(mktemp -d)
# The programs' instance locks go into the run's own folder, which is removed at the end.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
started=()
# A program left running may sit in a modal box, and SDL's fallback box runs in a child process: only
# SIGKILL to the program's whole process group surely ends it.
cleanup() {
  for pid in "${started[@]}"; do
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# start FOLDER PROGRAM [ERRORS]: runs the program with FOLDER as its current folder, in a process
# group of its own, its standard error into the file ERRORS if one is named; sets $pid.
start() {
  mkdir -p "$1"
  (cd "$1" && exec setsid "$2" 2>"${3:-/dev/stderr}") &
  pid=$!
  started+=("$pid")
}

window_id() {
  window_ids "$1" | head -n1
}

# shown_window TITLE [PID]: prints a shown window with the title (of that process, with PID).
shown_window() {
  local id
  for id in $(mapped_windows "$1"); do
    if [[ $# -lt 2 || $(xdotool getwindowpid "$id" 2>/dev/null) == "$2" ]]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# wait_window TITLE [PID]: waits until a window with the title is shown, so it can take the
# keyboard focus; with PID, only a window of that process counts.
wait_window() {
  wait_until shown_window "$@"
}

window_size() {
  xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# wait_exit PID: waits for the process to end and sets $status to its exit status ("still
# running" when it outlasts the patience). Not for $(...): only this shell can wait for its children.
wait_exit() {
  if wait_until ended "$1"; then
    wait "$1"
    status=$?
  else
    status="still running"
  fi
}

# point WHAT...: "X Y" of a widget from the programs' own layouts (e2e/click_point.cpp); it
# runs in $(...), where a failure cannot end the script, so the tool is checked here once.
[[ -x ${SORVANE_CLICK_POINT:-} ]] || fail "SORVANE_CLICK_POINT names no click_point tool"
point() {
  "$SORVANE_CLICK_POINT" "$@"
}

# request_close WINDOW: the window's close box pressed, told to the program as a window manager
# tells it (e2e/close_request.cpp).
[[ -x ${SORVANE_CLOSE_REQUEST:-} ]] || fail "SORVANE_CLOSE_REQUEST names no close_request tool"
request_close() {
  "$SORVANE_CLOSE_REQUEST" "$1" || fail "no close request reached window $1"
}

# click WINDOW X Y: the pointer rests, then the button is held across frames, as a hand would,
# so the program sees each; a step that expects the click's effect waits for it.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
}

# click_for_dialog WINDOW X Y TITLE: clicks until a dialog with the title shows; a program
# under the sanitizers may miss a click while it starts. A program still busy with the last
# answer takes the click late, and a second click would queue a second dialog behind the first:
# it comes only when the first click has had fifteen seconds.
click_for_dialog() {
  for _ in 1 2 3; do
    click "$1" "$2" "$3"
    poll 150 shown "$4" && return 0
  done
  fail "no dialog titled $4"
}

# cancel_dialog TITLE: Escape to whichever window with the title shows (a question over the
# chooser bears its title too), until none shows.
cancel_dialog() {
  local dialog
  for _ in 1 2 3 4 5; do
    dialog=$(shown_window "$1") || return 0
    focus "$dialog" && xdotool key Escape
    poll 60 hidden "$1" && return 0
  done
  return 1
}

# Where GTK's chooser, as the set-up installs it, has its "キャンセル" button: this far left of
# and above the dialog's bottom-right corner.
readonly chooser_cancel_from_right=171
readonly chooser_cancel_from_bottom=23

# cancel_by_button DIALOG: clicks the chooser's "キャンセル". Under a heavy load the chooser's
# completion popup may keep every key for itself, even once it is gone; a click still reaches
# the button.
cancel_by_button() {
  local size
  size=$(window_size "$1")
  click "$1" $((${size%x*} - chooser_cancel_from_right)) $((${size#*x} - chooser_cancel_from_bottom))
}

# focus_away_and_back DIALOG: the focus to the root window and back. Under a heavy load GTK may
# leave the chooser's completion list holding its grab after the list is gone, so that every key
# and click goes to it; the dialog's losing the focus takes the list down with its grab. GTK reads
# the focus leaving before the focus coming back, so the step waits only for the X server's focus.
focus_away_and_back() {
  xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
  wait_until unfocused "$1"
  focus "$1"
}

# answer_dialog TITLE PATH: answers the file dialog that is shown with a typed full path, and
# waits until it has closed. On a loaded machine the chooser may open its location field late and
# take the typing for something else: the dialog is then cancelled, and the answer is false.
answer_dialog() {
  local dialog
  dialog=$(wait_window "$1") || return 1
  # Keys that reach the program's window instead would be seen once the dialog has closed.
  if focus "$dialog"; then
    type_path "$2"
    press_until Return hidden "$1" && return 0
  fi
  dismiss_dialog "$dialog" "$1"
  return 1
}

# dismiss_dialog DIALOG TITLE: cancels the file dialog by Escape, after taking its focus away and
# back, or at last by its button; true once no dialog with the title shows.
dismiss_dialog() {
  cancel_dialog "$2" && return 0
  focus_away_and_back "$1"
  cancel_dialog "$2" && return 0
  cancel_by_button "$1"
  wait_until hidden "$2"
}

# The windows with the title, where they are, and the focus: what a failed answer left on screen.
windows_seen() {
  local id
  for id in $(mapped_windows "$1"); do
    echo -n "$id $(xwininfo -id "$id" | awk '/-geometry/ {print $2}'); "
  done
  echo "focus $(xdotool getwindowfocus 2>/dev/null)"
}

# choose_path WINDOW X Y TITLE PATH: the button at (X, Y) opens the dialog titled TITLE, which is
# answered with PATH; a dialog that does not take it is cancelled and opened again.
choose_path() {
  for _ in 1 2 3; do
    click_for_dialog "$1" "$2" "$3" "$4"
    answer_dialog "$4" "$5" && return 0
    if ! hidden "$4"; then
      import -window root "$shots/dialog_left_open.png"
      fail "the dialog \"$4\" neither took $5 nor closed; windows: $(windows_seen "$4")"
    fi
  done
  fail "the dialog \"$4\" did not take $5"
}

# hold_key WINDOW KEY: a key counts once it is seen up after having been seen down, so it is held
# across frames.
hold_key() {
  focus "$1"
  xdotool keydown "$2"
  sleep 0.3
  xdotool keyup "$2"
}

# end_with_escape PID WINDOW: Escape until the program ends (a busy machine may miss a key
# while the window takes the focus); sets $status like wait_exit.
end_with_escape() {
  for _ in 1 2 3 4 5; do
    hold_key "$2" Escape
    if poll 60 ended "$1"; then
      wait_exit "$1"
      return 0
    fi
  done
  status="still running"
}

# close_error_box WINDOW: answers the modal "ERROR" box with its default button, until it has gone.
close_error_box() {
  focus "$1" && press_until Return gone "$1" || fail "the ERROR box $1 does not close"
}

screenshot() {
  import -window "$1" "$shots/$2.png" || fail "no screenshot of window $1"
}

# pixel_of FILE X Y: "r,g,b" of one pixel.
pixel_of() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# expect_pixel SHOT X Y R,G,B WHAT: a pixel of a screenshot taken already.
expect_pixel() {
  local seen
  seen=$(pixel_of "$shots/$1.png" "$2" "$3")
  [[ $seen == "$4" ]] || fail "$5: pixel ($2, $3) of $1 is $seen, expected $4"
}

# shows_pixel WINDOW SHOT X Y R,G,B: a new screenshot shows the colour there; sets $seen.
shows_pixel() {
  screenshot "$1" "$2"
  seen=$(pixel_of "$shots/$2.png" "$3" "$4")
  [[ $seen == "$5" ]]
}

# wait_pixel WINDOW SHOT X Y R,G,B WHAT: screenshots until the pixel shows the colour, the
# visible end of what the program was asked to do.
wait_pixel() {
  local seen=""
  wait_until shows_pixel "$1" "$2" "$3" "$4" "$5" ||
    fail "$6: pixel ($3, $4) of $2 is $seen, expected $5 (after $((patience_tenths / 10)) s)"
}

# The creator's pages: the command that opens each, and a pixel that shows in its edit panel
# and in neither of the others (a box of ﾍﾞｰｽ, a button of ﾌｧｯｼｮﾝ, ﾜｰﾄﾞ's empty place there).
declare -A creator_pages=([base]="20 579 641 0,0,172" [fashion]="21 350 720 0,0,172"
                          [word]="23 400 640 236,236,255")

# open_page WINDOW PAGE: clicks the page's button in the creator and waits for its edit panel.
open_page() {
  local command x y colour
  read -r command x y colour <<<"${creator_pages[$2]}"
  click "$1" $(point command "$command")
  wait_pixel "$1" "creator_${2}_page" "$x" "$y" "$colour" "the $2 page"
}

# The first screens' colour at (100, 100), once they have faded in and take input.
readonly creator_first_colour=236,255,236
readonly viewer_first_colour=255,236,255

# wait_first_screen WINDOW SHOT COLOUR: waits until the first screen has faded in.
wait_first_screen() {
  wait_pixel "$1" "$2" 100 100 "$3" "the first screen"
}

# The creator's question box lies in the middle of its window: its title bar, a point of its body,
# and its two buttons.
readonly question_bar="600 340"
readonly question_body="650 380"
readonly question_ok="462 412"
readonly question_cancel="562 412"

# question_shown WINDOW: the creator shows a question (its title bar and body in their greys).
question_shown() {
  import -window "$1" "$work/question.png" 2>/dev/null || return 1
  [[ $(pixel_of "$work/question.png" $question_bar) == "172,172,172" &&
     $(pixel_of "$work/question.png" $question_body) == "236,236,236" ]]
}
question_hidden() { ! question_shown "$1"; }

# answer_question PID WINDOW ok|cancel: clicks the answer until the question has gone (or, for
# "ok" that ends the program, the program has ended).
answer_question() {
  local at=$question_cancel
  [[ $3 == ok ]] && at=$question_ok
  for _ in 1 2 3; do
    click "$2" $at
    if [[ $3 == ok ]]; then
      poll 100 ended "$1" && return 0
    else
      poll 100 question_hidden "$2" && return 0
    fi
  done
  return 1
}

# end_after_question PID WINDOW: Escape over unsaved work brings the creator's question, "OK"
# ends it; sets $status like wait_exit.
end_after_question() {
  for _ in 1 2 3 4 5; do
    hold_key "$2" Escape
    if poll 100 question_shown "$2"; then
      answer_question "$1" "$2" ok
      wait_exit "$1"
      return 0
    fi
  done
  status="no question"
}
