/*
 * Checks a stage's map and settings files by running the game's own readers and comparing what
 * they stored with the file as written. read_lines observes each stored line and places it in the
 * file by line and column. MapCheck.shape then checks rows and cells and records a place for every
 * cell. MapCheck.layout, which must come after shape, checks goals, imps, the player's start and
 * whether the field is closed. Shared game state is written first (stage number, cleared grid or
 * NaN settings), so the readers' results can be told apart from leftovers.
 */
#include "tools/lint/stage_check.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/stage_files.h"
#include "stage/stage_state.h"
#include "tools/lint/lint_context.h"

namespace {

// Marks grid cells the reader never wrote; code() reads them as 0.
constexpr int32_t unset = std::numeric_limits<int32_t>::min();

// A line as the reader stored it, and where it stands in the file.
struct ReadLine {
    std::string text;
    int32_t line = 1;    // physical line of its first byte
    int32_t column = 1;  // column of its first byte
    bool ended = false;  // its line end was read with it
};

// Runs a game reader with an observer that places every stored line in the file.
template <typename Reader>
std::vector<ReadLine> read_lines(Reader reader) {
    std::vector<ReadLine> lines;
    int64_t previous_end = 0;
    int64_t line_start = 0;
    int32_t line = 1;
    reader([&](const StageFileLine& l) {
        const int64_t end = data_file_position(l.file);
        ReadLine r;
        r.text.assign(l.text, static_cast<size_t>(l.length));
        r.line = line;
        r.column = static_cast<int32_t>(previous_end - line_start) + 1;
        r.ended = end - previous_end > l.length;
        lines.push_back(r);
        if (r.ended) {
            ++line;
            line_start = end;
        }
        previous_end = end;
    });
    return lines;
}

// Opens the file only to test it, then closes it at once.
bool data_file_exists(const std::string& path) {
    const DataFileHandle file = OpenDataFile(path.c_str(), 0);
    if (file == DataFileHandle::none) return false;
    CloseDataFile(file);
    return true;
}

// The pattern is formatted into 64 bytes, enough for the two fixed patterns with a stage number.
std::string stage_path(const char* pattern, int stage) {
    char path[64];
    std::snprintf(path, sizeof path, pattern, stage);
    return path;
}

std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

struct Place {
    int32_t line = 1;
    int32_t column = 1;
};

// place[c][r] lets a finding about any cell point at its field. Cells with no field point at the
// end of their line or the end of the file.
struct MapCheck {
    LintContext& ctx;
    std::string path;
    Place place[grid_size][grid_size];  // [column][row] of each field in the file

    void error(Place p, const std::string& kind, const std::string& message) {
        ctx.findings.error(path, p.line, p.column, kind, message);
    }

    int32_t code(int c, int r) const {
        const int32_t v = stage_state.stage_grid[c][r].code;
        return v == unset ? 0 : v;
    }

    // Cells reached from the start cells over the cells `open` lets through,
    // nearest first; the first of them on the grid's edge goes to `edge`.
    template <typename Open>
    std::vector<std::vector<bool>> reach(const std::vector<std::pair<int, int>>& starts, Open open,
                                         std::pair<int, int>* edge = nullptr) const {
        // A breadth-first search. Start cells are seen whatever their code, and open() is tested
        // only on the neighbours entered. Because the queue is first in, first out, the first edge
        // cell popped is one of the nearest to the starts.
        std::vector<std::vector<bool>> seen(grid_size, std::vector<bool>(grid_size, false));
        std::deque<std::pair<int, int>> queue;
        for (const auto& [c, r] : starts) {
            if (!seen[c][r]) {
                seen[c][r] = true;
                queue.push_back({c, r});
            }
        }
        if (edge) *edge = {-1, -1};
        while (!queue.empty()) {
            const auto [c, r] = queue.front();
            queue.pop_front();
            const bool on_edge = r == 0 || c == 0 || r == grid_size - 1 || c == grid_size - 1;
            if (edge && on_edge && edge->first < 0) *edge = {c, r};
            for (int d = 0; d < 4; ++d) {
                const int nc = c + step_x[d];
                const int nr = r + step_y[d];
                if (nc < 0 || nr < 0 || nc >= grid_size || nr >= grid_size || seen[nc][nr]) continue;
                if (!open(code(nc, nr))) continue;
                seen[nc][nr] = true;
                queue.push_back({nc, nr});
            }
        }
        return seen;
    }

    void shape(const std::vector<ReadLine>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const ReadLine& l = lines[i];
            const bool last = i + 1 == lines.size();
            const Place at{l.line, l.column};
            // A stored line that is not ended and is not the last one was cut at the reader's
            // limit.
            if (!l.ended && !last) {
                error({l.line, l.column + static_cast<int32_t>(l.text.size())}, "map-shape",
                      "the line is longer than " + std::to_string(map_line_limit) +
                          " bytes; the game reads the rest as the next row");
            }
            // Stored line i is row i, so lines from index grid_size on fall outside the grid.
            if (i >= static_cast<size_t>(grid_size)) {
                if (l.text.empty()) {
                    ctx.findings.warning(path, l.line, l.column, "map-shape", "an empty line past row 21");
                } else {
                    error(at, "map-shape", "a line past the 21 rows; the game ignores it");
                }
                continue;
            }
            if (l.text.empty()) {
                error(at, "map-shape",
                      "an empty line: row " + std::to_string(i + 1) + " keeps the cells of the stage played before");
                continue;
            }
            const std::vector<MapField> fields = split_map_line(l.text.c_str());
            for (size_t k = 0; k < fields.size(); ++k) {
                const Place fp{l.line, l.column + fields[k].offset};
                if (k >= static_cast<size_t>(grid_size)) {
                    error(fp, "map-shape", "more than 21 cells in the row; the game ignores the rest");
                    break;
                }
                place[k][i] = fp;
                const char* begin = l.text.c_str() + fields[k].offset;
                const std::string field(begin, static_cast<size_t>(fields[k].length));
                const double value = read_decimal_number(field.c_str());
                // The value is clamped to ±2e9 before truncating, so the code shown in messages
                // fits in int32_t. For example, 3.7 is read as 3.
                const int32_t read = static_cast<int32_t>(std::trunc(std::fmax(std::fmin(value, 2e9), -2e9)));
                if (!is_plain_number(begin, begin + fields[k].length)) {
                    error(fp, "map-cell",
                          "\"" + field + "\" is not a number; the game reads cell code " + std::to_string(read));
                } else if (value != std::trunc(value)) {
                    error(fp, "map-cell",
                          number_text(value) + " is not a whole number; the game reads cell code " +
                              std::to_string(read));
                } else if (value < 0 || value > 9) {
                    error(fp, "map-cell", number_text(value) + " is not a cell code (0 to 9)");
                }
            }
            const Place line_end{l.line, l.column + static_cast<int32_t>(l.text.size())};
            // Missing fields in the row point at the line's end.
            for (size_t k = fields.size(); k < static_cast<size_t>(grid_size); ++k) place[k][i] = line_end;
            if (fields.size() < static_cast<size_t>(grid_size)) {
                error(line_end, "map-shape",
                      "the row has " + std::to_string(fields.size()) +
                          " cells; 21 expected (the rest keep the cells of the stage played before)");
            }
        }
        // Missing rows point at the line after the last one when that line ended, otherwise at the
        // last line itself. An empty file points at 1:1.
        const Place end = lines.empty() ? Place{} : Place{lines.back().line + (lines.back().ended ? 1 : 0), 1};
        for (int r = static_cast<int>(lines.size()); r < grid_size; ++r) {
            for (auto& column : place) column[r] = end;
        }
        if (lines.size() < static_cast<size_t>(grid_size)) {
            error(end, "map-shape",
                  "the map has " + std::to_string(lines.size()) +
                      " rows; 21 expected (the rest keep the cells of the stage played before)");
        }
    }

    // The scan is row by row, so goals.back() is the last goal in reading order, the one the
    // player's start is taken from.
    void layout() {
        std::vector<std::pair<int, int>> goals;
        std::vector<std::pair<int, int>> imps;
        for (int r = 0; r < grid_size; ++r) {
            for (int c = 0; c < grid_size; ++c) {
                const int32_t v = code(c, r);
                if (v == cell_goal) goals.push_back({c, r});
                if (v == cell_em01_start || v == cell_em02_start) imps.push_back({c, r});
            }
        }
        if (goals.empty()) {
            error(Place{}, "map-goal", "the map has no goal cell (code 5)");
        }
        for (size_t g = 0; g + 1 < goals.size(); ++g) {
            error(place[goals[g].first][goals[g].second], "map-goal",
                  "more than one goal cell: the player starts beside the last one, and an imp ends the stage on any");
        }
        for (size_t k = enemy_slot_count; k < imps.size(); ++k) {
            error(place[imps[k].first][imps[k].second], "map-imps",
                  "imp " + std::to_string(k + 1) + ": only " + std::to_string(enemy_slot_count) +
                      " imps fit in a stage; the game makes this cell plain ground");
        }
        // Imps past enemy_slot_count were reported above and are dropped here, so the reach checks
        // below see only the imps the stage keeps.
        if (imps.size() > static_cast<size_t>(enemy_slot_count)) imps.resize(enemy_slot_count);
        if (goals.empty()) return;

        // The player starts one cell in +x from the last goal, in the same row.
        const auto [gc, gr] = goals.back();
        const Place goal_place = place[gc][gr];
        bool start_ok = false;
        if (gc + 1 >= grid_size) {
            error(goal_place, "map-start",
                  "the player starts on the cell after the goal in +x, which lies off the grid");
        } else {
            const int32_t v = code(gc + 1, gr);
            if (v == cell_ground || v == cell_water || v == cell_ground_2) {
                start_ok = true;
            } else {
                const char* what = v == cell_empty ? "an empty cell with no floor"
                                   : (v == cell_em01_start || v == cell_em02_start)
                                       ? "an imp's start cell"
                                       : "a cell the player cannot stand on";
                error(place[gc + 1][gr], "map-start",
                      std::string("the player starts here, beside the goal, on ") + what + " (code " +
                          std::to_string(v) + "); it must be ground, water or stone (1, 2 or 3)");
            }
        }

        // Imps pass over ground, cell_ground_2, the goal and imp start cells, but not water.
        const auto imp_open = [](int32_t v) {
            return v == cell_ground || v == cell_ground_2 || v == cell_goal || v == cell_em01_start ||
                   v == cell_em02_start;
        };
        // One search from the goal serves every imp. Every cell on such a path, its ends included,
        // is open, so the path also runs back from the imp to the goal.
        const auto from_goal = reach({{gc, gr}}, imp_open);
        for (const auto& [c, r] : imps) {
            if (!from_goal[c][r]) error(place[c][r], "map-imps", "this imp can never reach the goal");
        }
        std::pair<int, int> edge;
        if (!imps.empty()) {
            // One search from all imps together is made, and only the nearest edge cell is
            // reported.
            reach(imps, imp_open, &edge);
            if (edge.first >= 0) {
                error(place[edge.first][edge.second], "map-open",
                      "the field is not closed: an imp can walk off the grid here; close it with trees");
            }
        }
        if (start_ok) {
            // The player passes every code not above cell_ground_2, plus imp start cells. This is
            // wider than the imps' set, so water is included.
            const auto player_open = [](int32_t v) {
                return v <= cell_ground_2 || v == cell_em01_start || v == cell_em02_start;
            };
            reach({{gc + 1, gr}}, player_open, &edge);
            if (edge.first >= 0) {
                error(place[edge.first][edge.second], "map-open",
                      "the field is not closed: the player can walk off the grid here; close it with trees");
            }
        }
    }
};

}  // namespace

// Sets game.stage_number and marks every cell unset before the game's reader runs. The MapCheck
// runs shape before layout, because layout's findings use the places that shape records.
void check_stage_map(LintContext& ctx, int stage) {
    const std::string path = stage_path("map\\MAP%d.txt", stage);
    if (!data_file_exists(path)) {
        ctx.findings.error(path, 1, 1, "missing-file", "the map of stage " + std::to_string(stage) + " is missing");
        return;
    }
    game.stage_number = stage;
    for (auto& column : stage_state.stage_grid) {
        for (StageCell& cell : column) cell.code = unset;
    }
    const std::vector<ReadLine> lines = read_lines([](const StageLineObserver& o) { load_stage_map(o); });
    MapCheck check{ctx, path, {}};
    check.shape(lines);
    check.layout();
}

void check_stage_settings(LintContext& ctx, int stage) {
    const std::string path = stage_path("map\\setting\\setting%d.txt", stage);
    if (!data_file_exists(path)) {
        ctx.findings.error(path, 1, 1, "missing-file",
                           "the settings of stage " + std::to_string(stage) + " are missing");
        return;
    }
    game.stage_number = stage;
    // NaN marks values the reader never stored.
    for (double& v : stage_state.stage_settings.values) v = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ReadLine> lines = read_lines([](const StageLineObserver& o) { load_stage_settings(o); });
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReadLine& l = lines[i];
        if (!l.ended && i + 1 < lines.size()) {
            ctx.findings.error(path, l.line, l.column + static_cast<int32_t>(l.text.size()), "settings",
                               "the line is longer than " + std::to_string(settings_line_limit) +
                                   " bytes; the game reads the rest as the next value");
        }
        if (i >= static_cast<size_t>(setting_count)) {
            ctx.findings.error(path, l.line, l.column, "settings", "a line past the 15 settings; the game ignores it");
            continue;
        }
        const char* text = l.text.c_str();
        if (!is_plain_number(text, text + l.text.size())) {
            ctx.findings.error(
                path, l.line, l.column, "settings",
                "\"" + l.text + "\" is not a number; the game reads " + number_text(read_decimal_number(text)));
            continue;
        }
        // The value checked is the one the game stored, not the text. For example, "2.5" passes
        // is_plain_number and is then warned about as the whole number 2 when its index is at most
        // setting_score_all_finished.
        const double v = stage_state.stage_settings.values[i];
        // Only the walking and capture chances have ranges checked; the earlier indices are
        // checked only for being whole numbers.
        if (i == setting_walk_chance && v < 0) {
            ctx.findings.error(path, l.line, l.column, "settings",
                               "the walking chance is negative: an idle imp would start walking in every frame");
        } else if (i == setting_capture_chance && v < 1) {
            ctx.findings.error(
                path, l.line, l.column, "settings",
                "a capture chance below 1 means always: an imp catches the player in the first frame in reach");
        } else if (i <= setting_score_all_finished && v != std::trunc(v)) {
            ctx.findings.warning(path, l.line, l.column, "settings",
                                 number_text(v) + " is used as the whole number " + number_text(std::trunc(v)));
        }
    }
    // A short file is reported once, at the line after its last stored line.
    if (lines.size() < static_cast<size_t>(setting_count)) {
        const int32_t line = lines.empty() ? 1 : lines.back().line + (lines.back().ended ? 1 : 0);
        ctx.findings.error(path, line, 1, "settings",
                           "the file has " + std::to_string(lines.size()) +
                               " settings; 15 expected (the rest keep the values of the stage played before)");
    }
}
