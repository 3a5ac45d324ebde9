// Sanitizer build only: leaks inside system libraries (D-Bus, X11, Mesa) that
// SDL loads are theirs, not ours; keep them out of the leak report.
#if defined(__SANITIZE_ADDRESS__) || defined(VL_SANITIZE_BUILD)  // the latter for clang
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig.so\n";
}
#endif
