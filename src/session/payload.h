// Unpacking of the payload appended to the setup executable into the work
// folder: the archive as "comps.pkg" and the descriptor as "instalar.inf".
#pragma once

#include <stdexcept>
#include <string>

namespace qrl {

// A failure of the unpacking, with a text for the user.
class PayloadError : public std::runtime_error {
 public:
  explicit PayloadError(const std::wstring& text);
  const std::wstring& Text() const { return text_; }

 private:
  std::wstring text_;
};

// Unpacks the running executable's payload into folder. Throws PayloadError
// when the executable cannot be read, its trailer is not a valid payload for
// its size (up to its certificate table when it is signed), its certificate
// table is not at the end of the file, or a file in folder cannot be written.
void UnpackPayload(const std::wstring& folder);

// The same for a given executable.
void UnpackPayloadFrom(const std::wstring& executable, const std::wstring& folder);

}  // namespace qrl
