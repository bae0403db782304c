// A Form1 over a temporary folder with a recording platform, for tests that
// drive the readers and the driver directly.
#pragma once

#include <string>

#include "model/file_sistema.h"
#include "model/form1.h"
#include "tests/support/recording_platform.h"
#include "tools/system/temp_folder.h"

struct TestScenario {
  TestScenario(const std::string& line_name = "Linea", const std::string& train_name = "T1");
  TempFolder folder;
  RecordingPlatform platform;
  Form1 form;
  // Writes the two descriptions into the folder under the names the readers
  // look for; an empty text writes no file.
  void write_descriptions(const std::string& line, const std::string& train);
  // The bytes that one of form's writers lays for its table as it stands
  // (through a file of the folder, removed again).
  std::string written_by(bool (Form1::*writer)(file_sistema::FileNuovo&) const) const;
};
