#include "stage/score_display.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"

// Turns a score into eight decimal digits and draws them as a column of digit pictures.
std::array<int32_t, 8> score_digits(int32_t value) {
    std::array<int32_t, 8> digits{};
    // Example: 123456789 keeps 23456789, written into indices 7 down to 0.
    int32_t v = value < 0 ? 0 : value % 100000000;
    for (int i = 7; i >= 0; --i) {
        digits[i] = v % 10;
        v /= 10;
    }
    return digits;
}

void draw_score(int32_t value) {
    const std::array<int32_t, 8> digits = score_digits(value);
    for (int i = 0; i < 8; ++i) {
        DrawImage(758, 10 + 32 * i, assets.image_table[slot_digit_first + digits[i]], Transparency::opaque);
    }
}
