// fontconfig loses a few bytes while it parses its configuration, once per process; that is
// fontconfig's own, so the leak checker of the sanitizer build leaves it out. A program's one
// scene, made by its factory for the frame loop, lives until the process ends.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:CreateTable\n";
}
