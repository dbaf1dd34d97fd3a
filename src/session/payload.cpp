#include "session/payload.h"

#include <windows.h>

#include "components/lib_functions.h"
#include "core/archive_format.h"
#include "core/encoding.h"
#include "core/payload_location.h"
#include "session/file_copy_block.h"
#include "ui/file_io.h"
#include "ui/handles.h"

namespace qrl {

PayloadError::PayloadError(const std::wstring& text)
    : std::runtime_error(TextToUtf8(text)), text_(text) {}

namespace {

void CopyRange(BlockReader& source, std::uint64_t offset, std::uint64_t size,
               const std::wstring& target) {
  switch (source.Seek(offset) ? WriteNewFile(source, target, size) : NewFileResult::kCannotWrite) {
    case NewFileResult::kWritten: return;
    case NewFileResult::kCannotCreate:
      throw PayloadError(L"Não foi possível criar o arquivo \"" + target + L"\".");
    case NewFileResult::kCannotWrite:
      throw PayloadError(L"Não foi possível gravar o arquivo \"" + target + L"\".");
  }
}

}  // namespace

ArchiveLocation UnpackPayloadFrom(const std::wstring& executable, const std::wstring& folder) {
  // Deny writers: the payload must not change while it is copied.
  ui::UniqueFile exe(::CreateFileW(executable.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!exe) {
    throw PayloadError(L"Não foi possível abrir o programa de instalação \"" + executable + L"\".");
  }
  const std::wstring damaged = L"O conteúdo anexado ao programa de instalação \"" + executable +
                               L"\" está ausente ou danificado.";
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(exe.get(), &size)) throw PayloadError(damaged);
  const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);

  // A signed setup carries its certificate table after the payload: the
  // trailer is read from right before it (or before the zeros a signer may
  // have padded with). Sizes of 0, of 2^31 or more, or reaching before the
  // start of the file, and a table that is not at the end of the file are
  // refused here, so no seek below leaves the file.
  const auto layout = LocatePayload(
      fileSize, [&exe](std::uint64_t offset, unsigned char* out, std::size_t count) {
        return ui::ReadFileAt(exe.get(), offset, out, count);
      });
  if (!layout) throw PayloadError(damaged);

  BlockReader reader(exe.get());
  CopyRange(reader, layout->descriptorOffset, layout->descriptorSize,
            JoinPath(folder, L"instalar.inf"));
  // The archive is not copied: the copy stage reads each file from here
  // and writes it once, to its destination.
  return ArchiveLocation{executable, layout->archiveOffset, layout->archiveSize};
}

ArchiveLocation UnpackPayload(const std::wstring& folder) {
  const std::wstring executable = ExeLongName();
  if (executable.empty()) {
    throw PayloadError(L"Não foi possível localizar o programa de instalação.");
  }
  return UnpackPayloadFrom(executable, folder);
}

}  // namespace qrl
