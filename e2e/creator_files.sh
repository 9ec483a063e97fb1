# The creator's files end to end: a two-stage project built through the real screen and GTK
# dialogs is saved; a second run opens it and exports it; the package reads back with each
# part's file and the stage data of the project. Arguments: creator, viewer, screenshot
# folder, package probe.
source "$(dirname "$0")/lib.sh"

probe=$4
readonly open_title="ファイルを開く"
readonly save_title="名前を付けて保存"

src="$work/src"
mkdir -p "$src" "$work/out" "$work/extracted"
convert -size 100x200 xc:'#3050c0' "$src/figure.png"
convert -size 40x30 xc:'#c03030' "$src/hat.png"
convert -size 60x80 xc:'#30c030' "$src/figure2.png"

wait_file() {
  wait_until test -s "$1" || fail "no file $1"
}

# First run: stage 1 with a figure (and its default face) and a head item, stage 2 with a figure.
start "$work/run" "$creator"
id=$(wait_window "$creator_title" "$pid") || fail "no creator window"
wait_first_screen "$id" creator_files_first_screen "$creator_first_colour"
# Each load shows on the canvas, at its centre, before the next click: clicks that come while
# the program still answers a dialog are dropped.
open_page "$id" base
choose_path "$id" $(point command 100) "$open_title" "$src/figure.png"  # ﾌｨｷﾞｭｱ読込
wait_pixel "$id" creator_files_figure 624 300 48,80,192 "the figure loaded"
open_page "$id" fashion
choose_path "$id" $(point command 110) "$open_title" "$src/hat.png"  # ﾍｯﾄﾞ追加
wait_pixel "$id" creator_files_hat 624 300 192,48,48 "the hat loaded"
click "$id" $(point command 5)   # ｽﾃｰｼﾞ追加
wait_pixel "$id" creator_files_second_stage 242 48 172,172,172 "the second stage, current"
open_page "$id" base
choose_path "$id" $(point command 100) "$open_title" "$src/figure2.png"  # ﾌｨｷﾞｭｱ読込
wait_pixel "$id" creator_files_figure2 624 300 48,192,48 "the second figure loaded"
choose_path "$id" $(point command 3) "$save_title" "$work/doll.svw"  # 保存
wait_file "$work/doll.svw"
screenshot "$id" creator_files_saved
end_with_escape "$pid" "$id"
[[ $status == 0 ]] || fail "first run: exit status $status"
echo "ok: saved through the screen"

# Second run: open the work file and export it.
start "$work/run" "$creator"
id=$(wait_window "$creator_title" "$pid") || fail "no creator window the second time"
wait_first_screen "$id" creator_files_first_screen "$creator_first_colour"
choose_path "$id" $(point command 2) "$open_title" "$work/doll.svw"  # 開く
wait_pixel "$id" creator_files_opened 624 300 48,192,48 "the work file opened on its last stage"
choose_path "$id" $(point command 1) "$save_title" "$work/out/doll.svp"  # ｴｸｽﾎﾟｰﾄ
wait_file "$work/out/doll.svp"
wait_file "$work/out/doll.svd"
end_with_escape "$pid" "$id"
[[ $status == 0 ]] || fail "second run: exit status $status"
[[ ! -e $work/out/doll ]] || fail "the export folder was left behind"
echo "ok: opened and exported"

"$probe" "$work/out/doll.svp" "$work/extracted" >"$work/records" || fail "the package does not read back"
# Pictures are centred on the canvas when loaded; the stage data keeps canvas coordinates.
expected="stage 0 figure 1 350,200 back 0 bgm 0
stage 0 fashion 0 category 0 hat.png 380,285 visible 1
stage 0 face 0 default 1 デフォルト 0,0
stage 1 figure 1 370,260 back 0 bgm 0
stage 1 face 0 default 1 デフォルト 0,0"
[[ $(cat "$work/records") == "$expected" ]] || fail "stage data:
$(cat "$work/records")"
files=$(cd "$work/extracted" && find . -type f | sort | tr '\n' ' ')
[[ $files == "./stage00/fashion00 ./stage00/figure ./stage01/figure " ]] || fail "archive holds $files"
cmp -s "$work/extracted/stage00/figure" "$src/figure.png" || fail "stage00/figure differs"
cmp -s "$work/extracted/stage00/fashion00" "$src/hat.png" || fail "stage00/fashion00 differs"
cmp -s "$work/extracted/stage01/figure" "$src/figure2.png" || fail "stage01/figure differs"
echo "ok: the package reads back exactly"
