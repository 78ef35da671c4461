/*
 * Passes the text LibreOffice wants checked to the recognizer, whose tags go back as markup. Calls
 * that need the recognizer get it from Ready, which makes it once and shares it between callers,
 * and tries again after a failed load. recognize wraps the markup object for the length of one
 * call and leaves the search to RecognizeSubRange. Failures go to the log, and the caller sees an
 * ordinary return or a fallback name.
 */
#include <memory>
#include <mutex>

#include <com/sun/star/i18n/XBreakIterator.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/smarttags/XSmartTagRecognizer.hpp>
#include <cppuhelper/implbase2.hxx>
#include <cppuhelper/supportsservice.hxx>

#include "component_identity.h"
#include "host/edge_log.h"
#include "host/extension_host.h"
#include "services.h"
#include "text_markup.h"
#include "uno_text.h"

namespace tw::libreoffice {

using css::uno::Reference;
using css::uno::Sequence;
using rtl::OUString;

namespace {

class RecognizerService : public cppu::WeakImplHelper2<css::smarttags::XSmartTagRecognizer, css::lang::XServiceInfo> {
 public:
  // Tries to load the lists right away, so a problem reaches the log early. Ready catches the
  // failure, and the object can be used either way.
  RecognizerService() { Ready(); }

  void SAL_CALL initialize(const Sequence<css::uno::Any>&) override {}
  OUString SAL_CALL getName(const css::lang::Locale&) override { return Identity(&Recognizer::Name); }
  OUString SAL_CALL getDescription(const css::lang::Locale&) override { return Identity(&Recognizer::Desc); }
  sal_Int32 SAL_CALL getSmartTagCount() override { return 1; }
  OUString SAL_CALL getSmartTagName(sal_Int32 index) override {
    if (index != 0) throw css::lang::IndexOutOfBoundsException();
    return ToOUString(kSmartTagType);
  }
  OUString SAL_CALL getSmartTagDownloadURL(sal_Int32 index) override {
    if (index != 0) throw css::lang::IndexOutOfBoundsException();
    return OUString();
  }
  sal_Bool SAL_CALL hasPropertyPage(sal_Int32, const css::lang::Locale&) override { return false; }
  void SAL_CALL displayPropertyPage(sal_Int32, const css::lang::Locale&) override {}

  void SAL_CALL recognize(const OUString& text, sal_Int32 start, sal_Int32 length,
                          css::smarttags::SmartTagRecognizerMode, const css::lang::Locale&,
                          const Reference<css::text::XTextMarkup>& markup, const OUString&,
                          const Reference<css::frame::XController>&,
                          const Reference<css::i18n::XBreakIterator>&) override {
    try {
      const auto recognizer = Ready();
      if (!recognizer || !markup.is()) return;
      TextMarkup tags(markup);
      // start and length count UTF-16 units, as the view does, so they need no conversion. The
      // view does not copy the text and is valid only while the caller's string lives, which
      // covers this call.
      RecognizeSubRange(*recognizer, Utf16View(text), start, length, tags);
    } catch (const css::uno::Exception& error) {
      LogLine("recognition failed: " + ToUtf8(error.Message));
    } catch (...) {
      LogLine("recognition failed: " + DescribeCurrentException());
    }
  }

  OUString SAL_CALL getImplementationName() override { return OUString::createFromAscii(kRecognizerImplementation); }
  sal_Bool SAL_CALL supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
  Sequence<OUString> SAL_CALL getSupportedServiceNames() override {
    return OneServiceName("com.sun.star.smarttags.SmartTagRecognizer");
  }

 private:
  using Recognizer = automation::ISmartTagRecognizer;

  // The component's recognizer, made on first need. While its lists cannot
  // be read it is retried at every call, so tags appear once they can; the
  // log says so once per distinct failure, not at every paragraph.
  std::shared_ptr<Recognizer> Ready() {
    // The lock covers creation too: of two threads that arrive together, the second waits and then
    // finds the recognizer made. Callers use the returned pointer after the lock is released.
    std::lock_guard lock(mutex_);
    if (recognizer_) return recognizer_;
    try {
      recognizer_ = CreateRecognizer();
      // A non-empty last_failure_ means a failed load was logged earlier, so the recovery is
      // reported once. A first load that succeeds stays silent.
      if (!last_failure_.empty()) LogLine("the term lists can be read again; recognizing");
      last_failure_.clear();
    } catch (...) {
      const std::string failure = DescribeCurrentException();
      // Only the latest failure is compared. The failures A, A, B, A give three log lines, for the
      // first A, for B and for the last A.
      if (failure != last_failure_) {
        LogLine("cannot load the term lists from " + (HomeFolder() / "Lists").string() + " (" + failure +
                "); nothing is marked until they can be read. Put AccountsTagKV.xml and OdbcSmartTagKV.xml "
                "there, or set TAGWRIGHT_HOME to a home made by \"tagwright init\".");
        last_failure_ = failure;
      }
    }
    return recognizer_;
  }

  // Calls Name or Desc, whichever the member pointer selects. The fallback serves both, so the
  // description also reads "Tagwright" when there is no recognizer or the call throws.
  OUString Identity(std::string (Recognizer::*member)(int32_t)) {
    try {
      if (const auto recognizer = Ready()) return ToOUString(((*recognizer).*member)(0));
    } catch (...) {
      LogLine("recognizer identity failed: " + DescribeCurrentException());
    }
    return "Tagwright";
  }

  std::mutex mutex_;
  // Null until a load succeeds, then kept for the life of the service.
  std::shared_ptr<Recognizer> recognizer_;
  // The failure text last logged; empty when no load has failed since the last success.
  std::string last_failure_;
};

}  // namespace

Reference<css::uno::XInterface> CreateRecognizerService(const Reference<css::uno::XComponentContext>&) {
  return static_cast<cppu::OWeakObject*>(new RecognizerService);
}

}  // namespace tw::libreoffice
