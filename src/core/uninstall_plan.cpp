/*
 * Turns recorded state and current state into decisions, and builds the texts an uninstallation
 * needs. Values and files that still match the record are undone whole, while a list value changed
 * since loses only its recorded entries. For the second run, SecondPhaseCommandLine writes the
 * numbers and path through FormatSecondPhase, and UninstallOptionsError refuses a text
 * ParseSecondPhase cannot read back. The two functions must therefore keep the same layout.
 */
#include "core/uninstall_plan.h"

#include <algorithm>
#include <cstdint>

#include "core/install_record_file.h"
#include "core/list_entries.h"
#include "core/text_functions.h"

namespace qrl {

ValueUndo PlanValueUndo(const RecordedValue& value, const std::optional<RegData>& current) {
  ValueUndo undo;
  if (!current) return undo;  // Gone
  if (*current == value.after) {
    if (value.before) {
      undo.action = ValueUndoAction::Restore;
      undo.data = *value.before;
    } else {
      undo.action = ValueUndoAction::Delete;
    }
    return undo;
  }
  // The data differs from what the setup wrote, so KeepChanged stands at each early return below.
  // Only a list that still holds recorded entries goes further.
  undo.changedSince = true;
  undo.action = ValueUndoAction::KeepChanged;
  if (value.kind != ValueKind::List) return undo;
  const auto text = TextOf(*current);
  if (!text) return undo;
  int removed = 0;
  const std::wstring rest = RemoveListEntries(*text, value.entries, &removed);
  if (removed == 0) return undo;
  // A rest of bare separators such as ";;" counts as nothing left. It is deleted only when the
  // value did not exist before the setup; otherwise the rest is written back as it is.
  const bool nothingLeft = rest.find_first_not_of(L';') == std::wstring::npos;
  if (!value.before && nothingLeft) {
    undo.action = ValueUndoAction::Delete;
  } else {
    undo.action = ValueUndoAction::Rewrite;
    // The type is taken from the current data, so a change of type made since then survives the
    // rewrite.
    undo.data = StringData(rest, current->type);
  }
  return undo;
}

FileUndoAction PlanFileUndo(const RecordedFile& file, std::optional<std::uint64_t> currentSize,
                            const std::function<std::string()>& currentDigest) {
  if (!currentSize) return FileUndoAction::Gone;
  // Tested before the content: a file that was there earlier stays even if it is byte for byte
  // what the setup wrote.
  if (file.existedBefore) return FileUndoAction::KeepExisted;
  if (*currentSize != file.size) return FileUndoAction::KeepModified;
  // Without a digest function the content cannot be confirmed, so the file is kept.
  if (!currentDigest || currentDigest() != file.sha256) return FileUndoAction::KeepModified;
  return FileUndoAction::Delete;
}

std::vector<std::wstring> RemovalOrder(const std::vector<std::wstring>& made) {
  // The stable sort keeps this reversed order among equal depths: A, A\B, A\C gives A\C, A\B, A. A
  // child has more backslashes than its parent, so it comes first.
  std::vector<std::wstring> order(made.rbegin(), made.rend());
  const auto depth = [](const std::wstring& path) { return std::count(path.begin(), path.end(), L'\\'); };
  std::stable_sort(order.begin(), order.end(),
                   [&](const std::wstring& a, const std::wstring& b) { return depth(a) > depth(b); });
  return order;
}

std::wstring UninstallEntryKey(int ideVersion) { return L"QRLLibrary_D" + WideDecimal(ideVersion); }

std::wstring UninstallDisplayName(const std::wstring& ideDisplayName) {
  return L"QRL Library para Delphi " + ideDisplayName;
}

std::wstring UninstallCommand(const std::wstring& uninstaller) { return L"\"" + uninstaller + L"\" /UNINSTALL"; }

std::wstring QuietUninstallCommand(const std::wstring& uninstaller) {
  return UninstallCommand(uninstaller) + L" /VERYSILENT /SUPPRESSMSGBOXES";
}

std::uint32_t EstimatedSizeKb(std::uint64_t bytes) {
  // Adding the remainder test instead of 1023 to the bytes cannot overflow: 1025 bytes give 1 + 1
  // = 2.
  const std::uint64_t kb = bytes / 1024 + (bytes % 1024 != 0);
  return kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kb);
}

bool NeedsAdministrator(RegistryRoot root, unsigned long systemError) {
  constexpr unsigned long kAccessDenied = 5;  // ERROR_ACCESS_DENIED
  return root == RegistryRoot::LocalMachine && systemError == kAccessDenied;
}

ExitCode UninstallExitCode(bool anyFailed, bool anyNeedsAdministrator) {
  if (anyFailed) return ExitCode::InstallError;
  return anyNeedsAdministrator ? ExitCode::MachineValuesLeft : ExitCode::Installed;
}

std::wstring FormatSecondPhase(const SecondPhaseArgs& args) {
  // The path goes last because it may contain commas; ParseSecondPhase splits at the first three
  // only.
  return WideDecimal(args.original) + L"," + WideDecimal(args.done) + L"," + WideDecimal(args.outcome) +
         L"," + args.originalPath;
}

std::optional<SecondPhaseArgs> ParseSecondPhase(const std::wstring& value) {
  SecondPhaseArgs args;
  std::uintptr_t* numbers[] = {&args.original, &args.done, &args.outcome};
  std::size_t at = 0;
  for (std::uintptr_t* number : numbers) {
    const std::size_t comma = value.find(L',', at);
    if (comma == std::wstring::npos || comma == at) return std::nullopt;
    std::uintptr_t n = 0;
    for (std::size_t i = at; i < comma; ++i) {
      if (value[i] < L'0' || value[i] > L'9') return std::nullopt;
      const auto digit = static_cast<std::uintptr_t>(value[i] - L'0');
      // Checked before multiplying, so a number too large is refused instead of wrapping round to
      // another handle. With 32 bits, 429496729 followed by digit 6 fails, since (4294967295 - 6)
      // / 10 is 429496728.
      if (n > (UINTPTR_MAX - digit) / 10) return std::nullopt;
      n = n * 10 + digit;
    }
    if (n == 0) return std::nullopt;
    *number = n;
    at = comma + 1;
  }
  args.originalPath = value.substr(at);
  if (!IsPlainFullPath(args.originalPath)) return std::nullopt;
  return args;
}

std::wstring SecondPhaseCommandLine(const std::wstring& program, const SetupOptions& options,
                                    const std::wstring& logFile, const SecondPhaseArgs& args) {
  std::wstring line = L"\"" + program + L"\" /UNINSTALL";
  if (options.mode == SetupMode::Silent) line += L" /SILENT";
  if (options.mode == SetupMode::VerySilent) line += L" /VERYSILENT";
  if (options.suppressMsgBoxes) line += L" /SUPPRESSMSGBOXES";
  // The quotes enclose the whole switch, so a path with spaces stays one argument.
  if (!logFile.empty()) line += L" \"/LOG=" + logFile + L"\"";
  line += L" \"/SECONDPHASE=" + FormatSecondPhase(args) + L"\"";
  return line;
}

std::wstring UninstallOptionsError(const SetupOptions& options) {
  if (options.dir) return L"O parâmetro /DIR não se aplica à desinstalação.";
  if (options.components) return L"O parâmetro /COMPONENTS não se aplica à desinstalação.";
  if (!options.secondPhase.empty() && !ParseSecondPhase(options.secondPhase))
    return L"O parâmetro /SECONDPHASE não é válido.";
  return {};
}

// The "set /p" waits on standard input. The loop then makes up to 30 passes, and PING.EXE with two
// echoes pauses about a second whenever the folder is still there after "rd".
std::wstring SelfRemovalCommand(const std::wstring& systemDir, const std::wstring& folderName) {
  // Sizes 4 to 16 mean "qrl" and 1 to 13 digits. The name enters the command unquoted, so spaces,
  // "&" or a backslash must not get through.
  if (folderName.size() < 4 || folderName.size() > 16 || folderName.compare(0, 3, L"qrl") != 0 ||
      folderName.find_first_not_of(L"0123456789", 3) != std::wstring::npos)
    return {};
  // A quote would end the quoted program path early, and cmd.exe could expand a "%" as a variable.
  if (systemDir.empty() || systemDir.find(L'"') != std::wstring::npos || systemDir.find(L'%') != std::wstring::npos)
    return {};
  const std::wstring dir = systemDir.back() == L'\\' ? systemDir : systemDir + L"\\";
  const std::wstring& f = folderName;
  // /d: no AutoRun commands of the user's; /s: the text between the outer
  // quotes is taken as it is. No parentheses: the body of "for ... do" and of
  // "if" runs to the end of the line, "&" included, and a closing
  // parenthesis after an argument is not read alike by every command
  // interpreter.
  return L"\"" + dir + L"cmd.exe\" /d /q /v:off /s /c \"set /p qrlwait= & for /l %n in (1,1,30) do if exist " + f +
         L"\\ rd /s /q " + f + L" 2>nul & if exist " + f + L"\\ \"" + dir + L"PING.EXE\" -n 2 127.0.0.1 >nul\"";
}

}  // namespace qrl
