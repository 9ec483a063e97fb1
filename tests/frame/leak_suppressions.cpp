// fontconfig keeps a few bytes of its configuration until the process ends; that is not the
// frame's to free, so the sanitizer build's leak check leaves it out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
