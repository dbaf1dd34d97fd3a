/*
 * Moves text files between disk and lines for the configuration stage. Read failures become
 * EngineError, which LoadPackageSource turns into a log entry and false, while SaveLines lets its
 * errors reach the caller. Saving checks every line before the writer is made, so text that does
 * not fit leaves the target untouched.
 */
#include "engine/stage_files.h"

#include "core/encoding.h"
#include "core/sha256.h"
#include "engine/configuration_job.h"
#include "engine/install_recorder.h"
#include "ui/file_io.h"
#include "ui/log_file.h"

namespace qrl {

std::string ReadBytes(const std::wstring& path) {
  try {
    return ui::ReadFileBytes(path);
  } catch (const ui::FileError& error) {
    throw EngineError("cannot read", path, error.code());
  }
}

bool LoadPackageSource(const std::wstring& path, TextLines& lines) {
  // Stays empty when the file was read but has no lines; the log then names no system error.
  std::wstring cause;
  try {
    lines = ReadTextLines(ReadBytes(path));
    if (!lines.empty()) return true;
  } catch (const EngineError& error) {
    cause = L": " + Utf8ToText(error.what());
  }
  ui::LogError(L"A fonte do pacote \"" + path + L"\" está ausente, ilegível ou vazia" + cause + L".");
  return false;
}

void SaveLines(const std::wstring& path, const TextLines& lines, InstallRecorder& recorder) {
  // A folder that the code page cannot hold would be written as another one.
  for (const auto& line : lines) {
    bool lossless = true;
    TextToAnsi(line, &lossless);
    if (!lossless) throw EngineError("text not representable in the ANSI code page for", path);
  }
  // Asked before the commit, after which the file exists in either case.
  const bool existed = ui::FileExists(path);
  ui::SafeFileWriter writer(path);
  const std::string bytes = EncodeTextLines(lines);
  writer.Write(bytes.data(), bytes.size());
  if (!writer.Commit()) throw EngineError("cannot save", path, writer.error());
  ui::Log(L"Gravado: " + path);
  if (recorder.Recording()) recorder.FileWritten(path, bytes.size(), Sha256Hex(bytes), existed);
}

}  // namespace qrl
