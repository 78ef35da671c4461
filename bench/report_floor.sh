#!/usr/bin/env bash
# The sales reports side by side with their floor (report_floor.cpp), in one
# run: for each size a home made by `tagwright init --demo --records N`,
# then, alternating, the whole command for GetSalesdata (including the save)
# and the floor writing the same cells with libxlsxwriter, and the same for
# GetSalesdataWord against the same HTML written directly. Prints the best
# of REPEAT wall times, the largest peak memory (maximum resident set), the
# fewest page faults (minor: first touches of memory) and the ratio, by wall
# time and by processor time (user + system: on a busy machine the fairer
# figure). The cells of both workbooks are read back once and compared,
# and the two HTML files must be the same bytes, before anything is timed.
#
#   bench/report_floor.sh [BUILD_DIR] [SIZES...]      (default build-release, 10000 50000 200000)
#   REPEAT=3 by default.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-release}
shift || true
sizes=("${@:-10000 50000 200000}")
read -r -a sizes <<<"${sizes[*]}"
repeat=${REPEAT:-3}
tagwright=$build/bin/tagwright
floor=$build/bin/report_floor
for program in "$tagwright" "$floor"; do
  [ -x "$program" ] || { echo "report_floor.sh: $program is missing; build the release tree first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure OUTPUT_VAR COMMAND...: appends "wall-seconds kilobytes cpu-seconds faults" of one run.
measure() {
  local into=$1
  shift
  /usr/bin/time -f "%e %M %U %S %R" -o "$work/time" "$@" >/dev/null 2>"$work/stderr" ||
    { cat "$work/stderr" >&2; exit 1; }
  printf -v "$into" '%s\n%s' "${!into}" "$(awk '{ printf "%s %s %.2f %s", $1, $2, $3 + $4, $5 }' "$work/time")"
}
best() { grep . | sort -n -k1 | head -1 | cut -d' ' -f1; }
best_cpu() { grep . | sort -n -k3 | head -1 | cut -d' ' -f3; }
peak_mb() { grep . | sort -n -k2 | tail -1 | awk '{printf "%.0f", $2 / 1024}'; }
fewest_faults() { grep . | sort -n -k4 | head -1 | cut -d' ' -f4; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

echo "load: $(uptime | sed 's/.*load average: //')"
printf '| rows | GetSalesdata s (cpu) | floor s (cpu) | ratio (cpu) | peak MB ours | peak MB floor | faults ours / floor | Word s (cpu) | HTML direct s (cpu) | ratio (cpu) |\n'
printf '|---|---|---|---|---|---|---|---|---|---|\n'
for n in "${sizes[@]}"; do
  home=$work/home-$n
  "$tagwright" --home "$home" init --demo --records "$n" >/dev/null
  database=$home/Database/Demo.dbf
  ours=(call GetSalesdata --text link --all-dates --force --output "$work/ours.xlsx")
  word=(call GetSalesdataWord --text link --all-dates --force --output "$work/ours.html")
  # The floor's table has the inserted table's shape: record count + 1 rows,
  # field count + 1 columns.
  html_floor=("$floor" html "$database" "$work/floor.html" "$((n + 1))" 17 "ours.html")
  "$tagwright" --home "$home" "${ours[@]}" >/dev/null
  "$floor" xlsx "$database" "$work/floor.xlsx"
  python3 "$here/xlsx_cells.py" "Sales (" "$work/ours.xlsx" "$work/floor.xlsx" >/dev/null
  "$tagwright" --home "$home" "${word[@]}" >/dev/null
  "${html_floor[@]}"
  cmp -s "$work/ours.html" "$work/floor.html" || { echo "the HTML files differ" >&2; exit 1; }
  xlsx_ours="" xlsx_floor="" html_ours="" html_direct=""
  for _ in $(seq "$repeat"); do
    measure xlsx_ours "$tagwright" --home "$home" "${ours[@]}"
    measure xlsx_floor "$floor" xlsx "$database" "$work/floor.xlsx"
    measure html_ours "$tagwright" --home "$home" "${word[@]}"
    measure html_direct "${html_floor[@]}"
  done
  a=$(best <<<"$xlsx_ours") b=$(best <<<"$xlsx_floor") c=$(best <<<"$html_ours") d=$(best <<<"$html_direct")
  ac=$(best_cpu <<<"$xlsx_ours") bc=$(best_cpu <<<"$xlsx_floor") cc=$(best_cpu <<<"$html_ours")
  dc=$(best_cpu <<<"$html_direct")
  printf '| %s | %s (%s) | %s (%s) | %s (%s) | %s | %s | %s / %s | %s (%s) | %s (%s) | %s (%s) |\n' "$n" "$a" "$ac" "$b" "$bc" \
    "$(ratio "$a" "$b")" "$(ratio "$ac" "$bc")" "$(peak_mb <<<"$xlsx_ours")" "$(peak_mb <<<"$xlsx_floor")" \
    "$(fewest_faults <<<"$xlsx_ours")" "$(fewest_faults <<<"$xlsx_floor")" \
    "$c" "$cc" "$d" "$dc" "$(ratio "$c" "$d")" "$(ratio "$cc" "$dc")"
done
echo "load: $(uptime | sed 's/.*load average: //')"
