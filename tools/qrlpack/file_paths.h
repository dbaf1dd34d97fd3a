// Paths given on the command line are UTF-8 on every system; file names on
// Linux are UTF-8 bytes and on Windows UTF-16.
#pragma once

#include <filesystem>
#include <string>

namespace qrlpack {

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);
std::wstring PathToText(const std::filesystem::path& path);
std::filesystem::path PathFromText(const std::wstring& text);

// A hidden temporary file beside `file` (".NAME" + suffix), so that moving it
// over `file` stays on one file system.
std::filesystem::path TempBeside(const std::filesystem::path& file, const std::wstring& suffix);

// Moves `from` over `to`, replacing it.
bool MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error);

}  // namespace qrlpack
