#pragma once

// Speech for the dialogue tests, synthesised on the spot by espeak-ng and converted by sox.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace lumox::testing
{

inline std::vector<float> readFloats (const std::string& path)
{
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::vector<float> x (std::size_t (in.tellg()) / sizeof (float));
    in.seekg (0);
    in.read (reinterpret_cast<char*> (x.data()), std::streamsize (x.size() * sizeof (float)));
    return x;
}

/** Speech from espeak-ng, converted by sox to mono 32-bit float at each of the rates; empty when
    either tool is missing or fails. */
inline std::vector<std::vector<float>> synthesizeSpeech (const std::string& text,
                                                         const std::vector<int>& rates)
{
    namespace fs = std::filesystem;
    if (!fs::exists ("/usr/bin/espeak-ng") || !fs::exists ("/usr/bin/sox"))
        return {};
    std::error_code error;
    const fs::path dir = fs::temp_directory_path() /
                         ("dialogue-detector-test-" + std::to_string (std::random_device{}()));
    if (!fs::create_directories (dir, error))
        return {};

    const std::string wav = (dir / "speech.wav").string();
    std::vector<std::vector<float>> result;
    if (std::system (("espeak-ng -w '" + wav + "' \"" + text + "\"").c_str()) == 0)
    {
        for (int rate : rates)
        {
            const std::string raw = (dir / (std::to_string (rate) + ".raw")).string();
            const std::string convert = "sox '" + wav + "' -r " + std::to_string (rate) +
                                        " -c 1 -t raw -e floating-point -b 32 '" + raw + "'";
            if (std::system (convert.c_str()) != 0)
                break;
            result.push_back (readFloats (raw));
        }
    }
    fs::remove_all (dir, error);
    if (result.size() != rates.size())
        result.clear();
    return result;
}

} // namespace lumox::testing
