#!/usr/bin/env bash
# The recognizer benchmark on both systems, side by side: the self-timing
# program recognition_timing built for Linux (build-release) and for 64-bit
# Windows (build-windows-x86_64, run under Wine). Not part of CI.
#
#   bench/recognition-under-wine.sh [ROUNDS]
#
# Needs what `./run windows` installs and fetches (mingw-w64, Wine, the
# pugixml source package); run that once first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rounds=${1:-5}
case "$rounds" in ''|*[!0-9]*) echo "usage: bench/recognition-under-wine.sh [ROUNDS]" >&2; exit 2 ;; esac
jobs=$(( $(nproc 2>/dev/null || echo 2) / 2 )); [ "$jobs" -ge 1 ] || jobs=1
pugixml=${TAGWRIGHT_CACHE:-$HOME/.cache/tagwright}/pugixml/pugixml-1.13
if ! command -v x86_64-w64-mingw32-g++ >/dev/null || ! command -v wine >/dev/null || [ ! -f "$pugixml/src/pugixml.cpp" ]; then
  echo "recognition-under-wine: the Windows tools or the pugixml source are missing; run ./run windows once" >&2
  exit 1
fi

linux_build=$root/build-release
windows_build=$root/build-windows-x86_64
cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$linux_build" -j "$jobs" --target recognition_timing
cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DTAGWRIGHT_PUGIXML_SOURCE="$pugixml" >/dev/null
cmake --build "$windows_build" -j "$jobs" --target recognition_timing

export WINEPREFIX=$windows_build/wine-prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i >/dev/null 2>&1 && wineserver -w
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "Linux: $(uname -sr), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$linux_build/bin/recognition_timing" "$rounds" >"$out/linux"
wine "$windows_build/bin/recognition_timing.exe" "$rounds" | tr -d '\r' >"$out/wine"
wineserver -k 2>/dev/null || true
# One line per case: Linux and Wine microseconds per text, and their ratio.
printf '%-24s %7s %14s %14s %11s\n' case terms "linux us" "wine us" "wine/linux"
paste "$out/linux" "$out/wine" | awk 'NR > 1 { printf "%-24s %7s %14.2f %14.2f %10.2fx\n", $1, $2, $3, $8, $8 / $3 }'
