"""Reading what Writer holds: the smart tag at the view cursor, as the tag's
menu sees it (the status of .uno:OpenSmartTagMenuOnCursor), and from that
the tags of a whole paragraph. Offsets are UTF-16 units, as LibreOffice
counts them. Also a markup of the driver's own, for handing the recognizer
text that LibreOffice itself never marks (Calc cells)."""
import uno
import unohelper
from com.sun.star.container import XStringKeyMap
from com.sun.star.frame import XStatusListener
from com.sun.star.text import XTextMarkup

SMARTTAG = uno.getConstantByName("com.sun.star.text.TextMarkupType.SMARTTAG")


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


class _StatusCatcher(unohelper.Base, XStatusListener):
    def __init__(self):
        self.events = []

    def statusChanged(self, event):
        self.events.append(event)

    def disposing(self, source):
        pass


def state_at_cursor(office, document):
    """The tag state at the view cursor as a dict (TextRange, RangeText,
    ActionComponents, StringKeyMaps, Controller, ApplicationName, Locale),
    or None when there is no tag there."""
    transformer = office.create("com.sun.star.util.URLTransformer")
    url = uno.createUnoStruct("com.sun.star.util.URL")
    url.Complete = ".uno:OpenSmartTagMenuOnCursor"
    _, url = transformer.parseStrict(url)
    dispatch = document.getCurrentController().getFrame().queryDispatch(url, "", 0)
    if dispatch is None:
        return None
    catcher = _StatusCatcher()
    dispatch.addStatusListener(catcher, url)
    dispatch.removeStatusListener(catcher, url)
    if not catcher.events or not catcher.events[-1].IsEnabled:
        return None
    state = catcher.events[-1].State
    state = state.value if hasattr(state, "value") else state
    return {prop.Name: prop.Value for prop in state}


def paragraph_tags(office, document, paragraph):
    """The (start, length) spans of the tags in `paragraph`, found by moving
    the view cursor over every character."""
    text = document.getText()
    cursor = document.getCurrentController().getViewCursor()
    cursor.gotoRange(paragraph.getStart(), False)
    spans = set()
    characters = len(paragraph.getString())  # goRight steps over a whole surrogate pair
    for step in range(characters + 1):
        state = state_at_cursor(office, document)
        if state:
            before = text.createTextCursorByRange(paragraph.getStart())
            before.gotoRange(state["TextRange"].getStart(), True)
            spans.add((utf16_length(before.getString()), utf16_length(state["RangeText"])))
        if step < characters:
            cursor.goRight(1, False)
    return spans


class _KeyMap(unohelper.Base, XStringKeyMap):
    def __init__(self):
        self.values = {}

    def getValue(self, key):
        return self.values[key]

    def hasValue(self, key):
        return key in self.values

    def insertValue(self, key, value):
        self.values[key] = value

    def getCount(self):
        return len(self.values)

    def getKeyByIndex(self, index):
        return list(self.values)[index]

    def getValueByIndex(self, index):
        return list(self.values.values())[index]


class CollectingMarkup(unohelper.Base, XTextMarkup):
    """Keeps what a recognizer commits, as (type, start, length)."""

    def __init__(self):
        self.tags = []

    def getMarkupInfoContainer(self):
        return _KeyMap()

    def commitStringMarkup(self, kind, identifier, start, length, container):
        if kind == SMARTTAG:
            self.tags.append((identifier, start, length))

    def commitTextRangeMarkup(self, kind, identifier, text_range, container):
        pass
