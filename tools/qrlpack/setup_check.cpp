/*
 * Judges a setup by reading its trailer, records and descriptor through SetupPayload and comparing
 * them with each other. The tests run from the general to the particular: IDE version, list
 * lengths, Count, a file for each component, and last the runtime package source. The first one
 * that fails writes its message and ends the check, and the summary is filled only after all have
 * passed.
 */
#include "setup_check.h"

#include <vector>

#include "core/descriptor.h"
#include "core/encoding.h"
#include "core/ide_versions.h"
#include "core/text_functions.h"
#include "setup_payload.h"

namespace qrlpack {
namespace {

std::string U8(const std::wstring& text) { return qrl::TextToUtf8(text); }

bool Problem(std::string* problem, const std::string& text) {
  *problem = text;
  return false;
}

bool HasName(const std::vector<qrl::ArchiveEntry>& records, const std::wstring& name) {
  for (const auto& r : records)
    if (qrl::TextEqualsLatin(r.name, name)) return true;
  return false;
}

// The dot is part of the prefix, so the unit QRAbc is matched by QRAbc.pas but not by QRAbc2.pas.
// At least one character must follow the dot.
bool HasUnitFile(const std::vector<qrl::ArchiveEntry>& records, const std::wstring& unit) {
  const std::wstring prefix = unit + L".";
  for (const auto& r : records)
    if (r.name.size() > prefix.size() && qrl::TextEqualsLatin(r.name.substr(0, prefix.size()), prefix))
      return true;
  return false;
}

}  // namespace

bool CheckSetup(const std::filesystem::path& file, SetupSummary* summary, std::string* problem) {
  SetupPayload payload;
  std::vector<qrl::ArchiveEntry> records;
  std::string bytes;
  if (!payload.Open(file, problem) || !payload.ReadRecords(&records, problem) ||
      !payload.ReadDescriptor(&bytes, problem))
    return false;
  const qrl::SetupDescriptor d = qrl::ReadSetupDescriptor(bytes);
  const std::string version = "descriptor is damaged: Version gives IDE version " + std::to_string(d.ideVersion);
  if (d.ideVersion < 3 || d.ideVersion > 16) return Problem(problem, version + ", outside 3..16");
  // The setup knows no Delphi of these and calls its descriptor damaged.
  if (!qrl::HasRow(d.ideVersion)) return Problem(problem, version + ", which names no Delphi version");
  // These counts come from d.written, not from the sizes of the parsed lists, so that surplus
  // entries can be noticed: four Names with a Count of 3 are refused below.
  const std::pair<const char*, int> lists[] = {
      {"Files", d.written.files}, {"Names", d.written.names}, {"Palletes", d.written.palettes}};
  for (const auto& [key, entries] : lists)
    if (entries > qrl::kMaxDescriptorListEntries)
      return Problem(problem, std::string("descriptor is damaged: ") + key + " holds " + std::to_string(entries) +
                                  " entries, more than the " + std::to_string(qrl::kMaxDescriptorListEntries) +
                                  " the setup reads");
  if (d.unitFiles.empty() || d.componentNames.empty())
    return Problem(problem, "descriptor is damaged: no components (Count, Files or Names)");
  // Entries past Count are never read: a component the vendor listed would
  // silently not be installed.
  for (const auto& [key, entries] : lists)
    if (entries > d.count)
      return Problem(problem, std::string("descriptor: ") + key + " holds " + std::to_string(entries) +
                                  " entries, but Count is " + std::to_string(d.count) + "; the setup reads only " +
                                  std::to_string(d.count));
  // The message takes the component's name from the same index, so unitFiles and componentNames
  // must run in parallel. Components are numbered from 1 for the reader.
  for (size_t i = 0; i < d.unitFiles.size(); ++i) {
    if (!HasUnitFile(records, d.unitFiles[i]))
      return Problem(problem, "component " + std::to_string(i + 1) + " (\"" + U8(d.componentNames[i]) +
                                  "\"): no file \"" + U8(d.unitFiles[i]) + ".*\" in the archive");
  }
  // The package name depends on the IDE version, so this must follow the version tests above.
  const std::wstring runtime = qrl::RuntimePackageName(d.ideVersion) + L".dpk";
  if (!HasName(records, runtime))
    return Problem(problem, "the runtime package source \"" + U8(runtime) + "\" is missing from the archive");
  *summary = {records.size(), d.ideVersion, d.unitFiles.size(), payload.Region().isSigned};
  return true;
}

}  // namespace qrlpack
