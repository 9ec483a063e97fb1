# The viewer started in a shared folder where it may make no file of its own, beside a pre-made
# "configs.dat" that it may write: the settings are written into that file in place, and the
# program ends with status 0 and no box. Then a "configs.dat" that is a link to a private file:
# the link stays and its target takes the settings with its own mode. Last, a FIFO in its place.
source "$(dirname "$0")/lib.sh"

# Root writes into any folder; the viewer runs without that power, as any other user does.
runner="$work/viewer-without-override"
if [[ $(id -u) == 0 ]]; then
  printf '#!/bin/sh\nexec setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search -- "%s"\n' \
    "$viewer" >"$runner"
else
  printf '#!/bin/sh\nexec "%s"\n' "$viewer" >"$runner"
fi
chmod 755 "$runner"

# A settings record of another version, which every save stamps "Ver.0.0.1".
older_settings() {
  { printf 'Ver.9.9.9'; head -c 265 /dev/zero; } >"$1"
}

version_of() {
  head -c 9 "$1"
}

# run_viewer FOLDER NAME: starts the viewer in FOLDER, ends it with Escape, expects status 0
# and no box.
run_viewer() {
  start "$1" "$runner"
  local id
  id=$(wait_window "$viewer_title" "$pid") || fail "$2: no window"
  end_with_escape "$pid" "$id"
  [[ $status == 0 ]] || fail "$2: exit status $status"
  [[ -z $(window_id "$error_title") ]] || fail "$2: an ERROR box"
}

shared="$work/shared"
mkdir -p "$shared"
older_settings "$shared/configs.dat"
chmod 666 "$shared/configs.dat"
inode=$(stat -c %i "$shared/configs.dat")
chmod 555 "$shared"
run_viewer "$shared" "shared folder"
chmod 755 "$shared"
[[ $(version_of "$shared/configs.dat") == Ver.0.0.1 ]] || fail "shared folder: the settings were not written"
[[ $(stat -c %i "$shared/configs.dat") == "$inode" ]] || fail "shared folder: the file was not written in place"
[[ $(ls -A "$shared") == configs.dat ]] || fail "shared folder: left $(ls -A "$shared")"
echo "ok: shared folder"

linked="$work/linked"
mkdir -p "$linked" "$work/private"
older_settings "$work/private/settings"
chmod 600 "$work/private/settings"
ln -s "$work/private/settings" "$linked/configs.dat"
run_viewer "$linked" "link"
[[ -L $linked/configs.dat ]] || fail "link: the link was replaced"
[[ $(version_of "$work/private/settings") == Ver.0.0.1 ]] || fail "link: its target was not written"
[[ $(stat -c %a "$work/private/settings") == 600 ]] || fail "link: the mode became $(stat -c %a "$work/private/settings")"
echo "ok: link"

# A FIFO in the place of "configs.dat" is never waited on: it reads as a file that cannot be
# read, and its save fails with "0005" at once, as for any settings file that cannot be written.
fifo="$work/fifo"
mkdir -p "$fifo"
mkfifo "$fifo/configs.dat"
start "$fifo" "$viewer"
error_id=$(wait_window "$error_title") || fail "FIFO: no ERROR box; the viewer waits on the FIFO"
close_error_box "$error_id"
wait_exit "$pid"
[[ $status == 1 ]] || fail "FIFO: exit status $status"
[[ -p $fifo/configs.dat ]] || fail "FIFO: replaced"
echo "ok: FIFO"
