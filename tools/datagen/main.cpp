// quillondra-datagen OUTDIR: draws an original sample data set so that the game runs
// out of the box. The output is the same, byte for byte, on every run.
#include <cstdio>

#include "data_set.h"
#include "movie_logo.h"
#include "pictures.h"
#include "sound_families.h"
#include "stage_maps.h"
#include "story_audio.h"
#include "story_files.h"
#include "story_pictures.h"
#include "story_scripts.h"

int main(int argc, char** argv) {
    // An empty OUTDIR is rejected along with a wrong argument count; both print the usage line and
    // exit with status 1 before anything is created.
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: quillondra-datagen OUTDIR\n");
        return 1;
    }
    DataSet data;
    data.root = argv[1];
    // When the folders cannot be made, no family runs, and the failure is reported by the
    // data_set_ok check after the block.
    if (make_data_folders(data)) {
        using Family = void (*)(DataSet&);
        // The families run one after another in this array's order, each writing its share of
        // files into the same DataSet.
        static const Family families[] = {
            write_field_pictures,        write_player_pictures,   write_imp_pictures,     write_stage_ui_pictures,
            write_title_pictures,        write_menu_pictures,     write_stage_files,      write_story_scripts,
            make_story_folders,          write_story_backgrounds, write_story_characters, write_story_props,
            write_story_window_pictures, write_gallery_pictures,  write_story_music,      write_story_sounds,
            write_music_tracks,          write_sound_effects,     write_voice_sounds,     write_logo_movie,
        };
        for (Family family : families) {
            // The first family that leaves the set in a failed state stops the loop, so its
            // message in data.error is the one printed below.
            if (!data_set_ok(data)) break;
            family(data);
        }
    }
    if (!data_set_ok(data)) {
        std::fprintf(stderr, "quillondra-datagen: %s\n", data.error.c_str());
        return 1;
    }
    // Reached only when every family finished without error; the count is the one the DataSet kept
    // while files were saved.
    std::printf("quillondra-datagen: wrote %d files into %s\n", data.files_written, data.root.c_str());
    return 0;
}
