# The viewer end to end: the start screen's check box is saved at exit without a package; a
# package written by the creator's export is chosen in the real GTK Open dialog, and its stages,
# items, faces and words are toggled by clicks and checked on the screenshots; a package whose
# hat entry is a cut PNG shows the read-error box, then the rest.
# Arguments: creator, viewer, screenshot folder, the package maker.
source "$(dirname "$0")/lib.sh"
maker=$4
readonly open_title="ファイルを開く"

# rest_pointer: the pointer over nothing, so no hover highlight shows in the screenshots.
rest_pointer() {
  xdotool mousemove --window "$id" 700 580
}

# The package: stage 1 (current after opening) has a worn skirt and a hidden word; stage 0 a
# worn hat, the default face (selected) and a smile, a shown word and music.
mkdir -p "$work/sources" "$work/pkg"
"$maker" "$work/pkg/doll.svp" "$work/sources" || fail "the package could not be made"

# The check box alone, then Escape: configs.dat keeps noBgmOnOpen 1.
start "$work/box" "$viewer"
id=$(wait_window "$viewer_title" "$pid") || fail "no viewer window"
wait_first_screen "$id" viewer_box_start "$viewer_first_colour"
click "$id" $(point viewer-no-bgm)
wait_pixel "$id" viewer_box_ticked 246 146 172,0,172 "the check box's mark"
end_with_escape "$pid" "$id"
[[ $status == 0 ]] || fail "exit status $status"
[[ $(od -An -tu1 -j273 -N1 "$work/box/configs.dat" | tr -d ' ') == 1 ]] || fail "noBgmOnOpen not saved"
echo "ok: the check box is saved at exit without a package"

# The start screen, the button and the real Open dialog.
start "$work/run" "$viewer"
id=$(wait_window "$viewer_title" "$pid") || fail "no viewer window"
wait_pixel "$id" viewer_start 400 400 "$viewer_first_colour" "the start screen"
choose_path "$id" $(point viewer-open) "$open_title" "$work/pkg/doll.svp"
rest_pointer
wait_pixel "$id" viewer_stage2 150 150 200,120,220 "stage 2's figure"
expect_pixel viewer_stage2 150 320 60,160,60 "stage 2's skirt"
expect_pixel viewer_stage2 410 110 240,220,200 "stage 2's hidden word"
expect_pixel viewer_stage2 17 47 172,172,172 "stage 2's tab"
# A box would have come while the package was read, before its stage was drawn.
[[ -z $(mapped_windows "$error_title") ]] || fail "an ERROR box after opening"
echo "ok: the package opens on its last stage"

# Each click's effect shows before the pointer moves on: the program reads where the pointer
# is once a frame, so a move in the same frame would take the release elsewhere.
click "$id" $(point strip viewer fashion 0)  # the skirt's box: off
wait_pixel "$id" viewer_stage2_skirt_off 150 320 200,120,220 "the skirt taken off"
click "$id" $(point strip viewer word 0)     # the word's box: shown
wait_pixel "$id" viewer_stage2_toggled 410 110 250,250,50 "the word shown"
rest_pointer
expect_pixel viewer_stage2_toggled 150 320 200,120,220 "the skirt still off"
echo "ok: items and words toggle"

click "$id" $(point tab viewer 0)  # stage 1's tab
wait_pixel "$id" viewer_stage1 330 95 50,200,50 "stage 1's hat"
rest_pointer
expect_pixel viewer_stage1 360 160 250,200,150 "the default face shows no expression"
expect_pixel viewer_stage1 610 410 250,250,50 "stage 1's word"
expect_pixel viewer_stage1 700 500 100,150,250 "stage 1's background"
click "$id" $(point strip viewer face 1)  # the smile's box
wait_pixel "$id" viewer_stage1_smile 360 160 250,50,50 "the smile"
rest_pointer
echo "ok: stages switch and faces are chosen"

hold_key "$id" F1
wait_pixel "$id" viewer_overlay_off 30 30 100,150,250 "the overlay hidden"
click "$id" $(point strip viewer fashion 0)  # where the hat's box was: nothing
# F1 again after the click: once the overlay is back, the click before it has been handled.
hold_key "$id" F1
wait_pixel "$id" viewer_overlay_off_click 30 30 236,236,236 "the overlay shown again"
expect_pixel viewer_overlay_off_click 330 95 50,200,50 "a click on the hidden overlay"
hold_key "$id" F1  # hidden again, as the settings are to keep it
wait_pixel "$id" viewer_overlay_off_again 30 30 100,150,250 "the overlay hidden again"
echo "ok: F1 hides the overlay"

end_with_escape "$pid" "$id"
[[ $status == 0 ]] || fail "exit status $status"
[[ $(od -An -tu1 -j16 -N1 "$work/run/configs.dat" | tr -d ' ') == 0 ]] || fail "panelsVisible not saved"
echo "ok: the viewer ends with Escape"

# The same package with the hat's entry a PNG cut inside its ancillary chunks: the read-error box
# shows at once, then the rest of the package; no decoder message floods stderr.
mkdir -p "$work/cut_sources" "$work/cut_pkg"
"$maker" "$work/cut_pkg/doll.svp" "$work/cut_sources" --cut-hat || fail "the package with a cut hat could not be made"
start "$work/cut" "$viewer" 2>"$work/cut_stderr"
id=$(wait_window "$viewer_title" "$pid") || fail "no viewer window"
wait_first_screen "$id" viewer_cut_start "$viewer_first_colour"
choose_path "$id" $(point viewer-open) "$open_title" "$work/cut_pkg/doll.svp"
error_id=$(wait_window "$error_title" "$pid") || fail "no read-error box for the cut hat"
screenshot "$error_id" viewer_cut_hat_box
close_error_box "$error_id"
rest_pointer
wait_pixel "$id" viewer_cut_stage2 150 150 200,120,220 "stage 2's figure after the cut hat"
[[ -z $(mapped_windows "$error_title") ]] || fail "a second ERROR box after the cut hat"
expect_pixel viewer_cut_stage2 150 320 60,160,60 "stage 2's skirt after the cut hat"
click "$id" $(point tab viewer 0)  # stage 1's tab
wait_pixel "$id" viewer_cut_stage1 610 410 250,250,50 "stage 1's word after the cut hat"
rest_pointer
expect_pixel viewer_cut_stage1 330 95 100,150,250 "no hat on stage 1"
end_with_escape "$pid" "$id"
[[ $status == 0 ]] || fail "exit status $status after the cut hat"
! grep -qi "libpng\|crc" "$work/cut_stderr" || fail "decoder messages on stderr: $(head -c 300 "$work/cut_stderr")"
echo "ok: a cut picture in a package gives its box, and the rest shows"
