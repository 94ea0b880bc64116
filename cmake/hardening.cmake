# The hardening Debian builds its packages with: stack protector, fortified libc calls,
# position-independent executables, and a read-only relocation table bound at start. A target
# gets them by linking linkstow_hardening.
option(LINKSTOW_HARDENING "Build with the usual hardening flags" ON)
add_library(linkstow_hardening INTERFACE)
if(LINKSTOW_HARDENING AND LINKSTOW_PLATFORM STREQUAL "posix" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckPIESupported)
    check_pie_supported()
    set_target_properties(linkstow_hardening PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
    target_compile_options(linkstow_hardening INTERFACE
        -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    # The fortified calls need the optimizer; a debug build would only warn.
    target_compile_definitions(linkstow_hardening INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(linkstow_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
