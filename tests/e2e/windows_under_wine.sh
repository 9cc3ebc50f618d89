#!/usr/bin/env bash
# End-to-end runs of the Windows build, orvelcalc.exe, under Wine, each against
# the same run of the Linux build: batch runs of every calculation on the three
# bundled examples, the menu through piped keys, the Windows command set's file
# chooser when the machine lacks it, and the console key by key in a terminal
# (tmux), once at the console's own code page and once at code page 932.
# Standard output, standard error, the exit status and every file in out/ must
# be equal after CR LF becomes LF, but for the creation and computation times;
# the Windows reports must have CR LF line ends.
#
# Usage: windows_under_wine.sh LINUX_BIN WINDOWS_EXE EXAMPLES_DIR WORK_DIR
# Fails, saying so, when Wine cannot start: the step never passes untested.
set -uo pipefail

linux_bin=$(realpath "$1")
windows_exe=$(realpath "$2")
examples=$(realpath "$3")
work=$4
mkdir -p "$work"
work=$(realpath "$work")

wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null; then
    wine=$(command -v "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "Windows step FAILED: Wine is not installed (Debian package wine64); the Windows build was not tested."
  exit 1
fi
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The wine server of this prefix: `wineserver -w` waits until every process of
# the prefix has ended, `-k` ends them.
wineserver=""
for candidate in "$(dirname "$wine")/wineserver" /usr/lib/wine/wineserver wineserver; do
  if command -v "$candidate" >/dev/null; then
    wineserver=$(command -v "$candidate")
    break
  fi
done
stop_wine() { [ -z "$wineserver" ] || "$wineserver" -k >/dev/null 2>&1; }
tmux_socket="orvelcalc-wine-$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server >/dev/null 2>&1 || true
  stop_wine
}
trap cleanup EXIT

started=$(timeout 300 "$wine" cmd /c echo wine-started </dev/null 2>&1)
if [[ $started != *wine-started* ]]; then
  echo "Windows step FAILED: Wine cannot start on this machine; the Windows build was not tested."
  printf '%s\n' "$started" | tail -5
  exit 1
fi
# A new prefix goes on being set up after the first program has run, and ends
# its processes when it is done: let it finish before the runs.
[ -z "$wineserver" ] || timeout 300 "$wineserver" -w

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok      $1"; }
fail() { failed=$((failed + 1)); echo "FAILED  $1"; shift; printf '        %s\n' "$@"; }

# The texts of the tool are CP932; so are the patterns that mask its times.
cp932() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
created=$(cp932 '       作成日時：')
elapsed=$(cp932 '演算時間：')
check_time=$(cp932 'チェック時間:')
# The beep of a failure is a BEL byte on POSIX and a tone on Windows: left out.
# The two builds order the sparse factorization differently (AMD, the build's
# own minimum degree), so a value that rounds to zero may print with either
# sign: the sign of a number written as zeros is left out too.
normalized() {
  LC_ALL=C sed -E -e $'s/\r$//' -e $'s/\a//g' -e "s/^(${created}).*/\\1<time>/" \
    -e "s/(${elapsed}) *[0-9]*/\\1<seconds>/" -e "s/(${check_time}) *[0-9]*/\\1<seconds>/" \
    -e ':zero' -e 's/(^| )-(0+(\.0+)?)( |$)/\1 \2\4/' -e 't zero' "$1"
}

# First difference of two files after normalizing, empty when they are equal.
difference() {
  diff <(normalized "$1") <(normalized "$2") | head -4 | iconv -f CP932 -t UTF-8 -c
}

# Lines of a Windows text file that do not end in CR LF.
bare_line_ends() { LC_ALL=C grep -c $'[^\r]$\\|^$' "$1"; }

# run DIR INPUT PROGRAM ARGS...: the program in DIR, its standard input from the
# file INPUT; leaves .out, .err and .status in DIR.
run() {
  local dir=$1 input=$2
  shift 2
  (cd "$dir" && timeout 120 "$@" <"$input" >.out 2>.err; echo $? >.status)
}

# A fresh pair of working directories holding the example `name`.
fresh_dirs() {
  rm -rf "$work/linux" "$work/windows"
  mkdir -p "$work/linux" "$work/windows"
  cp "$examples/$1" "$work/linux/"
  cp "$examples/$1" "$work/windows/"
}

# Compares the two runs left in $work/linux and $work/windows.
compare_runs() {
  local what=$1 problems=()
  local l="$work/linux" w="$work/windows"
  for part in .status .out .err; do
    local d
    d=$(difference "$l/$part" "$w/$part")
    [ -z "$d" ] || problems+=("$part differs:" "$d")
  done
  local lfiles wfiles
  lfiles=$(cd "$l" && ls out 2>/dev/null)
  wfiles=$(cd "$w" && ls out 2>/dev/null)
  [ "$lfiles" = "$wfiles" ] || problems+=("out/ holds [$(echo $wfiles)], not [$(echo $lfiles)]")
  for f in $lfiles; do
    [ -f "$w/out/$f" ] || continue
    local d
    d=$(difference "$l/out/$f" "$w/out/$f")
    [ -z "$d" ] || problems+=("out/$f differs:" "$d")
    [ "$(bare_line_ends "$w/out/$f")" = 0 ] || problems+=("out/$f has line ends without CR")
  done
  if [ ${#problems[@]} -eq 0 ]; then pass "$what  [status $(cat "$w/.status"); out/: $(echo $wfiles)]"; else fail "$what" "${problems[@]}"; fi
}

# Batch mode: every calculation on each example, with parameters that the
# twelve-node network has (a branch of two circuits, the swing node 101, the
# generators), then the check, the search, a number that runs nothing and the
# usage error.
batch_cases=(
  "1 2 0 0 0" "1 5 1 0 0" "2 101 110 0 0" "3 3 0 0 0" "4 101 103 0 0"
  "5 3 0 275 0" "6 3 1 103 100" "7 101 0 0 0" "8 0 0 0 0" "9 NORTH 0 0 0" "0 0 0 0 0"
)
: >"$work/no-input"
for name in ring12.dat ring12.card ring12.deck; do
  for c in "${batch_cases[@]}"; do
    fresh_dirs "$name"
    # shellcheck disable=SC2086
    run "$work/linux" "$work/no-input" "$linux_bin" "$name" $c
    # shellcheck disable=SC2086
    run "$work/windows" "$work/no-input" "$wine" "$windows_exe" "$name" $c
    compare_runs "batch $name $c"
  done
done
fresh_dirs ring12.dat
run "$work/linux" "$work/no-input" "$linux_bin" ring12.dat 7
run "$work/windows" "$work/no-input" "$wine" "$windows_exe" ring12.dat 7
compare_runs "usage error"
fresh_dirs ring12.dat
run "$work/linux" "$work/no-input" "$linux_bin" missing.dat 7 101 0 0 0
run "$work/windows" "$work/no-input" "$wine" "$windows_exe" missing.dat 7 101 0 0 0
compare_runs "a data file that does not open: the facility's failure, status -1"


# The menu through piped keys: the DC power flow (key 7) on the file that
# "getfile" names, the swing node typed at its prompt, the key x for the closing
# pause, then S.
printf '7\n101\nx\ns\n' >"$work/menu-keys"
fresh_dirs ring12.dat
echo ring12.dat >"$work/linux/getfile"
echo ring12.dat >"$work/windows/getfile"
run "$work/linux" "$work/menu-keys" "$linux_bin"
run "$work/windows" "$work/menu-keys" "$wine" "$windows_exe"
compare_runs "menu, key 7 through piped keys"
cp "$work/linux/out/flow101.out" "$work/menu-flow101.out"

# The same keys from a file written on Windows, with CR LF line ends: read as
# LF, as the C runtime's text mode reads them, so the run is the same (were the
# CR and the LF after 101 two keys, the LF would be the pause's key and x a menu
# word).
sed 's/$/\r/' "$work/menu-keys" >"$work/menu-keys-crlf"
rm -rf "$work/windows" && mkdir "$work/windows" && cp "$examples/ring12.dat" "$work/windows/"
echo ring12.dat >"$work/windows/getfile"
run "$work/windows" "$work/menu-keys-crlf" "$wine" "$windows_exe"
compare_runs "menu, key 7 through piped keys with CR LF line ends"

# Key R of the Windows set runs the chooser ".\fsel", which this machine lacks:
# the command runs, its status is not looked at, and without a "getfile" the
# load says that no file was chosen.
fresh_dirs ring12.dat
printf 'r\ns\n' >"$work/chooser-keys"
run "$work/windows" "$work/chooser-keys" "$wine" "$windows_exe"
if [ "$(cat "$work/windows/.status")" = 0 ] &&
  LC_ALL=C grep -qF "$(cp932 'ファイルを選択できませんでした！！！')" "$work/windows/.out"; then
  pass "menu, key R without the chooser fsel"
else
  fail "menu, key R without the chooser fsel" "status $(cat "$work/windows/.status")" \
    "$(tail -3 "$work/windows/.out" | iconv -f CP932 -t UTF-8 -c)"
fi

# Key E removes "getfile" through the command interpreter ("del" on the Windows
# set); key S keeps it.
for key in e s; do
  fresh_dirs ring12.dat
  echo ring12.dat >"$work/windows/getfile"
  echo "$key" >"$work/end-key"
  run "$work/windows" "$work/end-key" "$wine" "$windows_exe"
  if [ "$key" = e ]; then kept=no; else kept=yes; fi
  if [ -f "$work/windows/getfile" ]; then present=yes; else present=no; fi
  if [ "$(cat "$work/windows/.status")" = 0 ] && [ "$present" = "$kept" ]; then
    pass "menu, key $key: getfile kept: $kept"
  else
    fail "menu, key $key" "status $(cat "$work/windows/.status"), getfile kept: $present, not $kept" \
      "$(tr -d '\r' <"$work/windows/.err" | tail -2)"
  fi
done

# The console key by key, in a terminal that Wine makes a Windows console of.
# wait_for TEXT: until the screen shows TEXT (30 s at most).
screen() { tmux -L "$tmux_socket" capture-pane -p -t console; }
wait_for() {
  for _ in $(seq 300); do
    if screen | grep -qF -- "$1"; then
      sleep 0.3  # the tool is at its read once its prompt shows; a little more for Wine's console
      return 0
    fi
    sleep 0.1
  done
  return 1
}
keys() { tmux -L "$tmux_socket" send-keys -t console "$@"; }

# console_run WHAT CODE_PAGE: the menu in a console, at the console's own code
# page (the tool started by Wine itself) or at the code page given (the tool
# started by a batch file after chcp). Its status lands in .status.
console_run() {
  local what=$1 code_page=$2 problems=()
  fresh_dirs ring12.dat
  local w="$work/windows" start="'$wine' '$windows_exe'"
  echo ring12.dat >"$w/getfile"
  if [ -n "$code_page" ]; then
    printf '%s\r\n' "@chcp $code_page >nul" "@Z:${windows_exe//\//\\}" >"$w/console.bat"
    start="'$wine' cmd /c console.bat"
  fi
  tmux -L "$tmux_socket" kill-server >/dev/null 2>&1
  LC_ALL=C.UTF-8 tmux -L "$tmux_socket" new-session -d -s console -x 110 -y 60 \
    "cd '$w' && LANG=C.UTF-8 WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all $start; echo \$? >.status; sleep 60"
  # Key 7; the swing node typed as 1, 2, Backspace, 0, 1; the entry echoed and
  # its erased key wiped; Enter; a key for the closing pause; the screen
  # cleared by "cls" before the menu comes back.
  wait_for "実行番号を選べ：" && keys 7 Enter
  wait_for "FB = 0 ---->" && keys 1 2 && wait_for "----> 12" && keys BSpace && keys 0 1
  wait_for "FB = 0 ----> 101" || problems+=("the entry 1, 2, Backspace, 0, 1 does not show as 101")
  keys Enter
  wait_for "キーを押して下さい" && keys x
  for _ in $(seq 100); do
    screen | grep -qF "計算結果は" || break
    sleep 0.1
  done
  screen | grep -qF "計算結果は" && problems+=("the screen was not cleared before the menu")
  local expected_status=0
  wait_for "実行番号を選べ："
  if [ -z "$code_page" ]; then
    # Key 7 again, and the interrupt key at the swing node's prompt: status 1.
    # (Under a batch file, the interrupt would end the interpreter too, whose
    # status is not the tool's.)
    keys 7 Enter
    wait_for "FB = 0 ---->" && keys 5 && wait_for "----> 5" && keys C-c
    expected_status=1
  else
    keys s Enter
  fi
  for _ in $(seq 300); do
    [ -s "$w/.status" ] && break
    sleep 0.1
  done
  [ "$(cat "$w/.status" 2>/dev/null)" = "$expected_status" ] ||
    problems+=("ended with status '$(cat "$w/.status" 2>/dev/null)', not $expected_status")
  if [ -f "$w/out/flow101.out" ]; then
    local d
    d=$(difference "$work/menu-flow101.out" "$w/out/flow101.out")
    [ -z "$d" ] || problems+=("out/flow101.out differs from the Linux menu run's:" "$d")
  else
    problems+=("no out/flow101.out")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    pass "$what"
  else
    fail "$what" "${problems[@]}" "screen:" "$(screen | grep -v '^$' | tail -4)"
  fi
  tmux -L "$tmux_socket" kill-server >/dev/null 2>&1
}
if command -v tmux >/dev/null; then
  console_run "console key by key at the console's code page (text as UTF-16), the interrupt key" ""
  console_run "console key by key at code page 932 (text as bytes), key S" 932
else
  fail "console key by key" "tmux is not installed (scripts/setup-deps windows installs it)"
fi

echo "Windows build under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
