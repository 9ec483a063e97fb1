# The creator's editing screen in a real window: pages chosen in the command column, a figure,
# a background, a fashion item and a word loaded through the real GTK Open dialog, the item
# dragged and renamed, F1, and stages added and copied; the screenshot shows the composition.
source "$(dirname "$0")/lib.sh"
readonly open_title="ファイルを開く"

pictures="$work/pictures"
mkdir -p "$pictures"
convert -size 200x400 "xc:rgb(30,30,200)" "$pictures/figure.png"
convert -size 800x600 "xc:rgb(40,120,40)" "$pictures/back.png"
convert -size 80x80 "xc:rgb(230,200,20)" "$pictures/hat.png"
convert -size 200x40 "xc:rgb(250,250,250)" "$pictures/hello.png"

start "$work/creator" "$creator"
id=$(wait_window "$creator_title" "$pid") || fail "no creator window"
wait_first_screen "$id" creator_first_screen "$creator_first_colour"

# Each load shows on the canvas before the next click: clicks that come while the program
# still answers a dialog are dropped.
open_page "$id" base
choose_path "$id" $(point command 100) "$open_title" "$pictures/figure.png"  # ﾌｨｷﾞｭｱ読込
wait_pixel "$id" creator_figure_loaded 700 450 30,30,200 "the figure loaded"
choose_path "$id" $(point command 101) "$open_title" "$pictures/back.png"    # 背景読込
wait_pixel "$id" creator_back_loaded 300 560 40,120,40 "the background loaded"
open_page "$id" fashion
choose_path "$id" $(point command 110) "$open_title" "$pictures/hat.png"     # ﾍｯﾄﾞ追加
wait_pixel "$id" creator_hat_loaded 600 330 230,200,20 "the hat loaded"
open_page "$id" word
choose_path "$id" $(point command 140) "$open_title" "$pictures/hello.png"   # ﾜｰﾄﾞ追加
wait_pixel "$id" creator_word_loaded 624 300 250,250,250 "the word loaded"
echo "ok: figure, background, item and word loaded through the Open dialog"

# The hat, centred at (624, 300) under the word, is dragged 140 left and 120 up on its page; it
# follows the held button, and the button is let go once it has.
open_page "$id" fashion
xdotool mousemove --window "$id" 600 330
sleep 0.1
xdotool mousedown 1
# Held: the program sees the press where it began before the pointer moves.
sleep 0.1
for step in 1 2 3 4 5 6 7; do
  xdotool mousemove --window "$id" $((600 - 20 * step)) $((330 - 120 * step / 7))
  sleep 0.05
done
wait_pixel "$id" creator_dragging 480 180 230,200,20 "the hat following the pointer"
xdotool mouseup 1
wait_until shown "$creator_title *" || fail "the title has no change marker"
marked=$(mapped_windows "$creator_title *")
echo "ok: drag, and the title is marked"

# Renamed in the fashion page's name field, with Enter.
click "$id" $(point command 120)  # the name field
xdotool type --delay 50 "_hat"
hold_key "$id" Return
screenshot "$marked" creator_fashion_page

hold_key "$marked" F1
wait_pixel "$marked" creator_overlay_off 300 30 40,120,40 "no fashion strip with F1 off"
hold_key "$marked" F1
wait_pixel "$marked" creator_overlay_on 300 30 236,236,236 "the fashion strip back with F1"

# A second, empty stage; back to the first; its copy becomes the third stage, current.
click "$marked" $(point command 5)     # ｽﾃｰｼﾞ追加
wait_pixel "$marked" creator_second_stage 242 48 172,172,172 "the second tab, current"
click "$marked" $(point tab creator 0)  # tab 1
wait_pixel "$marked" creator_first_stage 242 18 172,172,172 "the first tab, current"
click "$marked" $(point command 7)     # ｽﾃｰｼﾞｺﾋﾟｰ
wait_pixel "$marked" creator_composed 242 78 172,172,172 "the third tab, current"

expect_pixel creator_composed 2 400 "0,172,0" "the command column's frame"
expect_pixel creator_composed 500 700 "236,236,255" "the edit panel"
expect_pixel creator_composed 300 560 "40,120,40" "the background"
expect_pixel creator_composed 700 450 "30,30,200" "the figure"
expect_pixel creator_composed 480 180 "230,200,20" "the hat where it was dropped"
expect_pixel creator_composed 624 300 "250,250,250" "the word over the figure"
expect_pixel creator_composed 256 120 "236,236,236" "no fourth tab"
expect_pixel creator_composed 296 44 "255,0,0" "the head item's box in its category's red"
echo "ok: F1, stages added and copied, the composition"

# Strokes as xdotool sends them, down and up at once, still count; a press abandoned over the
# canvas clicks nothing that the pointer rests on afterwards.
focus "$marked" || fail "the window does not take the focus"
xdotool key F1
wait_pixel "$marked" creator_quick_f1 300 30 40,120,40 "a quick F1 hides the strips"
xdotool key F1
wait_pixel "$marked" creator_quick_f1_again 300 30 236,236,236 "a quick F1 shows the strips"
xdotool mousemove --window "$marked" $(point command 20)  # ﾍﾞｰｽ
wait_pixel "$marked" creator_over_base 20 206 220,255,220 "ﾍﾞｰｽ under the pointer"
xdotool mousedown 1
# Held: the press is seen over ﾍﾞｰｽ.
sleep 0.15
xdotool mousemove --window "$marked" 600 500     # released over the canvas
wait_pixel "$marked" creator_left_base 20 206 236,255,236 "the pointer gone from ﾍﾞｰｽ"
xdotool mouseup 1
# F1 off and on: once both show, the release has been seen where it was, over the canvas.
xdotool key F1
wait_pixel "$marked" creator_released_f1 300 30 40,120,40 "F1 after the abandoned press"
xdotool key F1
wait_pixel "$marked" creator_released_f1_again 300 30 236,236,236 "F1 back after the abandoned press"
xdotool mousemove --window "$marked" $(point command 5)   # resting on ｽﾃｰｼﾞ追加
wait_pixel "$marked" creator_abandoned_press 20 130 220,255,220 "ｽﾃｰｼﾞ追加 under the pointer"
# Nothing is to happen while the pointer rests: a few frames in which the program could add a stage.
sleep 0.3
screenshot "$marked" creator_abandoned_press
expect_pixel creator_abandoned_press 256 120 "236,236,236" "no stage added by resting on ｽﾃｰｼﾞ追加"
xdotool click 1
wait_pixel "$marked" creator_quick_click 242 108 "172,172,172" "a quick click adds the fourth stage"
echo "ok: quick strokes count, an abandoned press clicks nothing"

# The work is unsaved: Escape asks first.
end_after_question "$pid" "$marked"
[[ $status == 0 ]] || fail "exit status $status after Escape and OK"
echo "ok: creator screen"
