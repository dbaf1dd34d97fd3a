/*
 * Builds the account of an installation in memory and puts it on disk so a later run can continue
 * it. Begin starts a fresh record and replaces it with the one found in the folder only after that
 * one passes every check. The noting methods then add to it and set dirty_, which Save needs
 * before it does any work. Save writes the uninstaller, the installed-programs entry, the record
 * and last the record's digest, which the next Begin compares. Outside Begin and Stop, notes and
 * saves do nothing.
 */
#include "engine/install_recorder.h"

#include <windows.h>

#include <cstring>

#include "components/lib_functions.h"
#include "core/encoding.h"
#include "core/install_record_file.h"
#include "core/setup_options.h"
#include "core/sha256.h"
#include "core/text_functions.h"
#include "core/uninstall_plan.h"
#include "core/uninstaller_image.h"
#include "engine/machine_state.h"
#include "ui/file_io.h"
#include "ui/handles.h"
#include "ui/log_file.h"
#include "ui/registry.h"

namespace qrl {

namespace {

std::wstring EntryPath(const std::wstring& entryKey) { return std::wstring(kUninstallRoot) + L"\\" + entryKey; }

// The first `image.length` bytes of the running setup, its security entry
// cleared.
bool ReadOwnProgram(const std::wstring& exe, std::string& bytes) {
  // Writing is not shared, so the program cannot be opened for change while it is being copied.
  ui::UniqueFile file(::CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !::GetFileSizeEx(file.get(), &size)) return false;
  // One reader serves both the search for the program's end and the copy itself, so both see the
  // same open file.
  const auto read = [&file](std::uint64_t offset, unsigned char* out, std::size_t count) {
    return ui::ReadFileAt(file.get(), offset, out, count);
  };
  std::string error;
  const auto image = ProgramWithoutPayload(static_cast<std::uint64_t>(size.QuadPart), read, &error);
  // The length is checked before the buffer below is allocated; an image of 2 GB or more is
  // refused.
  if (!image || image->length > 0x7FFFFFFF) {
    ui::LogError(L"O programa de instalação não pôde ser separado do seu conteúdo: " + Utf8ToText(error));
    return false;
  }
  bytes.assign(static_cast<std::size_t>(image->length), '\0');
  if (!read(0, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size())) return false;
  // The entry is two 32-bit fields, an offset and a size, hence 8 bytes. Left as it was, it could
  // point past the end of the shortened copy.
  if (image->securityEntryAt) std::memset(bytes.data() + *image->securityEntryAt, 0, 8);
  return true;
}

}  // namespace

InstallRecorder& Recorder() {
  static InstallRecorder recorder;
  return recorder;
}

// Callers get a usable reference without testing for null. Recording() is false on the idle one,
// so they also skip their look at the disk or registry beforehand.
InstallRecorder& RecorderOr(InstallRecorder* recorder) {
  static InstallRecorder idle;
  return recorder ? *recorder : idle;
}

// An empty result never equals a SHA-256 in hex, so in Begin a record whose entry is gone is
// refused like one with a wrong digest.
std::wstring EntryRecordDigest(const std::wstring& entryKey) {
  const auto data = ReadRegData(RegistryRoot::CurrentUser, EntryPath(entryKey), kRecordDigestValue);
  return data ? TextOf(*data).value_or(L"") : L"";
}

void InstallRecorder::Begin(int ideVersion, const std::wstring& ideDisplayName, const std::wstring& installDir) {
  recording_ = true;
  dirty_ = false;
  uninstallerSaved_ = false;
  displayName_ = ideDisplayName;
  // The fresh record is complete before the old file is looked at, so each check below can simply
  // return and recording goes on with it.
  record_ = InstallRecord();
  record_.ideVersion = ideVersion;
  record_.installDir = installDir;
  record_.entryKey = UninstallEntryKey(ideVersion);

  const std::wstring path = JoinPath(installDir, kInstallRecordFile);
  // No file means there is nothing to continue, which is normal and not logged.
  if (!ui::FileSizeOf(path)) return;
  std::string bytes;
  try {
    bytes = ui::ReadFileBytes(path);
  } catch (const ui::FileError& error) {
    ui::LogError(L"O registro da instalação anterior não pôde ser lido (erro " + WideDecimal(error.code()) +
                 L"); um novo é começado.");
    return;
  }
  InstallRecordRead read = ReadInstallRecord(bytes);
  if (!read.record) {
    ui::LogError(L"O registro da instalação anterior \"" + path + L"\" está danificado (" + read.error +
                 L"); um novo é começado.");
    return;
  }
  // Both the version and the folder must match; otherwise the files and keys of another
  // installation would be mixed into this one.
  if (read.record->ideVersion != ideVersion || !ui::SameFolderOnDisk(read.record->installDir, installDir)) {
    ui::LogError(L"O registro \"" + path + L"\" é de outra instalação; um novo é começado.");
    return;
  }
  // The digest covers the bytes as read, not the parsed record, because Save hashes the exact text
  // it writes. One changed byte is enough to refuse the file.
  if (EntryRecordDigest(read.record->entryKey) != Utf8ToText(Sha256Hex(bytes))) {
    ui::LogError(L"O registro \"" + path + L"\" não confere com a entrada de programas instalados; um novo é começado.");
    return;
  }
  // The old record is taken whole, and dirty_ stays false: a run that notes nothing new makes Save
  // leave the disk alone.
  record_ = std::move(*read.record);
  ui::Log(L"Registro da instalação anterior lido: " + path);
}

// record_ is kept, so Record() still answers, but notes not yet saved will not reach the disk.
void InstallRecorder::Stop() {
  recording_ = false;
  dirty_ = false;
}

void InstallRecorder::FoldersMade(const std::vector<std::wstring>& folders) {
  if (!recording_) return;
  for (const std::wstring& folder : folders) {
    // The list was made before the folders were, so one whose creation failed is still in it and
    // must not be recorded as made.
    if (!ui::FolderExists(folder)) continue;
    record_.AddFolder(folder);
    dirty_ = true;
  }
}

void InstallRecorder::FileWritten(const std::wstring& path, std::uint64_t size, const std::string& sha256,
                                  bool existedBefore) {
  if (!recording_) return;
  record_.AddFile({path, size, sha256, existedBefore});
  dirty_ = true;
}

void InstallRecorder::KeysMade(RegistryRoot root, const std::vector<std::wstring>& keys) {
  if (!recording_) return;
  for (const std::wstring& key : keys) {
    // As with folders, the list holds candidates: a key that was missing before and is still
    // missing was not made.
    if (!RegKeyExists(root, key)) continue;
    record_.AddKey({root, key});
    dirty_ = true;
  }
}

void InstallRecorder::ValueWritten(RecordedValue value) {
  if (!recording_) return;
  record_.AddValue(std::move(value));
  dirty_ = true;
}

bool InstallRecorder::SaveUninstaller() {
  // Written at most once per Begin. The flag is set only after success, so a later Save tries a
  // failed copy again.
  if (uninstallerSaved_) return true;
  const std::wstring target = JoinPath(record_.installDir, kUninstallerFile);
  std::string program;
  if (!ReadOwnProgram(ExeLongName(), program) || !ui::WriteFileSafely(target, program)) {
    ui::LogError(L"O desinstalador \"" + target + L"\" não pôde ser gravado (erro " +
                 WideDecimal(::GetLastError()) + L").");
    return false;
  }
  ui::Log(L"Desinstalador gravado: " + target);
  uninstallerSaved_ = true;
  return true;
}

bool InstallRecorder::SaveEntry() {
  const std::wstring key = EntryPath(record_.entryKey);
  const std::wstring uninstaller = JoinPath(record_.installDir, kUninstallerFile);
  // The uninstaller is not among the noted files here, so its size comes from the disk; a missing
  // one counts as 0.
  std::uint64_t bytes = ui::FileSizeOf(uninstaller).value_or(0);
  for (const RecordedFile& file : record_.files) bytes += file.size;
  const std::uint32_t kb = EstimatedSizeKb(bytes);
  // REG_DWORD data is the number's own four bytes, low byte first: the value 1 is stored as 01 00
  // 00 00.
  const RegData size{kRegDword, std::string(reinterpret_cast<const char*>(&kb), 4)};
  const std::uint32_t one = 1;
  const RegData yes{kRegDword, std::string(reinterpret_cast<const char*>(&one), 4)};
  const struct {
    const wchar_t* name;
    RegData data;
  } values[] = {
      {L"DisplayName", StringData(UninstallDisplayName(displayName_))},
      {L"Publisher", StringData(kPublisher)},
      {L"InstallLocation", StringData(record_.installDir)},
      {L"DisplayIcon", StringData(uninstaller)},
      {L"UninstallString", StringData(UninstallCommand(uninstaller))},
      {L"QuietUninstallString", StringData(QuietUninstallCommand(uninstaller))},
      {L"EstimatedSize", size},
      {L"NoModify", yes},
      {L"NoRepair", yes},
  };
  try {
    // The first value refused throws and ends the loop; those written before it stay in the entry.
    for (const auto& value : values) WriteRegData(RegistryRoot::CurrentUser, key, value.name, value.data);
  } catch (const ui::RegistryError& error) {
    ui::LogError(L"A entrada de programas instalados não pôde ser gravada (erro " + WideDecimal(error.code()) +
                 L").");
    return false;
  }
  return true;
}

bool InstallRecorder::Save() {
  if (!recording_ || !dirty_ || record_.Empty()) return true;
  // The keys above the entry that the setup makes belong to the record; the
  // entry itself is removed whole by the uninstaller.
  const std::wstring entryKey = EntryPath(record_.entryKey);
  // Must run before SaveEntry, which creates these keys. The list is outermost first, so the entry
  // is its last item: if only the entry is missing, the list has one key and is empty after
  // pop_back; if the entry exists, it is empty from the start.
  std::vector<std::wstring> missing = MissingKeys(RegistryRoot::CurrentUser, entryKey);
  if (!missing.empty()) missing.pop_back();
  bool ok = SaveUninstaller();
  // SaveEntry stands first so that it runs even when the uninstaller failed; with the operands
  // swapped it would be skipped.
  ok = SaveEntry() && ok;
  // Has to come before the record is formatted, or the keys just made would be absent from the
  // saved text.
  KeysMade(RegistryRoot::CurrentUser, missing);
  const std::string text = FormatInstallRecord(record_);
  const std::wstring path = JoinPath(record_.installDir, kInstallRecordFile);
  // On failure dirty_ stays true, so the next Save tries again, and the digest in the entry is not
  // touched.
  if (!ui::WriteFileSafely(path, text)) {
    ui::LogError(L"O registro da instalação \"" + path + L"\" não pôde ser gravado (erro " +
                 WideDecimal(::GetLastError()) + L").");
    return false;
  }
  // The entry vouches for this record: only its user can change the entry,
  // while the installation folder may be open to others.
  try {
    WriteRegData(RegistryRoot::CurrentUser, entryKey, kRecordDigestValue, StringData(Utf8ToText(Sha256Hex(text))));
  } catch (const ui::RegistryError& error) {
    ui::LogError(L"O resumo do registro não pôde ser gravado na entrada (erro " + WideDecimal(error.code()) + L").");
    ok = false;
  }
  ui::Log(L"Registro da instalação gravado: " + path);
  dirty_ = false;
  return ok;
}

}  // namespace qrl
