// The script interpreter: a loop of variable arithmetic, a test and a jump,
// stepped one call at a time as the story ticks step it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "story/engine/interpreter.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"

namespace {

void BM_InterpreterLoop(benchmark::State& state) {
    const std::string script =
        "@@ds data1=0;@@*top;@@ds data1=data1+1;@@ds data2=data1*3;@@if data1<1000000000{@@go top;@@}@@end;";
    clear_script_text();
    std::memcpy(script_state.script_text, script.data(), script.size());
    script_state.script_length = static_cast<int32_t>(script.size());
    script_state.script_pos = 0;
    script_state.story_result = 0;
    for (auto _ : state) run_script();
    std::fill(std::begin(script_data), std::end(script_data), 0);
}
BENCHMARK(BM_InterpreterLoop);

}  // namespace
