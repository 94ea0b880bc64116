# Sourced by the scripts that run Windows programs under Wine for the tests.
# wine_env ROOT: the environment of the test prefix kept in the folder ROOT (inside the build
# folder): its own prefix, wineserver's socket folder beside it, no debug output, no offer to
# install Mono or Gecko, and the en-US locale with code page 1252 that LANG=C.UTF-8 gives.
wine_env() {
    local root=$1
    export WINEPREFIX="$root/prefix"
    export TMPDIR="$root/tmp"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    mkdir -p "$TMPDIR"
    if [ -s "$root/display" ]; then
        DISPLAY=$(cat "$root/display")
        export DISPLAY
    fi
}
