// Song-list files of 1 000 and 10 000 songs: the text parsed and written. Reading should grow
// linearly with the songs: compare the songs per second of both sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "sonoxa/songs/AcuFile.h"

namespace {

sonoxa::AcuList listOf(int songs) {
    sonoxa::AcuList list;
    for (int i = 0; i < songs; ++i) {
        sonoxa::AcuEntry entry;
        entry.name = "/home/user/Music/Album " + std::to_string(i / 12) + "/Track " +
                     std::to_string(i) + ".mp3";
        entry.texts = {"Title " + std::to_string(i), "Artist", "Album", "Rock ", "1999", "", ""};
        list.entries.push_back(entry);
    }
    return list;
}

void ParseAcuFile(benchmark::State& state) {
    const std::string text = sonoxa::acuText(listOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sonoxa::parseAcu(text, false));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteAcuFile(benchmark::State& state) {
    const sonoxa::AcuList list = listOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sonoxa::acuText(list));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ParseAcuFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAcuFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
