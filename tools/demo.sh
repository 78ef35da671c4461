#!/usr/bin/env bash
# The demo: makes (or reuses) a demo home and shows the recognizer at work.
set -euo pipefail
tagwright=$1
home=${TAGWRIGHT_DEMO_HOME:-$(cd "$(dirname "$0")/.." && pwd)/demo-home}

echo "== Tagwright demo home: $home"
"$tagwright" --home "$home" init
echo
paragraph="Acme Ltd asked for a quote; the link to Northwind's order and the O'Neill account follow. \
MÜLLER confirmed, and ab01 is the supplier code (not AB01x-related)."
echo "== A paragraph typed in a document:"
echo "   $paragraph"
echo
echo "== The tags the recognizer commits (position, length, text):"
"$tagwright" --home "$home" recognize "$paragraph"
echo
echo "== The same as JSON:"
"$tagwright" --home "$home" recognize --json "Korvane and Acme"
echo
echo "The list files are in $home/Lists. Edit AccountsTagKV.xml and run again to mark your own accounts."
