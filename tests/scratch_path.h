#pragma once
// A fresh name under the system's temporary folder for one test's files.
// Two runs of the same tests at once (two builds on one machine) never share
// a file: an unseeded random() gives every process the same numbers.
#include <filesystem>
#include <random>
#include <string>

inline std::filesystem::path ScratchPath(const std::string& stem) {
    static std::random_device device;
    return std::filesystem::temp_directory_path() /
           (stem + "-" + std::to_string(device()) + "-" + std::to_string(device()));
}
