// JScript plays Office against the registered component: the recognizer by
// ProgID with JScript objects as the recognizer site and property bag, on
// text outside the ANSI code page (positions and lengths in UTF-16 units,
// the tags of the Linux build), and the action's methods by name.
// Ends with the closing line "N passed, N failed", which the runner requires.
var passed = 0, failed = 0;
function check(name, actual, expected) {
  if (actual === expected) {
    passed++;
  } else {
    failed++;
    WScript.Echo("FAILED " + name + ": got [" + actual + "], expected [" + expected + "]");
  }
}

// A site that records each commit as "type@start+length#bag".
function makeSite() {
  var site = { commits: "", bags: 0 };
  site.GetNewPropertyBag = function () {
    site.bags++;
    return { serial: site.bags, Count: 0 };
  };
  site.CommitSmartTag = function (name, start, length, properties) {
    site.commits += name + "@" + start + "+" + length + "#" + properties.serial + ";";
  };
  return site;
}

function tags(recognizer, text) {
  var site = makeSite();
  recognizer.Recognize(text, 8, 1033, site);
  return site.commits;
}

var type = "my-company-com#brisklet";
var recognizer = new ActiveXObject("Orvello.SmartTagRecognizerMeridel");
check("ProgId", recognizer.ProgId, "Orvello.SmartTagRecognizerMeridel");
check("SmartTagName", recognizer.SmartTagName(1), type);

// "Größe: MÜLLER und Müller 😀 acme": upper-case umlauts match the list's
// "Müller", and the emoji counts two units, so "acme" starts at 29.
var text = "Gr\u00f6\u00dfe: M\u00dcLLER und M\u00fcller \ud83d\ude00 acme";
check("Recognize non-ASCII", tags(recognizer, text),
      type + "@29+4#1;" + type + "@8+6#2;" + type + "@19+6#3;");
check("Recognize accounts", tags(recognizer, "Acme Ltd ordered from Northwind"),
      type + "@1+4#1;" + type + "@23+9#2;");

// The action's automation methods by name; errors reach the script's
// exception with Visual Basic's number in the low word.
var action = new ActiveXObject("Orvello.SmartTagActionMeridel");
try {
  action.GetWebdata(7, "Word.Application", null, makeSite(), "Acme", "", "C:\\Act\\Sales.dbf");
  check("GetWebdata without ACT!", "no error", "error 429");
} catch (e) {
  check("GetWebdata without ACT! number", e.number & 0xFFFF, 429);
  check("GetWebdata without ACT! names the class", e.description.indexOf("ACTOLE.DATABASE") >= 0, true);
}
try {
  action.NoSuchMethod();
  check("unknown member", "no error", "error 438");
} catch (e) {
  check("unknown member", e.number & 0xFFFF, 438);
}

WScript.Echo(passed + " passed, " + failed + " failed");
