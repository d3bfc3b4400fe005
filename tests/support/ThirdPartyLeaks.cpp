// libmpv and the font library keep a few one-time allocations until exit, and fontconfig keeps its
// configuration and face caches for the life of the process on purpose (Pango holds them through its shared
// font map). The leak checker should report only ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libmpv.so\n"
           "leak:libfontconfig.so\n";
}
