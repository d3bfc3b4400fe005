// libmpv and the font library it loads keep a few one-time allocations until exit; the leak checker
// should report only ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libmpv.so\n"
           "leak:libfontconfig.so\n";
}
