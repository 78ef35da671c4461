// The extension's two UNO services, as LibreOffice's shared-library loader
// makes them: the smart tag recognizer and the smart tag action provider.
// Their constructors never throw (LibreOffice aborts when one does); every
// member catches at its edge and reports in the log (host/edge_log.h).
#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/uno/XInterface.hpp>
#include <rtl/ustring.hxx>

namespace tw::libreoffice {

namespace css = ::com::sun::star;

inline constexpr const char* kRecognizerImplementation = "org.tagwright.libreoffice.SmartTagRecognizer";
inline constexpr const char* kActionImplementation = "org.tagwright.libreoffice.SmartTagAction";

css::uno::Reference<css::uno::XInterface> CreateRecognizerService(
    const css::uno::Reference<css::uno::XComponentContext>& context);
css::uno::Reference<css::uno::XInterface> CreateActionService(
    const css::uno::Reference<css::uno::XComponentContext>& context);

// Whether the user asked the menu to offer every verb that works here
// (configuration /org.tagwright.Tagwright/Menu/OfferAllVerbs); false when
// it cannot be read.
bool OfferAllVerbs(const css::uno::Reference<css::uno::XComponentContext>& context);

}  // namespace tw::libreoffice
