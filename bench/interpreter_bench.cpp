// The script interpreter: a page of text with colour changes, variable
// arithmetic and tests, interpreted whole (as a double click reveals it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "story/engine/interpreter.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/view/story_input.h"

namespace {

void BM_InterpreterPage(benchmark::State& state) {
    std::string script;
    for (int line = 0; line < 4; ++line) {
        script += "@@fc 255;200;100;@@ds data1=data1+1;@@if data1>3{@@ds data2=data2*2+1;@@}";
        for (int k = 0; k < 30; ++k) {  // Shift-JIS "a i u e o" ...
            script += static_cast<char>(0x82);
            script += static_cast<char>(0xA0 + 2 * (k % 40));
        }
        script += "@@cr\n";
    }
    script += "@@cp\n";
    clear_script_text();
    std::memcpy(script_state.script_text, script.data(), script.size());
    script_state.script_length = static_cast<int32_t>(script.size());
    script_state.story_result = 0;
    bar_mode = 0;
    for (auto _ : state) {
        script_state.script_pos = 0;
        text_page.font_size = 16;
        text_page.text_cursor = 0;
        text_page.text_delay = 0;
        click_wait = false;
        story_input.double_click = 1;  // reveal the whole page in one call
        run_script();
    }
    state.counters["characters"] = text_page.text_cursor / 2;
    std::fill(std::begin(script_data), std::end(script_data), 0);
    story_input.double_click = 0;
}
BENCHMARK(BM_InterpreterPage);

}  // namespace
