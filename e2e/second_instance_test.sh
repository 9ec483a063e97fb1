# A second start of the same program shows the "ERROR" box and exits with status 1 while the
# first keeps running; the other program starts fine beside it.
source "$(dirname "$0")/lib.sh"

start "$work/first" "$creator"
first=$pid
first_id=$(wait_window "$creator_title" "$first") || fail "no creator window"

start "$work/second" "$creator"
second=$pid
error_id=$(wait_window "$error_title") || fail "the second creator shows no ERROR box"
is_gtk_window "$error_id" || fail "the second creator's ERROR box is not GTK's"
screenshot "$error_id" second-instance-error
close_error_box "$error_id"
wait_exit "$second"
[[ $status == 1 ]] || fail "second creator: exit status $status"
# AppState exists on the fatal paths of the start-up too, so the settings are saved at exit.
[[ $(stat -c %s "$work/second/setting.dat" 2>/dev/null) == 280 ]] || fail "second creator saved no settings"
kill -0 "$first" 2>/dev/null || fail "the first creator ended"
[[ $(window_id "$creator_title") == "$first_id" ]] || fail "the first creator's window is gone"

start "$work/viewer" "$viewer"
viewer_pid=$pid
viewer_id=$(wait_window "$viewer_title" "$viewer_pid") || fail "the viewer does not start beside the creator"
[[ -z $(window_id "$error_title") ]] || fail "the viewer shows an ERROR box"

end_with_escape "$viewer_pid" "$viewer_id"
[[ $status == 0 ]] || fail "viewer: exit status $status"
end_with_escape "$first" "$first_id"
[[ $status == 0 ]] || fail "first creator: exit status $status"
echo "ok"
