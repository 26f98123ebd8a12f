// Runs the headless runner in a child process and reads what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct HeadlessRun {
    int exit_code = -1;
    std::string error_output;            // what the runner wrote to stderr
    std::vector<nlohmann::json> frames;  // the state log, one object per frame
};

// Runs quillondra-headless with --data data_dir and the given arguments; when
// input is not empty it is written to a file and passed with --input, and the
// state log is always requested and read back.
HeadlessRun run_headless(const std::filesystem::path& data_dir, const std::string& input,
                         const std::vector<std::string>& arguments);

// A fresh, empty data folder (with a "save" folder) under the temporary folder,
// removed when the object goes.
struct DataFolder {
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void put(const std::string& relative_path, const std::string& bytes) const;
    std::string read(const std::string& relative_path) const;
    bool exists(const std::string& relative_path) const;
    // Copies the generated sample data in; false when it has not been generated.
    bool copy_sample_data() const;

    std::filesystem::path path;
};

// One line of an input file: "FRAME EVENT\n".
std::string at(int frame, const std::string& event);

// The first little-endian int32 of a save file's bytes, -1 when shorter.
int32_t first_int32(const std::string& bytes);

// A tiny valid sound file (a RIFF WAVE of a few samples).
std::string tiny_wave();

// Little-endian int32 values as bytes, as the save files hold them.
std::string int32_bytes(const std::vector<int32_t>& values);
