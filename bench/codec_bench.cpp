// Images per second through the codec: decode, encode and reassembly of a full 16-channel image.
#include <benchmark/benchmark.h>

#include "image/default_image.h"
#include "image/radio_model.h"

using namespace zr;

// Times one decode in Chinese and one encode of its sections, settings and grid, with a callback
// that accepts every string it is asked about; the image is fetched once, outside the timed loop.
static void DecodeEncodeAssemble(benchmark::State& state) {
    const Image& image = DefaultImage();
    for (auto _ : state) {
        auto d = DecodeImage(image, Language::Chinese);
        auto e = EncodeImage(d.sections, d.settings, d.grid, [](const std::string&) { return true; });
        benchmark::DoNotOptimize(e->memory);
    }
    // One item per iteration, so the report reads in images per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeEncodeAssemble);

static void DecodeOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DecodeImage(DefaultImage(), Language::English));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeOnly);

BENCHMARK_MAIN();
