# The creator's editing screen in a real window: pages chosen in the command column, a figure,
# a background, a fashion item and a word loaded through the real GTK Open dialog, the item
# dragged and renamed, F1, and stages added and copied; the screenshot shows the composition.
source "$(dirname "$0")/lib.sh"
readonly open_title="ファイルを開く"

# click WINDOW X Y: pressed and released a few frames apart, as a hand does.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.2
}

# hold_key WINDOW KEY: down for a few frames, then up.
hold_key() {
  xdotool windowfocus "$1"
  sleep 0.2
  xdotool keydown "$2"
  sleep 0.2
  xdotool keyup "$2"
  sleep 0.2
}

# choose_file WINDOW X Y PATH: the button at (X, Y) opens the Open dialog, which gets PATH.
choose_file() {
  choose_path "$1" "$2" "$3" "$open_title" "$4"
  sleep 0.3
}

expect_pixel() {
  local got
  got=$(pixel_of "$shots/$1.png" "$2" "$3")
  [[ $got == "$4" ]] || fail "$1: pixel ($2, $3) is $got, not $4 ($5)"
}

pictures="$work/pictures"
mkdir -p "$pictures"
convert -size 200x400 "xc:rgb(30,30,200)" "$pictures/figure.png"
convert -size 800x600 "xc:rgb(40,120,40)" "$pictures/back.png"
convert -size 80x80 "xc:rgb(230,200,20)" "$pictures/hat.png"
convert -size 200x40 "xc:rgb(250,250,250)" "$pictures/hello.png"

start "$work/creator" "$creator"
id=$(wait_window "$creator_title" "$pid") || fail "no creator window"
sleep 0.5

click "$id" $(point command 20)                      # ﾍﾞｰｽ
choose_file "$id" $(point command 100) "$pictures/figure.png"  # ﾌｨｷﾞｭｱ読込
choose_file "$id" $(point command 101) "$pictures/back.png"    # 背景読込
click "$id" $(point command 21)                      # ﾌｧｯｼｮﾝ
choose_file "$id" $(point command 110) "$pictures/hat.png"     # ﾍｯﾄﾞ追加
click "$id" $(point command 23)                      # ﾜｰﾄﾞ
choose_file "$id" $(point command 140) "$pictures/hello.png"   # ﾜｰﾄﾞ追加
echo "ok: figure, background, item and word loaded through the Open dialog"

# The hat, centred at (624, 300) under the word, is dragged 140 left and 120 up on its page.
click "$id" $(point command 21)  # ﾌｧｯｼｮﾝ
xdotool mousemove --window "$id" 600 330
sleep 0.1
xdotool mousedown 1
sleep 0.1
for step in 1 2 3 4 5 6 7; do
  xdotool mousemove --window "$id" $((600 - 20 * step)) $((330 - 120 * step / 7))
  sleep 0.05
done
sleep 0.15
xdotool mouseup 1
sleep 0.3
marked=$(mapped_windows "$creator_title *")
[[ -n $marked ]] || fail "the title has no change marker"
echo "ok: drag, and the title is marked"

# Renamed in the fashion page's name field, with Enter.
click "$id" $(point command 120)  # the name field
xdotool type --delay 50 "_hat"
hold_key "$id" Return
screenshot "$marked" creator_fashion_page

hold_key "$marked" F1
screenshot "$marked" creator_overlay_off
expect_pixel creator_overlay_off 300 30 "40,120,40" "no fashion strip with F1 off"
hold_key "$marked" F1

# A second, empty stage; back to the first; its copy becomes the third stage, current.
click "$marked" $(point command 5)     # ｽﾃｰｼﾞ追加
click "$marked" $(point tab creator 0)  # tab 1
click "$marked" $(point command 7)     # ｽﾃｰｼﾞｺﾋﾟｰ
sleep 0.3
screenshot "$marked" creator_composed

expect_pixel creator_composed 2 400 "0,172,0" "the command column's frame"
expect_pixel creator_composed 500 700 "236,236,255" "the edit panel"
expect_pixel creator_composed 300 560 "40,120,40" "the background"
expect_pixel creator_composed 700 450 "30,30,200" "the figure"
expect_pixel creator_composed 480 180 "230,200,20" "the hat where it was dropped"
expect_pixel creator_composed 624 300 "250,250,250" "the word over the figure"
expect_pixel creator_composed 242 78 "172,172,172" "the third tab, current"
expect_pixel creator_composed 256 120 "236,236,236" "no fourth tab"
expect_pixel creator_composed 296 44 "255,0,0" "the head item's box in its category's red"
echo "ok: F1, stages added and copied, the composition"

# Strokes as xdotool sends them, down and up at once, still count; a press abandoned over the
# canvas clicks nothing that the pointer rests on afterwards.
xdotool windowfocus "$marked"
sleep 0.2
xdotool key F1
sleep 0.3
screenshot "$marked" creator_quick_f1
expect_pixel creator_quick_f1 300 30 "40,120,40" "a quick F1 hides the strips"
xdotool key F1
xdotool mousemove --window "$marked" $(point command 20)  # ﾍﾞｰｽ
sleep 0.1
xdotool mousedown 1
sleep 0.15
xdotool mousemove --window "$marked" 600 500     # released over the canvas
sleep 0.1
xdotool mouseup 1
sleep 0.1
xdotool mousemove --window "$marked" $(point command 5)   # resting on ｽﾃｰｼﾞ追加
sleep 0.3
screenshot "$marked" creator_abandoned_press
expect_pixel creator_abandoned_press 256 120 "236,236,236" "no stage added by resting on ｽﾃｰｼﾞ追加"
xdotool click 1
sleep 0.3
screenshot "$marked" creator_quick_click
expect_pixel creator_quick_click 242 108 "172,172,172" "a quick click adds the fourth stage"
echo "ok: quick strokes count, an abandoned press clicks nothing"

end_with_escape "$pid" "$marked"
[[ $status == 0 ]] || fail "exit status $status after Escape"
echo "ok: creator screen"
