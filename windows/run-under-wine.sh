#!/usr/bin/env bash
# The Windows build, end to end, timed: fetch pugixml's Debian source package
# (cached in ~/.cache/tagwright), cross-build for x86_64 and i686, make a
# fresh 64-bit Wine prefix, run the test programs and the COM clients under
# Wine, and unregister. Called by `./run windows`, which installs the tools.
#
# Wine's cscript exits 0 on an uncaught script error and a crashed program can
# exit 0, so every check must end with its closing line "N passed, 0 failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${TAGWRIGHT_CACHE:-$HOME/.cache/tagwright}
jobs=$(nproc 2>/dev/null || echo 2)
build64=$root/build-windows-x86_64
build32=$root/build-windows-i686
work=$build64/wine-run

export WINEPREFIX=$build64/wine-prefix WINEARCH=win64
export WINEDEBUG=-all                     # no Wine chatter in the logs
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko install prompts
unset DISPLAY                             # headless: nothing may need a display
wine=/usr/bin/wine

timings=()
failed=0
now() { date +%s.%N; }
step() {  # step NAME COMMAND...: runs and times one step; a failure ends the run
  local name=$1; shift
  local start; start=$(now)
  "$@"
  local status=$?
  timings+=("$(printf '%-40s %7.1f s' "$name" "$(echo "$(now) - $start" | bc)")")
  if [ $status -ne 0 ]; then
    echo "windows: step '$name' failed" >&2
    failed=1
    finish
  fi
}
finish() {
  "${wine}server" -k 2>/dev/null || wineserver -k 2>/dev/null || true
  echo "---- times"
  printf '%s\n' "${timings[@]}"
  [ $failed -eq 0 ] && echo "windows: all checks passed" || echo "windows: FAILED" >&2
  exit $failed
}

# Debian ships no mingw-w64 build of pugixml: its own source package is
# built for the target. apt needs a deb-src entry mirroring the deb entry.
fetch_pugixml() {
  [ -f "$cache/pugixml/pugixml-1.13/src/pugixml.cpp" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! apt-get source --print-uris pugixml >/dev/null 2>&1; then
    local sources=/etc/apt/sources.list.d/debian.sources
    if [ -f $sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' $sources | $sudo tee /etc/apt/sources.list.d/tagwright-deb-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/tagwright-deb-src.list >/dev/null
    fi
    $sudo apt-get update -qq >/dev/null
  fi
  mkdir -p "$cache/pugixml" && (cd "$cache/pugixml" && apt-get source -qq pugixml >/dev/null 2>&1) &&
    [ -f "$cache/pugixml/pugixml-1.13/src/pugixml.cpp" ]
}

# CI (CI=true) builds from nothing: there each library and test program is
# compiled as one unit (see ./run). A folder is set either way on every run.
unity=OFF
[ "${CI:-}" = true ] && unity=ON
cross_build() {  # cross_build DIR TOOLCHAIN TARGETS...
  local dir=$1 toolchain=$2; shift 2
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" \
    -DTAGWRIGHT_PUGIXML_SOURCE="$cache/pugixml/pugixml-1.13" \
    -DCMAKE_UNITY_BUILD=$unity -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 >/dev/null &&
    cmake --build "$dir" -j "$jobs" --target "$@"
}

# A fresh prefix each run: nothing registered by an earlier run can make a
# check pass, and making one takes well under a minute.
make_prefix() {
  wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX"
  $wine wineboot -i >/dev/null 2>&1 && wineserver -w
  [ -f "$WINEPREFIX/system.reg" ]
}

# Runs a check and requires its closing line with no failure.
require_closing_line() {  # require_closing_line LOG COMMAND...
  local log=$1; shift
  "$@" >"$log" 2>&1
  local status=$?
  local closing; closing=$(tr -d '\r' <"$log" | grep -E '^[0-9]+ passed, [0-9]+ failed$' | tail -1)
  echo "    $(basename "$log" .log): ${closing:-no closing line} (exit $status)"
  if [ -z "$closing" ] || [ "${closing#* passed, }" != "0 failed" ] || [ $status -ne 0 ]; then
    tr -d '\r' <"$log" | grep -E 'FAILED|fail|rror' | head -40 | sed 's/^/      /'
    return 1
  fi
}

test_programs() {
  local ok=0
  for program in automation_tests recognition_tests forms_tests automation_windows_tests; do
    require_closing_line "$work/$program.log" $wine "$build64/bin/$program.exe" || ok=1
  done
  return $ok
}

# The forms as real windows need a display: a virtual one (Xvfb) on a free
# display number, used by this step alone and taken down after it. Wine
# draws the window frames itself (there is no window manager), and the
# screenshots the test program takes become PNGs in $shots.
shots=$build64/screenshots
forms_on_virtual_display() {
  if ! command -v Xvfb >/dev/null; then
    echo "    forms_windows_tests: skipped, Xvfb is not installed (./run windows installs it)"
    return 0
  fi
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  local display_file; display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$work/xvfb.log" 2>&1 &
  local xvfb=$!
  local waited=0
  while [ ! -s "$display_file" ] && [ $waited -lt 100 ] && kill -0 $xvfb 2>/dev/null; do sleep 0.1; waited=$((waited + 1)); done
  local display; display=$(tr -d '\n' <"$display_file"); rm -f "$display_file"
  if [ -z "$display" ]; then
    echo "    Xvfb did not start; see $work/xvfb.log" >&2
    kill $xvfb 2>/dev/null
    return 1
  fi
  rm -rf "$shots" && mkdir -p "$shots"
  local status=0
  DISPLAY=:$display $wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  DISPLAY=:$display TAGWRIGHT_SCREENSHOTS=$(windows_path "$shots") require_closing_line "$work/forms_windows_tests.log" \
    timeout 600 $wine "$build64/bin/forms_windows_tests.exe" || status=1
  wineserver -k 2>/dev/null; wineserver -w 2>/dev/null
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
  for picture in "$shots"/*.bmp; do
    [ -e "$picture" ] || continue
    bmptopnm "$picture" 2>/dev/null | pnmtopng >"${picture%.bmp}.png" 2>/dev/null && rm -f "$picture"
  done
  echo "    screenshots: $(cd "$shots" && ls *.png 2>/dev/null | tr '\n' ' ')in $shots"
  return $status
}

# The component installed as a user installs it: the DLL alone, with its
# lists beside it.
install_home() {
  mkdir -p "$home" && cp "$build64/bin/tagwright.dll" "$home/" && cp -r "$root/windows/tests/Lists" "$home/"
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

register() { $wine regsvr32 /s "$(windows_path "$home/tagwright.dll")"; }
unregister() { $wine regsvr32 /s /u "$(windows_path "$home/tagwright.dll")"; }

clients() {
  local ok=0
  for script in office_client.vbs office_client.js; do
    cp "$root/windows/tests/$script" "$work/"
    require_closing_line "$work/$script.log" $wine cscript //nologo "$(windows_path "$work/$script")" || ok=1
  done
  require_closing_line "$work/office_client.log" $wine "$build64/bin/office_client.exe" || ok=1
  return $ok
}

# Every key the registration writes, there after regsvr32 and gone after
# regsvr32 /u.
registry_keys=(
  'HKCR\CLSID\{48E02425-D8AC-4058-8140-1574A5D934AB}'
  'HKCR\CLSID\{AF849D33-0A25-4C8F-BD47-A701B8806DE8}'
  'HKCR\Orvello.SmartTagRecognizerMeridel'
  'HKCR\Orvello.SmartTagActionMeridel'
  'HKCR\TypeLib\{11487F55-253D-4212-AE4B-EA1BD1BEC943}'
  'HKCR\Interface\{02CA4038-5541-4397-A474-A62A21BCC23B}'
  'HKCU\Software\Microsoft\Office\Common\Smart Tag\Recognizers\{48E02425-D8AC-4058-8140-1574A5D934AB}'
  'HKCU\Software\Microsoft\Office\Common\Smart Tag\Actions\{AF849D33-0A25-4C8F-BD47-A701B8806DE8}'
)
registry_check() {  # registry_check present|absent
  local passed=0 failed=0
  for key in "${registry_keys[@]}"; do
    if $wine reg query "$key" >/dev/null 2>&1; then local found=present; else local found=absent; fi
    if [ "$found" = "$1" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "key $found: $key"; fi
  done
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
}
registered() { require_closing_line "$work/registered.log" registry_check present; }
unregistered() { require_closing_line "$work/unregistered.log" registry_check absent; }

home=$work/home
rm -rf "$work" && mkdir -p "$work"
targets64=(automation_tests recognition_tests forms_tests automation_windows_tests forms_windows_tests tagwright
           office_client)
step "pugixml source package" fetch_pugixml
step "cross-build x86_64" cross_build "$build64" mingw-x86_64.cmake "${targets64[@]}"
step "cross-build i686 (DLL)" cross_build "$build32" mingw-i686.cmake tagwright
step "Wine prefix (wineboot -i)" make_prefix
step "test programs under Wine" test_programs
step "forms on a virtual display" forms_on_virtual_display
step "install (DLL and Lists)" install_home
step "regsvr32" register
step "keys written" registered
step "clients: VBScript, JScript, C++" clients
step "regsvr32 /u" unregister
step "no key left" unregistered
finish
