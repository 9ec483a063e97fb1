# Slips that lose no work in the real creator: a drag from the empty canvas that ends on
# "ｽﾃｰｼﾞ削除" (with the delete question switched off) deletes nothing, and Escape over unsaved
# work asks first, the creator running on through "ｷｬﾝｾﾙ" until "OK".
source "$(dirname "$0")/lib.sh"
readonly open_title="ファイルを開く"
readonly current_tab="172,172,172"

# shows_other_pixel WINDOW SHOT X Y R,G,B: a new screenshot shows another colour there.
shows_other_pixel() { ! shows_pixel "$@"; }

convert -size 100x200 "xc:rgb(30,30,200)" "$work/figure.png"
start "$work/creator" "$creator"
id=$(wait_window "$creator_title" "$pid") || fail "no creator window"
wait_first_screen "$id" creator_first "$creator_first_colour"

# "ｵﾌﾞｼﾞｪｸﾄ削除時に確認する" off: its mark gives way to the box's fill.
click "$id" $(point command 90)  # ｺﾝﾌｨｸﾞ
read -r box_x box_y <<<"$(point command 191)"
wait_pixel "$id" delete_question_on "$box_x" "$box_y" 0,0,172 "the delete question's mark"
click "$id" "$box_x" "$box_y"
wait_until shows_other_pixel "$id" delete_question_off "$box_x" "$box_y" 0,0,172 ||
  fail "the delete question is still on"

# Near a tab's corner, clear of its number.
read -r tab2_x tab2_y <<<"$(point tab creator 1)"
read -r tab3_x tab3_y <<<"$(point tab creator 2)"
((tab2_x -= 10, tab2_y -= 10, tab3_x -= 10, tab3_y -= 10))
click "$id" $(point command 5)  # ｽﾃｰｼﾞ追加
wait_pixel "$id" second_stage "$tab2_x" "$tab2_y" "$current_tab" "the second stage, current"

# Pressed on the empty canvas, dragged to ｽﾃｰｼﾞ削除, let go there.
read -r delete_x delete_y <<<"$(point command 6)"
# The pauses are the hand's: the program reads the pointer once a frame and must see the press,
# each step and the release in frames of their own; the empty canvas shows nothing to wait for.
xdotool mousemove --window "$id" 600 300
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  sleep 0.1
  xdotool mousemove --window "$id" $((600 - (600 - delete_x) * step / 6)) $((300 - (300 - delete_y) * step / 6))
done
sleep 0.2
xdotool mouseup 1
# Had the drag deleted a stage, the next ｽﾃｰｼﾞ追加 would make a second stage, never a third.
click "$id" $(point command 5)  # ｽﾃｰｼﾞ追加
wait_pixel "$id" third_stage "$tab3_x" "$tab3_y" "$current_tab" "the third stage after the drag (one was deleted?)"
echo "ok: a drag from the canvas to ｽﾃｰｼﾞ削除 deletes nothing"

# Unsaved work: a figure loaded marks the title.
click "$id" $(point command 20)  # ﾍﾞｰｽ
choose_path "$id" $(point command 100) "$open_title" "$work/figure.png"  # ﾌｨｷﾞｭｱ読込
marked=$(wait_window "$creator_title *" "$pid") || fail "the title is not marked"

shown_after_escape() {
  hold_key "$1" Escape
  poll 100 question_shown "$1"
}
poll 600 shown_after_escape "$marked" || fail "Escape over unsaved work shows no question"
screenshot "$marked" creator_quit_question
ended "$pid" && fail "the creator ended with its question"
answer_question "$pid" "$marked" cancel || fail "ｷｬﾝｾﾙ does not close the question"
ended "$pid" && fail "the creator ended at ｷｬﾝｾﾙ"
echo "ok: Escape over unsaved work asks, and ｷｬﾝｾﾙ keeps the creator"

end_after_question "$pid" "$marked"
[[ $status == 0 ]] || fail "exit status $status after Escape and OK"
echo "ok: OK ends the creator"
