// Message box text wrapped to a screen's width.
#include "platform/message_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(MessageText, LinesAreBrokenAtSpacesThenSlashesWithinTheWidth) {
    struct Case {
        std::string text;
        size_t columns;
        std::string wrapped;
    };
    // Each case shows one rule. With no space in reach, the break falls after a slash, so
    // "/a/long/" fills all 8 columns. With neither, the word is cut at the width, so "abcdefghij"
    // at 4 gives abcd, efgh, ij.
    const Case cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"keep\nbreaks as they are", 10, "keep\nbreaks as\nthey are"},
        {"/a/long/path/name", 8, "/a/long/\npath/\nname"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap_message(c.text, c.columns), c.wrapped);
    }
}

TEST(MessageText, NoLineOfARealMessageIsWiderThanTheBox) {
    const std::string message =
        "No game data in \"/home/player/games/a-rather-long-folder-name/with/more/folders/data\": the folder holds "
        "neither \"gra\" nor \"gra.kpz\".\nStart the game in the folder that holds its data (the folders gra, "
        "sound, map and adv, or their .kpz archives), or name that folder with --data DIR.";
    // getline drops each newline, so joined holds the wrapped lines run together without them.
    std::istringstream lines(wrap_message(message, kMessageBoxColumns));
    std::string joined;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), kMessageBoxColumns) << line;
        joined += line;
    }
    // nothing is lost but the spaces where lines were broken
    std::string letters;
    // Newlines are stripped here too, because getline already removed them from the joined side.
    for (char c : message) {
        if (c != ' ' && c != '\n') letters += c;
    }
    std::string joined_letters;
    for (char c : joined) {
        if (c != ' ') joined_letters += c;
    }
    // Equal sequences mean the wrap neither lost nor repeated any other character.
    EXPECT_EQ(joined_letters, letters);
}

}  // namespace
