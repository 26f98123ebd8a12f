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
#include "story/engine/story_state.h"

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
    std::memcpy(story_state.script_state.script_text, script.data(), script.size());
    story_state.script_state.script_length = static_cast<int32_t>(script.size());
    story_state.script_state.story_result = 0;
    story_state.bar_mode = 0;
    for (auto _ : state) {
        story_state.script_state.script_pos = 0;
        story_state.text_page.font_size = 16;
        story_state.text_page.text_cursor = 0;
        story_state.text_page.text_delay = 0;
        story_state.click_wait = false;
        story_state.story_input.double_click = 1;  // reveal the whole page in one call
        run_script();
    }
    state.counters["characters"] = story_state.text_page.text_cursor / 2;
    std::fill(std::begin(story_state.script_data), std::end(story_state.script_data), 0);
    story_state.story_input.double_click = 0;
}
BENCHMARK(BM_InterpreterPage);

}  // namespace
