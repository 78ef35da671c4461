' VBScript plays Office and an automation client against the registered
' component: both classes by ProgID, the recognizer's members late-bound with
' a script class as the recognizer site and property bag, the action's
' automation methods by name with variables passed by reference, and errors
' reaching Err.Number, Err.Source and Err.Description.
' Ends with the closing line "N passed, N failed", which the runner requires:
' cscript exits 0 even when a script dies on an uncaught error.
Option Explicit

Dim passed, failed
passed = 0
failed = 0

Sub Check(name, actual, expected)
  If actual = expected Then
    passed = passed + 1
  Else
    failed = failed + 1
    WScript.Echo "FAILED " & name & ": got [" & actual & "], expected [" & expected & "]"
  End If
End Sub

' The host's property bag of one tag. Wine 8's VBScript takes neither arrays
' as class members nor several members in one declaration, hence the
' dictionary and one declaration a line.
Class PropertyBag
  Public Serial
  Private entries
  Private Sub Class_Initialize()
    Set entries = CreateObject("Scripting.Dictionary")
  End Sub
  Public Property Get Count()
    Count = entries.Count
  End Property
  Public Function Read(key)
    Read = ""
    If entries.Exists(key) Then Read = entries(key)
  End Function
  Public Sub Write(key, value)
    entries(key) = value
  End Sub
End Class

' The recognizer site: records each commit as "type@start+length#bag", where
' bag is the serial number of the property bag it made for the tag.
Class RecognizerSite
  Public Commits
  Public Bags
  Private Sub Class_Initialize()
    Commits = ""
    Bags = 0
  End Sub
  Public Function GetNewPropertyBag()
    Bags = Bags + 1
    Dim bag
    Set bag = New PropertyBag
    bag.Serial = Bags
    Set GetNewPropertyBag = bag
  End Function
  Public Sub CommitSmartTag(name, start, length, properties)
    Commits = Commits & name & "@" & start & "+" & length & "#" & properties.Serial & ";"
  End Sub
End Class

Function Tags(recognizer, text)
  Dim site
  Set site = New RecognizerSite
  recognizer.Recognize text, 8, 1033, site
  Tags = site.Commits
End Function

Const kType = "my-company-com#brisklet"

' ---- The recognizer, as Office sees it through its dual ISmartTagRecognizer.
Dim recognizer
Set recognizer = CreateObject("Orvello.SmartTagRecognizerMeridel")
Check "ProgId", recognizer.ProgId, "Orvello.SmartTagRecognizerMeridel"
Check "Name", recognizer.Name(1033), "Tessera(Korvane)"
Check "Desc", recognizer.Desc(1033), "Directs users to related Korvane sites"
Check "SmartTagCount", recognizer.SmartTagCount, 1
Check "SmartTagName(1)", recognizer.SmartTagName(1), kType
Check "SmartTagName(2)", recognizer.SmartTagName(2), ""
Check "SmartTagDownloadURL", recognizer.SmartTagDownloadURL(1), ""

' The tags of the Linux build for the same texts and lists: slot order
' (built-in words, then the account list), then position.
Check "Recognize accounts", Tags(recognizer, "Acme Ltd ordered from Northwind"), _
      kType & "@1+4#1;" & kType & "@23+9#2;"
Check "Recognize inside words", Tags(recognizer, "Order AB01 and ab01x"), kType & "@7+4#1;" & kType & "@16+4#2;"
Check "Recognize built-in word", Tags(recognizer, "Link, linkage"), kType & "@1+4#1;" & kType & "@7+4#2;"
Check "Recognize spaces and quote", Tags(recognizer, "O'Neill met Harbour Lights at Quarry   Quay"), _
      kType & "@1+7#1;" & kType & "@13+14#2;" & kType & "@31+13#3;"
Check "Recognize nothing", Tags(recognizer, "nothing to see"), ""

' ---- The action class: its IDispatch is the default interface.
Dim action
Set action = CreateObject("Orvello.SmartTagActionMeridel")

Dim verb, app, oex, properties, text, xml, db, result
verb = 7
app = "Word.Application.10"
Set oex = Nothing
Set properties = New PropertyBag
text = "Acme"
xml = "<xml/>"
db = "C:\Act\Sales.dbf"

' A method that needs ACT!'s database object, which is not installed: 429,
' named, from the component's runtime; the variables passed by reference
' keep their values and types.
On Error Resume Next
Set properties.Serial = Nothing
result = action.GetWebdata(verb, app, oex, properties, text, xml, db)
Check "GetWebdata without ACT! Err.Number", Err.Number, 429
Check "GetWebdata without ACT! Err.Source", Err.Source, "CreateObject"
Check "GetWebdata without ACT! names the class", InStr(Err.Description, "ACTOLE.DATABASE") > 0, True
Err.Clear
' A procedure that works on Excel, given no Excel: 91 before anything is done.
result = action.GetContactdata(verb, app, oex, properties, text, xml, db)
Check "GetContactdata without Excel", Err.Number, 91
Err.Clear
On Error GoTo 0
Check "by reference: VerbID", verb, 7
Check "by reference: VerbID type", TypeName(verb), "Integer"
Check "by reference: dbName", db, "C:\Act\Sales.dbf"
Check "by reference: oex", oex Is Nothing, True
Check "by reference: Properties", properties.Serial Is Nothing, True

On Error Resume Next
' A member the default interface does not have: 438. Office's ISmartTagAction
' members are reached by vtable, not by name on this interface.
result = action.NoSuchMethod()
Check "unknown member", Err.Number, 438
Err.Clear
result = action.ProgId
Check "ISmartTagAction member by name", Err.Number, 438
Err.Clear
' Too few arguments for a method of the common list.
result = action.GetSalesdata(verb)
Check "missing arguments", Err.Number <> 0, True
Err.Clear
On Error GoTo 0

' Creating the action object again keeps the thread's values: both work.
Dim second
Set second = CreateObject("Orvello.SmartTagActionMeridel")
Check "second action object", InStr(TypeName(second), "SmartTagActionMeridel") > 0, True

WScript.Echo passed & " passed, " & failed & " failed"
