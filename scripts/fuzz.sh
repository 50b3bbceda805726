#!/usr/bin/env bash
# Runs every fuzz target with libFuzzer (Debian's clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, no recovery) for SECONDS each (default 60).
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs go to build/fuzz/corpus/<target>/, the seeds in fuzz/corpus stay
# as they are. A finding is written to build/fuzz/findings/ and ends the run
# with exit 1: copy it into fuzz/corpus/<target>/ (named crash-..., as written),
# fix the fault, and the test command replays it from then on.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-60}
shift || true

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
install() {
    echo "Installing: $*" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" \
        >/dev/null || exit 1
}
command -v clang++ >/dev/null && command -v cmake >/dev/null || install clang cmake make
# libFuzzer's runtime comes with clang's version (libclang-rt-14-dev on Debian 12).
if ! ls "$(clang++ -print-resource-dir)"/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    install "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPRA_FUZZ=ON \
    >/dev/null || exit 1
targets=("$@")
if ((${#targets[@]} == 0)); then
    for f in fuzz/corpus/*/; do targets+=("$(basename "$f")"); done
fi
cmake --build "$build" -j 2 --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null || {
    cmake --build "$build" -j 1 --target $(printf 'fuzz_%s ' "${targets[@]}") 2>&1 | tail -30
    exit 1
}

mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    echo "== $t (${seconds}s)"
    # The fresh corpus first: new inputs are written there, never into the seeds.
    if ! "$build/fuzz/fuzz_$t" "$corpus" "fuzz/corpus/$t" -dict="fuzz/dict/$t.dict" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
            -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
            >"$build/$t.log" 2>&1; then
        status=1
        echo "   FINDING: see $build/$t.log and $build/findings/"
        tail -20 "$build/$t.log"
    else
        grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/$t.log" |
            sed 's/^/   /'
    fi
done
exit $status
