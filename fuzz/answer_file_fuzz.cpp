// The answer file of --answers: any bytes as the file. Allowed outcomes are
// queued answers or std::runtime_error naming the file.
#include <cstdint>
#include <stdexcept>

#include "answer_file.h"
#include "automation/scripted_ui.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = tw::fuzz::Scratch() / "answers.json";
  tw::fuzz::WriteBytes(file, tw::fuzz::AsText(data, size));
  tw::automation::ScriptedUserInterface ui;
  try {
    tw::app::LoadAnswerFile(file, ui);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
