#!/usr/bin/env bash
# linkstow-find against ripgrep on 100 MiB of text, each writing what it finds into a file: the
# window's walk and --tidy (addresses and their names) beside rg -oN '[a-z]+://[^ "<>()]+' (the
# addresses alone), taken in turn in each round so that all three see the same machine; medians of
# the rounds, in milliseconds, and the lines each wrote. Two texts: dense prose with an address
# every 100 bytes (walk_bench --write-prose), and real text, the copyright files of the packages
# installed here repeated to the same size.
#   usage: bench/find_speed.sh [BUILD_DIR] [ROUNDS]
#   (BUILD_DIR configured with -DLINKSTOW_BENCHMARKS=ON; 9 rounds unless given)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-build}")
rounds=${2:-9}
find="$build/app/find/linkstow-find"
command -v rg >/dev/null || "$here/../scripts/apt-install.sh" ripgrep
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$work/config"

size=$((100 * 1024 * 1024))
"$build/bench/walk_bench" --write-prose "$work/prose.txt" 100
find /usr/share/doc -name copyright -type f -print0 | sort -z | xargs -0 cat >"$work/copyright.txt"
while [ "$(stat -c %s "$work/copyright.txt")" -lt "$size" ]; do
    cat "$work/copyright.txt" "$work/copyright.txt" >"$work/twice.txt"
    mv "$work/twice.txt" "$work/copyright.txt"
done
truncate -s "$size" "$work/copyright.txt"

now_ns() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# time_ms NAME COMMAND...: runs it with its output into a file, adds the time to NAME's list.
time_ms() {
    local name=$1 start
    shift
    start=$(now_ns)
    "$@" >"$work/$name.out"
    echo $((($(now_ns) - start) / 1000000)) >>"$work/$name.times"
}

printf '| text | linkstow-find | linkstow-find --tidy | rg -oN | find / rg | --tidy / rg |\n|---|---|---|---|---|---|\n'
for text in prose copyright; do
    input="$work/$text.txt"
    cat "$input" >/dev/null
    rm -f "$work"/*.times
    for _ in $(seq "$rounds"); do
        time_ms find "$find" --name-length 40 "$input"
        time_ms tidy "$find" --tidy --name-length 40 "$input"
        time_ms rg rg -oN '[a-z]+://[^ "<>()]+' "$input"
    done
    f=$(median <"$work/find.times")
    t=$(median <"$work/tidy.times")
    r=$(median <"$work/rg.times")
    printf '| %s (%s, %s, %s lines) | %s ms | %s ms | %s ms | %s | %s |\n' "$text" \
        "$(wc -l <"$work/find.out")" "$(wc -l <"$work/tidy.out")" "$(wc -l <"$work/rg.out")" "$f" "$t" "$r" \
        "$(awk -v a="$f" -v b="$r" 'BEGIN { printf "%.2f", a / b }')" "$(awk -v a="$t" -v b="$r" 'BEGIN { printf "%.2f", a / b }')"
done
