// A sentence a person can act on for the automation errors that reach them
// with no more than Visual Basic's standard text ("Object variable or With
// block variable not set (error 91 ...)"), said in terms of this command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::app {

// The advice for error `number` raised with `description`; "" when the
// description already says more than the standard text of its number, or
// the number has no advice.
std::string AdviceFor(int32_t number, std::string_view description);

}  // namespace tw::app
