// fontconfig loses a few bytes while it parses its configuration, once per process; that is
// fontconfig's own, so the leak checker of the sanitizer build leaves it out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
