/*
 * Answers LibreOffice's questions about the smart tag's menu and runs the verb the user picks.
 * getActionCount and getActionID both compute the verb list through Menu, and the ID that
 * getActionID returns is what the caption, name and invoke calls take. Questions go through Ask,
 * which gets the calling thread's action object from ForThisThread and turns a failure into a log
 * line and a fallback answer. invokeAction uses the same object but handles its own failures,
 * because it also has a document to wrap and a transcript to clear.
 */
#include <map>
#include <memory>
#include <mutex>
#include <atomic>
#include <cstdint>

#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/smarttags/XSmartTagAction.hpp>
#include <cppuhelper/implbase2.hxx>
#include <cppuhelper/supportsservice.hxx>

#include "automation/apartment.h"
#include "component_identity.h"
#include "host/document_facade.h"
#include "host/edge_log.h"
#include "host/extension_host.h"
#include "host/verb_menu.h"
#include "services.h"
#include "text_markup.h"
#include "uno_document.h"
#include "uno_text.h"

namespace tw::libreoffice {

using css::uno::Reference;
using css::uno::Sequence;
using rtl::OUString;

namespace {

using Action = automation::ISmartTagAction;

// A number for the calling thread that no other thread ever gets, unlike
// std::thread::id, which a new thread may inherit from one that ended.
uint64_t ThreadSerial() {
  // The increment comes before the value is taken, so the first thread gets 1 and 0 stays free to
  // mean "no number yet" in the thread-local below. Being atomic, it gives two threads that arrive
  // together different numbers.
  static std::atomic<uint64_t> last{0};
  thread_local uint64_t serial = 0;
  if (serial == 0) serial = ++last;
  return serial;
}

// One instance may be called from several threads. The mutex guards the map of action objects, not
// the objects: each is used after the lock is released, by the thread whose serial is its key.
class ActionService : public cppu::WeakImplHelper2<css::smarttags::XSmartTagAction, css::lang::XServiceInfo> {
 public:
  // Makes the constructing thread's action object early. If that fails, ForThisThread logs it and
  // construction still succeeds; the next call on the thread tries again.
  explicit ActionService(Reference<css::uno::XComponentContext> context) : context_(std::move(context)) {
    ForThisThread();
  }

  void SAL_CALL initialize(const Sequence<css::uno::Any>&) override {}
  OUString SAL_CALL getName(const css::lang::Locale&) override {
    return Ask<OUString>("name", "Tagwright", [](Action& a) { return ToOUString(a.Name(0)); });
  }
  OUString SAL_CALL getDescription(const css::lang::Locale&) override {
    return Ask<OUString>("description", "", [](Action& a) { return ToOUString(a.Desc(0)); });
  }
  sal_Int32 SAL_CALL getSmartTagCount() override { return 1; }
  OUString SAL_CALL getSmartTagName(sal_Int32 index) override {
    if (index != 0) throw css::lang::IndexOutOfBoundsException();
    return ToOUString(kSmartTagType);
  }
  OUString SAL_CALL getSmartTagCaption(sal_Int32 index, const css::lang::Locale&) override {
    if (index != 0) throw css::lang::IndexOutOfBoundsException();
    // UNO counts smart tags from 0, while the action object is asked for caption number 1.
    return Ask<OUString>("caption", "Tagwright", [](Action& a) { return ToOUString(a.SmartTagCaption(1, 0)); });
  }

  sal_Int32 SAL_CALL getActionCount(const OUString& type, const Reference<css::frame::XController>&,
                                    const Reference<css::container::XStringKeyMap>&) override {
    return static_cast<sal_Int32>(Menu(type).size());
  }
  sal_Int32 SAL_CALL getActionID(const OUString& type, sal_Int32 index,
                                 const Reference<css::frame::XController>&) override {
    // The list is computed anew, not kept from getActionCount, so an index that was valid then can
    // be out of range now if the setting has changed. With the verbs 1, 2, 3, 7, 8 and 9, index 3
    // gives ID 7 and index 6 is refused.
    const std::vector<int32_t> verbs = Menu(type);
    if (index < 0 || index >= static_cast<sal_Int32>(verbs.size())) {
      throw css::lang::IllegalArgumentException("No such action of the smart tag type", *this, 1);
    }
    return verbs[static_cast<size_t>(index)];
  }
  OUString SAL_CALL getActionCaptionFromID(sal_Int32 id, const OUString& application, const css::lang::Locale&,
                                           const Reference<css::container::XStringKeyMap>&, const OUString&,
                                           const OUString&, const Reference<css::frame::XController>&,
                                           const Reference<css::text::XTextRange>&) override {
    const std::string name = ToUtf8(application);
    return Ask<OUString>("verb caption", "", [&](Action& a) { return ToOUString(a.VerbCaptionFromID(id, name, 0)); });
  }
  OUString SAL_CALL getActionNameFromID(sal_Int32 id, const Reference<css::frame::XController>&) override {
    return Ask<OUString>("verb name", "", [&](Action& a) { return ToOUString(a.VerbNameFromID(id)); });
  }
  sal_Bool SAL_CALL isCaptionDynamic(sal_Int32, const OUString&, const Reference<css::frame::XController>&,
                                     const css::lang::Locale&) override {
    return false;
  }
  sal_Bool SAL_CALL isShowSmartTagIndicator(sal_Int32, const OUString&, const Reference<css::frame::XController>&,
                                            const css::lang::Locale&) override {
    return true;
  }

  void SAL_CALL invokeAction(sal_Int32 id, const OUString& application,
                             const Reference<css::frame::XController>& controller,
                             const Reference<css::text::XTextRange>&,
                             const Reference<css::container::XStringKeyMap>& properties, const OUString& text,
                             const OUString& xml, const css::lang::Locale&) override {
    try {
      const auto action = ForThisThread();
      // ForThisThread has already logged why there is no object, so the verb ends without a second
      // line.
      if (!action) return;
      // Verbs 7 and 9 need no document, so a call without one still runs.
      VerbHost host{ToUtf8(application), nullptr};
      if (controller.is() && controller->getModel().is()) {
        // The model is checked first because UnoDocument's constructor raises an error when there
        // is none. That would end the call in a catch below instead of running the verb without a
        // document.
        host = MakeVerbHost(std::make_shared<UnoDocument>(controller), ToUtf8(application));
      }
      LogLine("verb " + std::to_string(id) + " on \"" + ToUtf8(text) + "\"");
      action->InvokeVerb(id, host.application_name, host.target, MakePropertyBag(properties), ToUtf8(text),
                         ToUtf8(xml));
      LogLine("verb " + std::to_string(id) + " done");
    } catch (const css::uno::Exception& error) {
      // UNO exceptions have a branch of their own because their text is an OUString in Message.
      // Neither branch rethrows, so LibreOffice sees a failed verb as a normal return.
      LogLine("verb " + std::to_string(id) + " failed: " + ToUtf8(error.Message));
    } catch (...) {
      LogLine("verb " + std::to_string(id) + " failed: " + DescribeCurrentException());
    }
    // What the run recorded is only needed by the log, which has it.
    automation::Apartment::Current().transcript().Clear();
  }

  OUString SAL_CALL getImplementationName() override { return OUString::createFromAscii(kActionImplementation); }
  sal_Bool SAL_CALL supportsService(const OUString& name) override { return cppu::supportsService(this, name); }
  Sequence<OUString> SAL_CALL getSupportedServiceNames() override {
    return OneServiceName("com.sun.star.smarttags.SmartTagAction");
  }

 private:
  // The component's objects are used on the thread that made them, as in
  // Office: each thread that calls gets its own action object (made there,
  // so its construction reads the database list into that thread's gDbName).
  // Null, with the failure logged, when the object cannot be made.
  std::shared_ptr<Action> ForThisThread() {
    std::lock_guard lock(mutex_);
    // A thread's first call adds an empty entry here, and a failed creation leaves it empty, so
    // the next call tries again. The lock is held during creation, which makes other threads'
    // calls wait.
    auto& action = actions_[ThreadSerial()];
    try {
      // Runs on every call, also when the object exists already, and before CreateAction. If it
      // throws while an object exists, the failure is logged and that object is still returned.
      PrepareThread();
      if (!action) action = CreateAction();
    } catch (...) {
      LogLine("the smart tag actions are not available (" + DescribeCurrentException() +
              "); check the database list in " + (HomeFolder() / "Lists").string());
    }
    return action;
  }

  std::vector<int32_t> Menu(const OUString& type) {
    // The setting is read at each call, so a change shows the next time the menu is asked for. If
    // the action cannot answer, the empty fallback list makes the count 0 and every index invalid.
    const bool all = OfferAllVerbs(context_);
    return Ask<std::vector<int32_t>>("menu", {}, [&](Action& a) { return OfferedVerbs(a, ToUtf8(type), all); });
  }

  // Puts one question to the calling thread's action object. The fallback is returned when there
  // is no object, which ForThisThread has logged, and when the question throws, which is logged
  // here under the label given in what. Callers name Result explicitly, since a fallback such as
  // "Tagwright" would otherwise be deduced as a char pointer.
  template <typename Result, typename Question>
  Result Ask(const char* what, Result fallback, Question question) {
    try {
      if (const auto action = ForThisThread()) return question(*action);
    } catch (...) {
      LogLine(std::string("the action's ") + what + " failed: " + DescribeCurrentException());
    }
    return fallback;
  }

  Reference<css::uno::XComponentContext> context_;
  std::mutex mutex_;
  // Keyed by ThreadSerial and guarded by mutex_. A null value means that creation has not yet
  // succeeded on that thread.
  std::map<uint64_t, std::shared_ptr<Action>> actions_;
};

}  // namespace

Reference<css::uno::XInterface> CreateActionService(const Reference<css::uno::XComponentContext>& context) {
  // The class reaches XInterface through several bases, so a direct conversion would be ambiguous;
  // the cast picks the OWeakObject path. The returned Reference takes the first count on the new
  // object and so owns it.
  return static_cast<cppu::OWeakObject*>(new ActionService(context));
}

}  // namespace tw::libreoffice
