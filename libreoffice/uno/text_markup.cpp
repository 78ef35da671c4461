/*
 * Gives automation code access to LibreOffice's string key maps and sets tags on a paragraph.
 * NewPropertyBag wraps a map from the markup object, and Commit takes the map out of the bag again
 * and hands it over with the range to mark. The member table is built once and shared by all bags,
 * each call receiving its bag as self.
 */
#include "text_markup.h"

#include <com/sun/star/text/TextMarkupType.hpp>

#include "automation/error.h"
#include "automation/member_table.h"
#include "uno_text.h"

namespace tw::libreoffice {

using css::uno::Reference;
using automation::CallArgs;
using automation::Variant;

namespace {

// Holds only a reference to the map, so a write through the bag is at once visible to whoever else
// holds that map.
class KeyMapBag : public automation::Automatable<KeyMapBag> {
 public:
  explicit KeyMapBag(Reference<css::container::XStringKeyMap> map) : map_(std::move(map)) {}
  std::string_view TypeName() const override { return "ISmartTagProperties"; }
  const Reference<css::container::XStringKeyMap>& map() const { return map_; }

  static const automation::MemberTable<KeyMapBag>& Members() {
    static const automation::MemberTable<KeyMapBag> table = [] {
      automation::MemberTable<KeyMapBag> t;
      t.Property("Count", [](KeyMapBag& self, const CallArgs&) {
        return Variant(self.map_.is() ? static_cast<int32_t>(self.map_->getCount()) : 0);
      });
      t.Method("Read", {"Key"}, [](KeyMapBag& self, const CallArgs& a) {
        const rtl::OUString key = ToOUString(a[0].ToString());
        // getValue throws for a key the map lacks, so hasValue is asked first. An unknown key
        // reads as an empty string.
        if (!self.map_.is() || !self.map_->hasValue(key)) return Variant("");
        rtl::OUString value;
        // A value that is not a string leaves this empty.
        self.map_->getValue(key) >>= value;
        return Variant(ToUtf8(value));
      });
      t.Method("Write", {"Key", "Value"}, [](KeyMapBag& self, const CallArgs& a) {
        if (!self.map_.is()) automation::Raise(automation::vberr::kInvalidProcedureCall, "ISmartTagProperties");
        self.map_->insertValue(ToOUString(a[0].ToString()), css::uno::Any(ToOUString(a[1].ToString())));
        return Variant();
      });
      return t;
    }();
    return table;
  }

 private:
  Reference<css::container::XStringKeyMap> map_;
};

}  // namespace

automation::ObjectRef MakePropertyBag(const Reference<css::container::XStringKeyMap>& map) {
  return std::make_shared<KeyMapBag>(map);
}

automation::ObjectRef TextMarkup::NewPropertyBag() { return MakePropertyBag(markup_->getMarkupInfoContainer()); }

void TextMarkup::Commit(std::string_view type_name, int32_t offset, int32_t length,
                        const automation::ObjectRef& properties) {
  Reference<css::container::XStringKeyMap> map;
  if (auto bag = std::dynamic_pointer_cast<KeyMapBag>(properties)) map = bag->map();
  // Reached when properties is null, is another kind of object or wraps an empty reference. The
  // text is then still marked, with a map from the markup object instead.
  if (!map.is()) map = markup_->getMarkupInfoContainer();
  markup_->commitStringMarkup(css::text::TextMarkupType::SMARTTAG, ToOUString(type_name), offset, length, map);
}

}  // namespace tw::libreoffice
