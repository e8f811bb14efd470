// Linked into every test binary that draws through a real window.
//
// The X, D-Bus and Mesa libraries keep allocations for the whole process; they are not ours to
// free. Mesa's shader compiler leaves blocks made with realloc and calloc, which this project's
// C++ never calls, and their stacks cannot be walked further without frame pointers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\nleak:libxcb\nleak:libGLX\nleak:libGL.so\nleak:libglapi\n"
           "leak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libdbus\nleak:libdrm\n"
           "leak:__interceptor_realloc\nleak:__interceptor_calloc\n";
}
