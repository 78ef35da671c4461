// The entry point LibreOffice's shared-library loader calls to make the
// extension's services (listed in tagwright.components).
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implementationentry.hxx>

#include "host/edge_log.h"
#include "services.h"
#include "uno_text.h"

namespace tw::libreoffice {

using css::uno::Reference;
using css::uno::Sequence;
using rtl::OUString;

// Opens a new configuration view of the Menu node at each call and keeps nothing, so callers get
// the current setting.
bool OfferAllVerbs(const Reference<css::uno::XComponentContext>& context) {
  try {
    const Reference<css::lang::XMultiServiceFactory> provider = css::configuration::theDefaultProvider::get(context);
    const css::uno::Any argument(
        css::beans::NamedValue("nodepath", css::uno::Any(OUString("/org.tagwright.Tagwright/Menu"))));
    Reference<css::container::XNameAccess> menu(
        provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess",
                                              Sequence<css::uno::Any>(&argument, 1)),
        css::uno::UNO_QUERY);
    bool all = false;
    // Extraction leaves all unchanged when the value is not a boolean, so the answer is then
    // false, as it is when no view was made. A missing name throws and ends in the catch below.
    if (menu.is()) menu->getByName("OfferAllVerbs") >>= all;
    return all;
  } catch (const css::uno::Exception& error) {
    LogLine("cannot read the menu setting OfferAllVerbs (" + ToUtf8(error.Message) + "); offering verb 1 only");
    return false;
  }
}

namespace {

// The table below takes function pointers, not strings, so each name and service list gets a small
// function. The names come from the same constants that the services report.
OUString RecognizerName() { return OUString::createFromAscii(kRecognizerImplementation); }
OUString ActionName() { return OUString::createFromAscii(kActionImplementation); }
Sequence<OUString> RecognizerServices() { return OneServiceName("com.sun.star.smarttags.SmartTagRecognizer"); }
Sequence<OUString> ActionServices() { return OneServiceName("com.sun.star.smarttags.SmartTagAction"); }

// Pairs each implementation name with the function that creates it. The row of nulls marks the end
// for the helper, so a new service must go above it.
const cppu::ImplementationEntry kEntries[] = {
    {CreateRecognizerService, RecognizerName, RecognizerServices, cppu::createSingleComponentFactory, nullptr, 0},
    {CreateActionService, ActionName, ActionServices, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

}  // namespace tw::libreoffice

// C linkage keeps the plain symbol name that the loader looks up. The helper searches the table
// for the implementation name and returns a factory, or null when no row matches.
extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* name, void* service_manager,
                                                                     void* registry_key) {
  return cppu::component_getFactoryHelper(name, service_manager, registry_key, tw::libreoffice::kEntries);
}
