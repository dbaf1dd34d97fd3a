// The payload appended to the setup executable: the descriptor unpacked into
// the work folder as "instalar.inf", the archive left where it is, in the
// executable, for the copy stage to read in place.
#pragma once

#include <stdexcept>
#include <string>

#include "session/package_reader.h"

namespace qrl {

// A failure of the unpacking, with a text for the user.
class PayloadError : public std::runtime_error {
 public:
  explicit PayloadError(const std::wstring& text);
  const std::wstring& Text() const { return text_; }

 private:
  std::wstring text_;
};

// Unpacks the running executable's descriptor into folder and returns where
// the archive lies in the executable. Throws PayloadError when the
// executable cannot be read, its trailer is not a valid payload for its size
// (up to its certificate table when it is signed), its certificate table is
// not at the end of the file, or the descriptor cannot be written.
ArchiveLocation UnpackPayload(const std::wstring& folder);

// The same for a given executable.
ArchiveLocation UnpackPayloadFrom(const std::wstring& executable, const std::wstring& folder);

}  // namespace qrl
