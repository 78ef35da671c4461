#!/usr/bin/env bash
# The demo: makes (or reuses) a demo home and plays the component's day.
# Dialogs and message boxes are answered from tools/demo-answers.json, so it
# runs without a terminal; with --interactive a person answers them.
# Every run starts from fresh demo databases, so the note and the sales the
# day adds are there once however often it is played; the home's other files
# (lists, documents, journal entries, reports) stay.
set -euo pipefail
tagwright=$1
shift || true
interactive=false
[ "${1:-}" = "--interactive" ] && interactive=true
root=$(cd "$(dirname "$0")/.." && pwd)
home=${TAGWRIGHT_DEMO_HOME:-$root/demo-home}
answers=$(mktemp)
trap 'rm -f "$answers"' EXIT
sed "s|DEMO_HOME|$home|g" "$root/tools/demo-answers.json" >"$answers"
tw() {
  if $interactive; then "$tagwright" --home "$home" "$@"; else "$tagwright" --home "$home" --answers "$answers" "$@"; fi
}
step() { printf '\n== %s\n' "$*"; }

step "A demo home in $home, with fresh demo ACT! databases"
for database in Demo DemoMultiUser; do
  rm -f "$home/Database/$database.dbf" "$home/Database/$database.dbf-journal" "$home/Database/$database.dbf-wal" \
        "$home/Database/$database.dbf-shm"
done
tw init --demo
mkdir -p "$home/Documents"

paragraph="Acme Ltd asked for a quote; the link to Northwind's order and Café Lumière follow."
step "A paragraph typed in a Word document:"
echo "   $paragraph"
step "The tags the recognizer commits (position, length, text):"
tw recognize "$paragraph"

step "The tag's menu, as Office asks the action provider for it:"
tw menu

step "\"Link to Contact\" on the tag Acme in a saved Word document: an Outlook journal entry"
tw invoke 1 --app word --text Acme --document "$home/Documents/Quote.doc"
step "... and in an Excel workbook that was never saved (the save message; exit status 3 tells a script):"
tw invoke 1 --app excel --text Acme || [ $? -eq 3 ]

if $interactive; then
  step "\"Generate Tags From ACT!\": the connection dialog, then new lists"
  echo "   At the frmODBCLogon> prompt type, one line each (txtPWD alone asks for the password without showing it):"
  echo "     txtDatabase = $home/Database/DemoMultiUser.dbf"
  echo "     txtUID = Chris Morgan"
  echo "     txtPWD = Morgan-Demo-1"
  echo "     click OK"
else
  step "\"Generate Tags From ACT!\": the connection dialog (answered from the demo's answer file), new lists"
fi
tw invoke 2 --app word --text Acme
tw lists promote --yes
step "The regenerated list marks the demo's companies:"
tw recognize "Café Lumière wrote to O'Hara Plumbing about Smith's Hardware."

step "The rest of the day works on the single-user demo database (no log-on)"
tw lists set-database "$home/Database/Demo.dbf"

step "\"Lookup ACT!\": ACT! shows the contacts of Acme Ltd"
tw invoke 9 --app word --text "Acme"

step "\"Contact Details\" (verb 8) for the contact ACT! shows (the tag \"link\"), into a form sheet"
tw invoke 8 --app excel --text link --workbook "$home/Documents/Contact.xlsx" --force | grep -E "cells_written|saved" || true

step "\"Contact Web Site\" (verb 7): one browser window per Acme contact (recorded, not opened)"
tw invoke 7 --app excel --text Acme | grep navigation || true

# The demo's workbooks are its own: each run writes them afresh (--force).
step "A quote sheet: the product pick list (verb 4), then the quote as a note (verb 5) and as sales (verb 6)"
cp "$root/tools/demo-quote.csv" "$home/Documents/Quote.csv"
tw invoke 4 --app excel --text any --csv "$home/Documents/Quote.csv" --workbook "$home/Documents/PickList.xlsx" --force \
  | grep -E "rows_inserted|saved" | tail -2 || true
tw invoke 5 --app excel --text "Alice Walker" --csv "$home/Documents/Quote.csv" --workbook "$home/Documents/Quote.xlsx" --force \
  | grep -E "act_record_added|message_box" || true
tw invoke 6 --app excel --text "Alice Walker" --csv "$home/Documents/Quote.csv" --workbook "$home/Documents/Quote.xlsx" --force \
  | grep -E "act_record_added|message_box" || true

step "The reports of the tagged accounts (all dates): sales, notes/history, activities, and sales to Word"
for report in GetSalesdata GetNotesHistorydata GetActivitydata GetSalesdataWord; do
  tw call "$report" --text Acme --all-dates | grep -E "workbook_saved|word_document_saved" || true
done

step "The Exchange inbox query and the detail view (Form1 opens on the Exchange connection, which is no ACT! database)"
tw call OpenExchange_Calendar | grep -E "^form|message_box" | head -3 || true

step "A pivot table over an ODBC data source (the demo database through the SQLite ODBC driver)"
pivot_home="$home/pivot"
"$tagwright" --home "$pivot_home" init >/dev/null
"$tagwright" --home "$pivot_home" lists set-database "Driver=SQLite3;Database=$home/Database/Demo.dbf;"
"$tagwright" --home "$pivot_home" call InsertPivotTable --app excel --workbook "$home/Documents/Pivot.xlsx" --force \
  --arg text="Demo sales" \
  --arg "strSql=select c.company, c.contact, s.product, substr(s.sale_date,1,4) as year, s.amount from sales s join contacts c on c.record_id = s.contact_id" \
  --arg strPagefield=year --arg strRowfield1=company --arg strRowfield2=contact --arg strColfield=product \
  --arg strDatafield=amount | grep -E "pivot_table_created|saved" || true

step "Where everything is"
echo "   list files:       $home/Lists"
echo "   ACT! databases:   $home/Database"
echo "   journal entries:  $home/Journal/*.ics"
echo "   documents:        $home/Documents (Quote.doc, Contact.xlsx, PickList.xlsx, Quote.xlsx, Pivot.xlsx)"
echo "   reports:          $home/Output"
echo "   mail folder:      $home/Mail"
echo "   Run any step with --json for the full transcript."
