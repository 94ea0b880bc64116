# Sourced by the scripts that need an X server of their own.
# start_virtual_display FOLDER [GEOMETRY]: starts Xvfb on a free display, keeping its number in
# FOLDER/display, exports DISPLAY and sets virtual_display_pid.
start_virtual_display() {
    local folder=$1 geometry=${2:-1024x768x24}
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
    virtual_display_pid=$!
    for _ in $(seq 100); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    [ -s "$folder/display" ] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=":$(cat "$folder/display")"
}
