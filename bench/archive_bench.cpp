// The archive decoder: a compressed member of text-like data (a stage map and
// a script, repeated) and of picture-like data, decoded as the data-file layer
// decodes it on opening.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive_format.h"
#include "tools/kpz/block_encoder.h"

namespace {

// Builds about 1 MiB of script-like lines where only one number, 0 to 799, changes from line to
// line. The data therefore compresses well without being one repeated block.
std::vector<uint8_t> text_like() {
    std::string s;
    uint32_t seed = 7;
    while (s.size() < (1u << 20)) {
        seed = seed * 1103515245u + 12345u;
        s += "@@lc_fl chr\\quill_happy.png;" + std::to_string(seed % 800) +
             ";100;\n0,0,8,8,1,1,3,3,1,1,2,2,1,1,1,8,8,0\n";
    }
    return {s.begin(), s.end()};
}

// Fills 1 MiB where each 64-byte run shares one seed. Byte i takes byte i%4 of that seed plus
// i/4096.
std::vector<uint8_t> picture_like() {
    std::vector<uint8_t> v(1u << 20);
    uint32_t seed = 1;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i % 64 == 0) seed = seed * 1664525u + 1013904223u;
        v[i] = static_cast<uint8_t>((seed >> ((i % 4) * 8)) + i / 4096);
    }
    return v;
}

void decode_bench(benchmark::State& state, const std::vector<uint8_t>& raw) {
    // Encoding is done once, outside the timed loop, so only the decode is measured.
    const std::vector<uint8_t> block = encode_compressed_block(raw.data(), raw.size());
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // The same out vector is passed on every iteration.
        decode_compressed_block(block.data(), block.size(), raw.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in decoded bytes, not compressed ones.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}

void BM_ArchiveDecodeText(benchmark::State& state) { decode_bench(state, text_like()); }
BENCHMARK(BM_ArchiveDecodeText);

void BM_ArchiveDecodePicture(benchmark::State& state) { decode_bench(state, picture_like()); }
BENCHMARK(BM_ArchiveDecodePicture);

}  // namespace
