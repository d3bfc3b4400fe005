// Fontconfig keeps its configuration and face caches for the life of the process on purpose; Pango
// holds them through its shared font map. They are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
