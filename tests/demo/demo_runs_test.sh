#!/usr/bin/env bash
# The demo runs to the end without input and leaves every output it names.
set -euo pipefail
tagwright=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
TAGWRIGHT_DEMO_HOME="$home" "$root/tools/demo.sh" "$tagwright" </dev/null >"$home.log" 2>&1 || {
  cat "$home.log"; rm -f "$home.log"; exit 1; }
log=$(cat "$home.log")
rm -f "$home.log"
fail() { echo "demo output missing or broken: $*" >&2; exit 1; }
# A step that fails prints its error and the demo goes on: none may.
# Notes and warnings (such as the demo's companies with "&") are no failure.
failed=$(grep "^tagwright: " <<<"$log" | grep -v "^tagwright: \(note\|warning\): " || true)
[ -z "$failed" ] || fail "a step failed: $failed"
grep -q "act_record_added: set=Sales" <<<"$log" || fail "the quote's lines recorded as sales"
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
