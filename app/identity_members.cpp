/*
 * Maps member names to calls on the two smart tag interfaces, converting the arguments on the way
 * in and wrapping each result in a Variant. AddSharedIdentity fills in the members both interfaces
 * have, and each table function then appends those of its own interface. The tables hold no
 * object: the one to call is passed to each entry as `s`.
 */
#include "identity_members.h"

namespace tw::app {

namespace {

using automation::CallArgs;
using automation::ISmartTagAction;
using automation::ISmartTagRecognizer;
using automation::Variant;

// Reads an optional LocaleID: Name called without arguments becomes Name(1033).
int32_t Locale(const CallArgs& a, size_t position) { return a.Or(position, kHostLocale).ToLong(); }

// The members both interfaces share, in the interfaces' order.
template <class Interface>
void AddSharedIdentity(automation::MemberTable<Interface>& t) {
  // New members go in at their place in the interface, since the order of these calls is meant to
  // match it.
  t.Property("ProgId", [](Interface& s, const CallArgs&) { return Variant(s.ProgId()); });
  t.Method("Name", {"LocaleID"}, [](Interface& s, const CallArgs& a) { return Variant(s.Name(Locale(a, 0))); }, 0);
  t.Method("Desc", {"LocaleID"}, [](Interface& s, const CallArgs& a) { return Variant(s.Desc(Locale(a, 0))); }, 0);
  t.Property("SmartTagCount", [](Interface& s, const CallArgs&) { return Variant(s.SmartTagCount()); });
  t.Method("SmartTagName", {"SmartTagID"},
           [](Interface& s, const CallArgs& a) { return Variant(s.SmartTagName(a[0].ToLong())); });
}

}  // namespace

const automation::MemberTable<ISmartTagRecognizer>& RecognizerIdentityMembers() {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference. The language makes this first call safe from several threads.
  static const automation::MemberTable<ISmartTagRecognizer> table = [] {
    automation::MemberTable<ISmartTagRecognizer> t;
    AddSharedIdentity(t);
    t.Method("SmartTagDownloadURL", {"SmartTagID"},
             [](ISmartTagRecognizer& s, const CallArgs& a) { return Variant(s.SmartTagDownloadURL(a[0].ToLong())); });
    return t;
  }();
  return table;
}

const automation::MemberTable<ISmartTagAction>& ActionIdentityMembers() {
  static const automation::MemberTable<ISmartTagAction> table = [] {
    automation::MemberTable<ISmartTagAction> t;
    AddSharedIdentity(t);
    // The trailing 1 is the position of LocaleID, the one argument here read with a default; a[0]
    // is read without one.
    t.Method(
        "SmartTagCaption", {"SmartTagID", "LocaleID"},
        [](ISmartTagAction& s, const CallArgs& a) { return Variant(s.SmartTagCaption(a[0].ToLong(), Locale(a, 1))); },
        1);
    t.Method("VerbCount", {"SmartTagName"},
             [](ISmartTagAction& s, const CallArgs& a) { return Variant(s.VerbCount(a[0].ToString())); });
    t.Method("VerbID", {"SmartTagName", "VerbIndex"}, [](ISmartTagAction& s, const CallArgs& a) {
      return Variant(s.VerbID(a[0].ToString(), a[1].ToLong()));
    });
    // As above, with LocaleID at position 2.
    t.Method(
        "VerbCaptionFromID", {"VerbID", "ApplicationName", "LocaleID"},
        [](ISmartTagAction& s, const CallArgs& a) {
          return Variant(s.VerbCaptionFromID(a[0].ToLong(), a[1].ToString(), Locale(a, 2)));
        },
        2);
    t.Method("VerbNameFromID", {"VerbID"},
             [](ISmartTagAction& s, const CallArgs& a) { return Variant(s.VerbNameFromID(a[0].ToLong())); });
    return t;
  }();
  return table;
}

}  // namespace tw::app
