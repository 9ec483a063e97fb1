/*
 * Holds a pointer to the record main installs. CurrentProgram aborts with a message when called
 * before InstallProgram, and the record must outlive every use.
 */
#include "frame/program_traits.h"

#include <cstdio>
#include <cstdlib>

namespace frame {
namespace {

const ProgramTraits*& Installed() {
  static const ProgramTraits* program = nullptr;
  return program;
}

}  // namespace

void InstallProgram(const ProgramTraits& program) {
  Installed() = &program;
}

const ProgramTraits& CurrentProgram() {
  if (Installed() == nullptr) {
    std::fputs("frame: no program installed\n", stderr);
    std::abort();
  }
  return *Installed();
}

}  // namespace frame
