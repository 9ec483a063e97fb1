#!/usr/bin/env bash
# Sets up, then runs every test: the normal build, a lone copy of the repository, the sanitizer
# build, and a short run of each fuzz target. The screen and end-to-end tests run under an Xvfb
# display started here.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh || exit 1

fuzz_seconds=20
failures=()

# Xvfb picks a free display number itself and writes it to the file. Without -noreset the
# server resets whenever its last client leaves and refuses the connections that come meanwhile,
# which the short-lived programs and probes of the end-to-end runs hit now and then.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
failure_tails=$(mktemp)
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$display_file" "$failure_tails"' EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
if [[ ! -s $display_file ]]; then
  echo "Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
echo "== Xvfb on $DISPLAY"
# With a display and no session bus, libdbus would launch a bus for every test program (and
# leave allocations the leak checker reports); the programs need none.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The end of each failed test's output is repeated in the summary at the end, where a reader of
# only the last lines of the log still sees which test failed and why.
run_ctest() {
  local build=$1
  echo "== ctest in $build"
  (cd "$build" && ctest --output-on-failure -j"$(nproc)") && return
  failures+=("ctest in $build")
  local list="$build/Testing/Temporary/LastTestsFailed.log"
  [[ -f $list ]] || return
  while IFS= read -r line; do
    local name=${line#*:}
    {
      echo "-- failed in $build: $name, its output ends:"
      awk -v name="$name" 'index($0, "Testing: ") && substr($0, index($0, "Testing: ") + 9) == name { on = 1; next }
                           on && /^Test (Passed|Failed)|^<end of output>/ { exit }
                           on { last[n++ % 8] = $0 }
                           END { for (i = (n > 8 ? n - 8 : 0); i < n; ++i) print "   " last[i % 8] }' \
        "$build/Testing/Temporary/LastTest.log"
    } >>"$failure_tails"
  done <"$list"
}

run_ctest build

# A copy of the repository with nothing beside it must build and pass its unit tests: the
# build and the tests may read nothing from outside the repository.
echo "== unit tests in a lone copy of the repository"
alone=$(mktemp -d)
mkdir "$alone/sorvane"
if tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$alone/sorvane" -xf - &&
   cmake -S "$alone/sorvane" -B "$alone/sorvane/build" -G Ninja &&
   cmake --build "$alone/sorvane/build"; then
  (cd "$alone/sorvane/build" && ctest --output-on-failure -j"$(nproc)" -E '^e2e_') ||
    failures+=("unit tests in a lone copy")
else
  failures+=("build of a lone copy")
fi
rm -rf "$alone"

echo "== sanitizer build"
if cmake -S . -B build-sanitize -G Ninja -DSORVANE_SANITIZE=ON && cmake --build build-sanitize; then
  run_ctest build-sanitize
else
  failures+=("sanitizer build")
fi

# Only the tests of threads, and only the programs that hold them: the thread sanitizer cannot
# see into the uninstrumented display and sound libraries that the other tests use.
echo "== thread sanitizer build"
if cmake -S . -B build-tsan -G Ninja -DSORVANE_THREAD_SANITIZE=ON &&
  cmake --build build-tsan --target test_kit test_archive test_editor; then
  echo "== tests of threads under the thread sanitizer"
  build-tsan/tests/test_kit --gtest_filter='PixelMemoryTest.*:*Ahead*' ||
    failures+=("the kit's threads in build-tsan")
  build-tsan/tests/test_archive --gtest_filter='ThreadsTest.*:KitLoadingTest.*Ahead*' ||
    failures+=("tests of threads in build-tsan")
  build-tsan/tests/test_editor --gtest_filter='ParallelLoadingTest.*' ||
    failures+=("the creator's loading ahead in build-tsan")
else
  failures+=("thread sanitizer build")
fi

if compgen -G "fuzz/*.cpp" >/dev/null; then
  echo "== fuzz build"
  # The tests ran in the two builds above; this one needs only the targets.
  if CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSORVANE_FUZZ=ON -DSORVANE_SANITIZE=ON \
       -DBUILD_TESTING=OFF &&
     cmake --build build-fuzz; then
    for target in build-fuzz/fuzz/fuzz_*; do
      [[ -x $target ]] || continue
      name=$(basename "$target")
      corpus="build-fuzz/corpus/$name"
      mkdir -p "$corpus"
      # Seeds in the repository (fuzz/seeds/<target without fuzz_>) start the run past the headers.
      seeds="$root/fuzz/seeds/${name#fuzz_}"
      [[ -d $seeds ]] || seeds=
      # A picture that makes a decoder hang or allocate past any picture's need is a finding: the
      # limits leave room for the slowest picture of the largest size under the sanitizers.
      limits=()
      [[ $name == fuzz_picture_decoding || $name == fuzz_png_decoding ]] && limits=(-timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=512)
      echo "== $name for ${fuzz_seconds}s"
      "$root/$target" -max_total_time="$fuzz_seconds" "${limits[@]}" "$corpus" $seeds >"build-fuzz/$name.log" 2>&1 ||
        { tail -n 40 "build-fuzz/$name.log"; failures+=("$name"); }
    done
  else
    failures+=("fuzz build")
  fi
fi

if ((${#failures[@]} > 0)); then
  cat "$failure_tails"
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "All tests passed."
