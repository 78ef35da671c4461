"""Tagwright inside a real, headless LibreOffice: installs tagwright.oxt into
fresh profiles and checks, from tables of cases, what Writer and Calc
documents show and what the verbs do. Prints one line per case and last
"N passed, N failed"; exits non-zero when a case failed.

usage: /usr/bin/python3 driver.py --oxt build/bin/tagwright.oxt --tagwright build/bin/tagwright
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse

import uno
from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

from office import Office, poll
from smart_tags import CollectingMarkup, paragraph_tags, state_at_cursor, utf16_length

TAG_TYPE = "my-company-com#brisklet"
RECOGNIZER = "org.tagwright.libreoffice.SmartTagRecognizer"
ACTION = "org.tagwright.libreoffice.SmartTagAction"
MENU_SETTING = "/org.tagwright.Tagwright/Menu"
WAIT = 60  # seconds any one thing may take before the case fails (CI machines are slow)

# Paragraphs of a Writer document; each must carry the tags that
# "tagwright recognize" gives for the same text and lists.
WRITER_CASES = [
    ("case variants", "Acme Ltd, ACME LTD and acme ltd."),
    ("a term inside a word", "XAcme Ltdx and tidewaymarine."),
    ("accents", "Café Lumière pays Crédit Léger SA."),
    ("a character outside the BMP before the term", "\U0001F600 Harbor View Hotel \U0001F600"),
    ("a paragraph split at a script change", "日本 Acme Ltd 東京 Tideway Marine"),
    ("the built-in words", "Korvane links"),
    ("no term", "Nothing to mark here."),
]

# Calc cell texts: LibreOffice 7.4's Calc never asks smart tag recognizers,
# so the driver hands the cells to the installed recognizer as Calc would.
CALC_CASES = [
    ("a cell with two terms", "Acme Ltd / Tideway Marine"),
    ("a cell with an accented term", "für Café Lumière"),
    ("a cell with a character outside the BMP", "\U0001F4DE Keystone Builders"),
]

ALL_VERBS = ["Link to Contact", "Generate Tags From ACT!", "Attach to Contact", "Contact Web Site",
             "Contact Details", "Lookup ACT!"]


class Driver:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.passed = 0
        self.failed = 0

    def check(self, name, body):
        try:
            problem = body()
        except Exception as error:  # a case that raises fails; the others still run
            problem = "%s: %s" % (type(error).__name__, error)
            if self.args.verbose:
                traceback.print_exc()
        if problem:
            self.failed += 1
            print("FAIL %s: %s" % (name, problem), flush=True)
            self.args.keep = True
        else:
            self.passed += 1
            print("ok   %s" % name, flush=True)

    def tagwright(self, home, *arguments):
        result = subprocess.run([self.args.tagwright, "--home", home] + list(arguments), capture_output=True,
                                text=True, check=True)
        return result.stdout

    def expected_tags(self, home, text):
        tags = json.loads(self.tagwright(home, "recognize", "--json", text))
        return {(tag["position"] - 1, tag["length"]) for tag in tags if tag["type"] == TAG_TYPE}

    # --- the office with lists and the demo database ---------------------

    def run_with_lists(self):
        home = os.path.join(self.work, "home")
        self.tagwright(home, "init", "--demo")
        office = Office(self.work, "lists", {"TAGWRIGHT_HOME": home})
        try:
            office.install(self.args.oxt)
            writer = office.new_document("swriter")
            paragraphs = self.fill(writer, [text for _, text in WRITER_CASES])
            for (name, text), paragraph in zip(WRITER_CASES, paragraphs):
                self.check("Writer: " + name, lambda: self.tags_match(office, writer, paragraph, home))
            self.check("Writer: an edit that removes a term removes its tag",
                       lambda: self.edit_removes_tag(office, writer, paragraphs[0], home))
            for name, text in CALC_CASES:
                self.check("Calc: " + name, lambda: self.cell_tags_match(office, home, text))
            self.check("menu: Link to Contact only, under Korvane For Tessera",
                       lambda: self.menu_is(office, writer, ["Link to Contact"]))
            office.set_setting(MENU_SETTING, "OfferAllVerbs", True)
            self.check("menu: every verb that works here when OfferAllVerbs is set",
                       lambda: self.menu_is(office, writer, ALL_VERBS))
            office.set_setting(MENU_SETTING, "OfferAllVerbs", False)
            self.check("verb 1 in an unsaved document asks for saving and writes no entry",
                       lambda: self.verb1_unsaved(office, writer, home))
            self.check("verb 1 writes the journal entry linking the document's real path",
                       lambda: self.verb1_saved(office, writer, home))
            self.check("verb 8 writes the contact's details into the real Calc cells",
                       lambda: self.verb8_calc(office, home))
            self.check("verb 7 runs without a document", lambda: self.verb_without_document(office, 7))
            self.check("LibreOffice is still running", lambda: None if office.alive() else "it ended")
        finally:
            office.stop()

    def fill(self, document, texts):
        text = document.getText()
        cursor = text.createTextCursor()
        for index, paragraph in enumerate(texts):
            if index:
                text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
            text.insertString(cursor, paragraph, False)
        paragraphs = text.createEnumeration()
        return [paragraphs.nextElement() for _ in texts]

    def wait_for_tags(self, office, document, paragraph, want):
        got = set()

        def settled():
            nonlocal got
            got = paragraph_tags(office, document, paragraph)
            return got == want
        try:
            poll(settled, WAIT, "the tags")
            return None
        except TimeoutError:
            return "want %s, got %s" % (sorted(want), sorted(got))

    def tags_match(self, office, document, paragraph, home):
        return self.wait_for_tags(office, document, paragraph, self.expected_tags(home, paragraph.getString()))

    def edit_removes_tag(self, office, document, paragraph, home):
        search = document.createSearchDescriptor()
        search.SearchString = "Acme"
        search.SearchCaseSensitive = True
        document.findFirst(search).setString("Acne")
        want = self.expected_tags(home, paragraph.getString())
        if len(want) != 2:
            return "the edit should leave two of three tags, the lists give %s" % sorted(want)
        return self.wait_for_tags(office, document, paragraph, want)

    def cell_tags_match(self, office, home, text):
        calc = office.new_document("scalc")
        try:
            cell = calc.getSheets().getByIndex(0).getCellRangeByName("B2")
            cell.setString(text)
            recognizer = office.create(RECOGNIZER)
            markup = CollectingMarkup()
            mode = uno.Enum("com.sun.star.smarttags.SmartTagRecognizerMode", "CELL")
            locale = uno.createUnoStruct("com.sun.star.lang.Locale")
            recognizer.recognize(cell.getString(), 0, utf16_length(cell.getString()), mode, locale, markup, "Calc",
                                 calc.getCurrentController(), None)
            got = {(start, length) for kind, start, length in markup.tags if kind == TAG_TYPE}
            want = self.expected_tags(home, text)
            return None if got == want and want else "want %s, got %s" % (sorted(want), sorted(got))
        finally:
            calc.close(True)

    def tag_state(self, office, document, word):
        search = document.createSearchDescriptor()
        search.SearchString = word
        search.SearchCaseSensitive = True
        found = document.findFirst(search)
        cursor = document.getCurrentController().getViewCursor()
        cursor.gotoRange(found.getStart(), False)
        cursor.goRight(1, False)
        return poll(lambda: state_at_cursor(office, document), WAIT, "a tag on " + word)

    def menu_is(self, office, document, want):
        state = self.tag_state(office, document, "Tideway")
        action = state["ActionComponents"][0][0]
        controller, locale = state["Controller"], state["Locale"]
        caption = action.getSmartTagCaption(0, locale)
        if caption != "Korvane For Tessera":
            return "the menu's caption is %r" % caption
        ids = [action.getActionID(TAG_TYPE, index, controller)
               for index in range(action.getActionCount(TAG_TYPE, controller, state["StringKeyMaps"][0]))]
        got = [action.getActionCaptionFromID(verb, state["ApplicationName"], locale, None, "", "", controller, None)
               for verb in ids]
        names = [action.getActionNameFromID(verb, controller) for verb in ids]
        if got != want:
            return "want %s, got %s" % (want, got)
        if not all(name.startswith("ACT!") for name in names):
            return "verb names %s" % names
        return None

    def invoke_from_menu(self, office, document, word, verb):
        """Runs `verb` on the tag at `word` as LibreOffice's tag menu does."""
        state = self.tag_state(office, document, word)
        action = state["ActionComponents"][0][0]
        action.invokeAction(verb, state["ApplicationName"], state["Controller"], state["TextRange"],
                            state["StringKeyMaps"][0], state["RangeText"], "", state["Locale"])

    def verb1_unsaved(self, office, document, home):
        before = office.log().count("Please Save WorkBook Before Proceding !")
        self.invoke_from_menu(office, document, "Tideway", 1)
        poll(lambda: office.log().count("Please Save WorkBook Before Proceding !") > before, WAIT,
             "the save message in the log")
        entries = glob.glob(os.path.join(home, "Journal", "*.ics"))
        return "journal entries were written: %s" % entries if entries else None

    def verb1_saved(self, office, document, home):
        folder = os.path.join(self.work, "Angebote 2025")
        os.makedirs(folder)
        path = os.path.join(folder, "Angebot für Müller.odt")
        document.storeAsURL(uno.systemPathToFileUrl(path), ())
        self.invoke_from_menu(office, document, "Tideway", 1)
        entries = poll(lambda: glob.glob(os.path.join(home, "Journal", "*.ics")), WAIT, "a journal entry")
        with open(entries[0], encoding="utf-8") as entry:
            lines = entry.read().replace("\r\n ", "").replace("\n ", "").splitlines()
        fields = {line.split(":", 1)[0].split(";")[0]: line.split(":", 1)[1] for line in lines if ":" in line}
        attached = urllib.parse.unquote(urllib.parse.urlparse(fields.get("ATTACH", "")).path)
        if attached != path:
            return "the entry links %r, not %r" % (fields.get("ATTACH"), path)
        if fields.get("SUMMARY") != "Angebot für Müller.odt":
            return "the entry's subject is %r" % fields.get("SUMMARY")
        return None

    def verb8_calc(self, office, home):
        transcript = json.loads(self.tagwright(home, "invoke", "8", "--app", "excel", "--text", "Alice Walker",
                                               "--json"))
        want = {event["address"].replace("$", ""): "" if event["values"] is None else str(event["values"])
                for event in transcript["events"]
                if event["kind"] == "cells_written" and event["address"] != "$A$1"}
        calc = office.new_document("scalc")
        try:
            sheet = calc.getSheets().getByIndex(0)
            sheet.getCellRangeByName("A1").setString("Alice Walker")
            action = office.create(ACTION)
            locale = uno.createUnoStruct("com.sun.star.lang.Locale")
            action.invokeAction(8, "Calc", calc.getCurrentController(), sheet.getCellRangeByName("A1"), None,
                                "Alice Walker", "", locale)
            got = {address: sheet.getCellRangeByName(address).getString() for address in want}
            if len(want) != 6 or got != want:
                return "want %s, got %s" % (want, got)
            untouched = sheet.getCellRangeByName("B1:C12").getDataArray()
            if any(value != "" for row in untouched for value in row):
                return "cells outside the form were written"
            return None
        finally:
            calc.close(True)

    def verb_without_document(self, office, verb):
        action = office.create(ACTION)
        locale = uno.createUnoStruct("com.sun.star.lang.Locale")
        action.invokeAction(verb, "Writer", None, None, None, "Alice Walker", "", locale)
        endings = ("Tagwright: verb %d done" % verb, "Tagwright: verb %d failed" % verb)
        outcome = poll(lambda: [line for line in office.log().splitlines() if line.startswith(endings)], WAIT,
                       "the verb's outcome in the log")
        return None if outcome[-1] == "Tagwright: verb %d done" % verb else outcome[-1]

    # --- the office whose home has no lists ------------------------------

    def run_without_lists(self):
        home = os.path.join(self.work, "home-without-lists")
        os.makedirs(home)
        office = Office(self.work, "no-lists", {"TAGWRIGHT_HOME": home})
        try:
            office.install(self.args.oxt)
            writer = office.new_document("swriter")
            paragraph = self.fill(writer, ["Acme Ltd and Tideway Marine"])[0]

            def clear_log_line():
                poll(lambda: "cannot load the term lists from " + os.path.join(home, "Lists") in office.log(), WAIT,
                     "the log line about the lists")
                tags = paragraph_tags(office, writer, paragraph)
                if tags:
                    return "tags were marked: %s" % sorted(tags)
                writer.getText().getEnd().setString(" more")
                return None if office.alive() else "LibreOffice ended"
            self.check("a missing list folder: a clear line in the log, no tags, no crash", clear_log_line)
        finally:
            office.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--oxt", required=True)
    parser.add_argument("--tagwright", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder (profiles, logs, homes)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tagwright-lo-")
    driver = Driver(args, work)
    started = time.monotonic()
    try:
        for session in (driver.run_with_lists, driver.run_without_lists):
            try:
                session()
            except Exception as error:
                driver.failed += 1
                print("FAIL %s: %s: %s (logs in %s)" % (session.__name__, type(error).__name__, error, work))
                args.keep = True
    finally:
        if args.keep:
            print("scratch folder kept: %s" % work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print("time %.1fs" % (time.monotonic() - started))
    print("%d passed, %d failed" % (driver.passed, driver.failed))
    return 1 if driver.failed else 0


if __name__ == "__main__":
    sys.exit(main())
