# Sourced by the benchmark scripts: $build is the release build, built for the targets given
# unless BENCH_BUILD names a build that is already there.
bench_build() {
    build=${BENCH_BUILD:-build/release}
    if [[ -z "${BENCH_BUILD:-}" ]]; then
        cmake --preset release >/dev/null
        cmake --build --preset release -j"$(nproc)" --target "$@" >/dev/null
    fi
}
