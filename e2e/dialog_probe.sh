# The real GTK Open and Save dialogs over a kit window, answered with xdotool.
# Arguments: the dialog probe, a folder for screenshots.
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"

probe=$1
shots=$2
readonly open_title="ファイルを開く"
readonly save_title="名前を付けて保存"
readonly error_title="ERROR"

work=$(mktemp -d)
probe_pid=""
cleanup() {
  [[ -n $probe_pid ]] && kill -KILL "$probe_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# wait_window TITLE [NOT_ID]: the first mapped window with the title other than NOT_ID.
other_window() {
  local id
  for id in $(mapped_windows "$1"); do
    [[ $id != "${2:-}" ]] && echo "$id" && return 0
  done
  return 1
}
wait_window() {
  wait_until other_window "$@"
}

# take_focus ID: the window holds the keyboard focus before anything is typed into it.
take_focus() {
  focus "$1" || fail "window $1 did not take the focus"
}

# An import that meets a vanished window can hang holding the server: bound it.
screenshot() {
  timeout 10 import -window "$1" "$shots/$2.png" || fail "no screenshot of $2"
}

# run_probe ACTION KIND [FOLDER]: starts the probe; its answer goes to $work/answer.
run_probe() {
  rm -f "$work/answer"
  "$probe" "$@" >"$work/answer" &
  probe_pid=$!
}

# expect_answer TEXT: waits for the probe to end and checks what it printed.
expect_answer() {
  wait_until ended "$probe_pid" || fail "the dialog is still open; expected \"$1\""
  wait "$probe_pid"
  probe_pid=""
  [[ $(cat "$work/answer") == "$1" ]] || fail "answer \"$(cat "$work/answer")\", expected \"$1\""
}

# answered TITLE ID: the probe has ended, or another window with the title (a question) shows.
answered() {
  ended "$probe_pid" || [[ -n $(mapped_windows "$1" | grep -v -x "$2" | head -n1) ]]
}

# accept TITLE ID: Return until the dialog answers.
accept() {
  press_until Return answered "$1" "$2"
}

# Escape until the dialog closes.
cancel() {
  press_until Escape ended "$probe_pid"
}

# Save starts in a folder with a Japanese name; typed paths stay ASCII, which xdotool types
# reliably.
docs="$work/作品"
plain="$work/plain"
mkdir -p "$docs" "$plain"
touch "$docs/exists.svw" "$plain/exists.svw"

# Open: a typed full path comes back to the caller.
run_probe open work
id=$(wait_window "$open_title") || fail "no Open dialog"
take_focus "$id"
screenshot "$id" open_dialog
type_path "$plain/exists.svw"
accept "$open_title" "$id"
expect_answer "chosen $plain/exists.svw"
echo "ok: open"

# Save starts in the last folder; a bare name gets the default extension of its use.
for use in work:svw package:svp; do
  run_probe save "${use%%:*}" "$docs"
  id=$(wait_window "$save_title") || fail "no Save dialog"
  take_focus "$id"
  screenshot "$id" "save_dialog_${use%%:*}"
  xdotool type "doll"
  accept "$save_title" "$id"
  expect_answer "chosen $docs/doll.${use##*:}"
done
echo "ok: save appends the extension in the last folder"

# Save asks before it names an existing file: "no" keeps the dialog, "yes" chooses the file.
run_probe save work "$docs"
id=$(wait_window "$save_title") || fail "no Save dialog"
take_focus "$id"
xdotool type "exists"
accept "$save_title" "$id"
question=$(wait_window "$save_title" "$id") || fail "no question before overwriting"
screenshot "$question" overwrite_question
take_focus "$question"
xdotool key alt+n
wait_until gone "$question" || fail "\"no\" left the question open"
kill -0 "$probe_pid" 2>/dev/null || fail "\"no\" closed the Save dialog"
take_focus "$id"
accept "$save_title" "$id"
question=$(wait_window "$save_title" "$id") || fail "no question the second time"
take_focus "$question"
xdotool key alt+y
expect_answer "chosen $docs/exists.svw"
echo "ok: save asks before overwriting"

# Open offers to create a file that does not exist; the sound dialog adds no extension.
run_probe open sound
id=$(wait_window "$open_title") || fail "no Open dialog"
take_focus "$id"
type_path "$plain/bgm"
accept "$open_title" "$id"
question=$(wait_window "$open_title" "$id") || fail "no offer to create a missing file: $(cat "$work/answer")"
screenshot "$question" create_question
take_focus "$question"
xdotool key alt+y
expect_answer "chosen $plain/bgm"
run_probe open work
id=$(wait_window "$open_title") || fail "no Open dialog"
take_focus "$id"
type_path "$plain/new"
accept "$open_title" "$id"
question=$(wait_window "$open_title" "$id") || fail "no offer to create $plain/new.svw"
take_focus "$question"
xdotool key alt+n
wait_until gone "$question" || fail "\"no\" left the question open"
kill -0 "$probe_pid" 2>/dev/null || fail "\"no\" closed the Open dialog"
take_focus "$id"
cancel
expect_answer "cancelled"
echo "ok: open offers to create a missing file"

# An error box while the kit runs: GTK's, over the kit window, with the read-error text.
run_probe error "$plain/顔.png"
probe_id=$(wait_window "dialog probe") || fail "no probe window"
id=$(wait_window "$error_title") || fail "no ERROR box while the kit runs"
is_gtk_window "$id" || fail "the ERROR box is not GTK's"
mapped_windows "dialog probe" | grep -q -x "$probe_id" || fail "the kit window went away under the box"
screenshot "$id" read_error_box
take_focus "$id"
xdotool key Return
expect_answer "closed"
echo "ok: an error box while the kit runs"

# Cancel leaves nothing chosen.
run_probe open picture
id=$(wait_window "$open_title") || fail "no Open dialog"
take_focus "$id"
cancel
expect_answer "cancelled"
echo "ok: cancel"
