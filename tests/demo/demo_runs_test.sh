#!/usr/bin/env bash
# The demo runs to the end without input and leaves every output it names;
# played again on the same home, it starts from fresh demo databases (the
# same records get the same ids) and keeps the home's other files.
set -euo pipefail
tagwright=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$home" "$logs"' EXIT
fail() { echo "demo output missing or broken: $*" >&2; exit 1; }
play() {  # play LOG
  TAGWRIGHT_DEMO_HOME="$home" "$root/tools/demo.sh" "$tagwright" </dev/null >"$1" 2>&1 || { cat "$1"; exit 1; }
  # A step that fails prints its error and the demo goes on: none may.
  # Notes and warnings (such as the demo's companies with "&") are no failure.
  local failed
  failed=$(grep "^tagwright: " "$1" | grep -v "^tagwright: \(note\|warning\): " || true)
  [ -z "$failed" ] || fail "a step failed: $failed"
}
records_added() { grep -o "act_record_added: set=[A-Za-z]* id=[0-9]*" "$1" || true; }

play "$logs/first"
records_added "$logs/first" | grep -q "set=NOTEHISTORY" || fail "the quote's note (verb 5)"
[ "$(records_added "$logs/first" | grep -c "set=Sales")" -eq 3 ] || fail "the quote's lines recorded as sales (verb 6)"
echo "a file of the user's own" >"$home/Documents/Mine.txt"
play "$logs/second"
[ "$(records_added "$logs/second")" = "$(records_added "$logs/first")" ] ||
  fail "the second run added its records to the first run's database"
[ -s "$home/Documents/Mine.txt" ] || fail "the user's own file in the home"
for list in AccountsTagKV AccountsTagZM OdbcSmartTagKV OdbcSmartTagZM; do
  [ -s "$home/Lists/$list.xml" ] || fail "$list.xml"
done
ls "$home"/Journal/*.ics >/dev/null 2>&1 || fail "journal entries"
for entry in "$home"/Journal/*.ics; do grep -q "BEGIN:VJOURNAL" "$entry" || fail "$entry"; done
for book in Contact PickList Quote Pivot; do
  [ "$(head -c 2 "$home/Documents/$book.xlsx")" = "PK" ] || fail "$book.xlsx"
done
for report in GetSalesdata GetNotesHistorydata GetActivitydata; do
  [ "$(head -c 2 "$home/Output/$report.xlsx")" = "PK" ] || fail "$report.xlsx"
done
grep -q "<table" "$home/Output/GetSalesdataWord.html" || fail "GetSalesdataWord.html"
[ -d "$home/Mail" ] || fail "the sample mailbox"
echo "demo outputs all present"
