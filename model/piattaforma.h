// What the package program needs of the system besides files: the waiting
// window and the error stop. The Linux face writes to standard error, the
// Windows face shows a real window and message box, tests record the calls.
#pragma once

#include <string>

class Piattaforma {
 public:
  virtual ~Piattaforma() = default;

  // Shows the waiting window ("Attendere") and paints it once. titolo is the
  // package's file name without extension.
  virtual void mostra_attesa(const std::string& titolo) = 0;

  // The error stop: shows messaggio in a modal box with a single OK button,
  // then ends the process with exit status 1. A test face records the message
  // and returns; callers therefore return at once after calling it.
  virtual void ferma(const std::string& messaggio, const std::string& titolo) = 0;
};
