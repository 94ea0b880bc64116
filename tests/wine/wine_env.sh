# Sourced by the scripts that run Windows programs under Wine for the tests.
# wine_env ROOT: the environment of the test prefix kept in the folder ROOT (inside the build
# folder): its own prefix, wineserver's socket folder beside it, Wine's error messages but no
# other debug output (Wine's loader ends a program that cannot start with exit code 1 and only an
# error message to say why), every wine started without address space randomization, no offer to
# install Mono or Gecko, the en-US locale with code page 1252 that LANG=C.UTF-8 gives, and a
# trash of its own.
wine_env() {
    local root=$1
    export WINEPREFIX="$root/prefix"
    export TMPDIR="$root/tmp"
    export WINEDEBUG=-all,err+all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    # Wine's Recycle Bin is the freedesktop trash of XDG_DATA_HOME: the tests' own.
    export XDG_DATA_HOME="$root/data"
    mkdir -p "$TMPDIR" "$XDG_DATA_HOME"
    without_randomization "$root/bin"
    if [ -s "$root/display" ]; then
        DISPLAY=$(cat "$root/display")
        export DISPLAY
    fi
}

# Puts a wine first on PATH that starts the real one without address space randomization.
# Debian's Wine has no preloader: its loader is a plain program at 0x7d000000, and the kernel puts
# the loader's heap anywhere in the 1 GiB above it. About one start in a thousand the heap covers
# 0x7ffe0000, where Windows keeps the page of shared user data, and Wine ends the program with
# exit code 1 before it runs ("failed to map the shared user data"). Without randomization the
# heap follows the loader; the programs Wine starts in turn inherit that.
without_randomization() {
    local bin=$1 real wrapper
    setarch -R true 2>/dev/null || return 0
    real=$(PATH=${PATH//"$bin:"/} command -v wine) || return 0
    printf -v wrapper '#!/bin/sh\nexec setarch -R %s "$@"' "$real"
    # Written again whenever the wine found on PATH is another one.
    if [ "$(cat "$bin/wine" 2>/dev/null)" != "$wrapper" ]; then
        mkdir -p "$bin"
        printf '%s\n' "$wrapper" >"$bin/wine.$$"
        chmod +x "$bin/wine.$$"
        mv -f "$bin/wine.$$" "$bin/wine"
    fi
    case ":$PATH:" in
    *":$bin:"*) ;;
    *) export PATH="$bin:$PATH" ;;
    esac
}
