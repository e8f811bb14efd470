# cmake -DPROGRAM=<file> -DWINDOWED=<ON|OFF> -P NeededLibraries.cmake
# Checks the shared libraries a program needs when it starts (its own and theirs, as the loader
# resolves them): a windowed program needs a window, OpenGL and sound library; any other needs
# none of them.
set(device_libraries "^lib(SDL2|GL|GLX|GLdispatch|OpenGL|EGL|openal)[-.]")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${PROGRAM}
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(found "")
foreach(library IN LISTS resolved unresolved)
    get_filename_component(name ${library} NAME)
    if(name MATCHES "${device_libraries}")
        list(APPEND found ${name})
    endif()
endforeach()
if(WINDOWED AND NOT found)
    message(FATAL_ERROR "${PROGRAM} needs no window, OpenGL or sound library: the check sees none")
elseif(NOT WINDOWED AND found)
    message(FATAL_ERROR "${PROGRAM} needs device libraries: ${found}")
endif()
message(STATUS "${PROGRAM}: ${found}")
