#!/usr/bin/env python3
"""Prints a digest of the cells of a workbook's first sheet whose name starts
with PREFIX, or compares two workbooks' such sheets cell by cell.

    xlsx_cells.py PREFIX A.xlsx B.xlsx   exit 0 when the cells are the same

A cell is its reference, its value (shared and inline strings alike, numbers
as numbers) and the number format it shows with."""
import itertools
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
BUILT_IN_FORMATS = {0: "General", 14: "m/d/yyyy"}


def sheet_path(package, prefix):
    book = ET.fromstring(package.read("xl/workbook.xml"))
    rels = ET.fromstring(package.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    for sheet in book.iter(NS + "sheet"):
        if sheet.get("name").startswith(prefix):
            return "xl/" + targets[sheet.get(REL + "id")].lstrip("/").removeprefix("xl/")
    sys.exit(f"no sheet named {prefix}... in the workbook")


def formats(package):
    styles = ET.fromstring(package.read("xl/styles.xml"))
    codes = dict(BUILT_IN_FORMATS)
    for fmt in styles.iter(NS + "numFmt"):
        codes[int(fmt.get("numFmtId"))] = fmt.get("formatCode")
    xfs = styles.find(NS + "cellXfs")
    return [codes.get(int(xf.get("numFmtId", 0)), "?") for xf in xfs]


def cells(path, prefix):
    with zipfile.ZipFile(path) as package:
        shared = []
        if "xl/sharedStrings.xml" in package.namelist():
            for si in ET.fromstring(package.read("xl/sharedStrings.xml")).iter(NS + "si"):
                shared.append("".join(t.text or "" for t in si.iter(NS + "t")))
        style_formats = formats(package)
        with package.open(sheet_path(package, prefix)) as sheet:
            for _, c in ET.iterparse(sheet):
                if c.tag != NS + "c":
                    continue
                kind = c.get("t", "n")
                v = c.find(NS + "v")
                if kind == "s":
                    value = shared[int(v.text)]
                elif kind == "inlineStr":
                    value = "".join(t.text or "" for t in c.iter(NS + "t"))
                elif kind == "b":
                    value = v.text == "1"
                elif kind == "str":
                    value = v.text or ""
                else:
                    value = float(v.text)
                yield c.get("r"), value, style_formats[int(c.get("s", 0))]
                c.clear()


def main():
    prefix, first, second = sys.argv[1:4]
    count = 0
    for a, b in itertools.zip_longest(cells(first, prefix), cells(second, prefix)):
        if a != b:
            sys.exit(f"cells differ: {a} in {first}, {b} in {second}")
        count += 1
    print(f"{count} cells the same")


if __name__ == "__main__":
    main()
