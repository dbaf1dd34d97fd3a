/*
 * Converts between wide strings and Windows-1252, UTF-8 and UTF-16LE bytes. The encoders read
 * through NextCodePoint, and the UTF-8 decoder writes through AppendCodePoint, so surrogate
 * handling for 16-bit and 32-bit wchar_t sits mostly in those two. Bad input does not stop a
 * conversion: it is replaced and reading goes on.
 */
#include "core/encoding.h"

#include <cstdint>

namespace qrl {
namespace {

// Characters of Windows-1252 bytes 0x80..0x9F; the undefined ones keep their
// own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Appends one code point to a wide string (UTF-16 where wchar_t is 16 bits).
void AppendCodePoint(std::wstring& out, char32_t cp) {
  // U+1F600 becomes 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00. A 32-bit
  // wchar_t holds the code point in one element.
  if constexpr (sizeof(wchar_t) == 2) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
      return;
    }
  }
  out.push_back(static_cast<wchar_t>(cp));
}

// Reads one code point from a wide string, joining surrogate pairs.
char32_t NextCodePoint(std::wstring_view text, size_t& i) {
  // Advances `i` past what was read, by one or two elements, so callers must not step it
  // themselves. A surrogate without its partner is returned as it stands, and the encoders deal
  // with it.
  char32_t c = static_cast<char32_t>(text[i++]);
  if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
    char32_t low = static_cast<char32_t>(text[i]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      ++i;
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return c;
}

}  // namespace

std::wstring AnsiToText(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  // The unsigned type matters: as a signed char, byte 0xE9 would be negative and widen to a wrong
  // character instead of U+00E9.
  for (unsigned char b : bytes) {
    if (b >= 0x80 && b <= 0x9F) {
      out.push_back(static_cast<wchar_t>(kCp1252High[b - 0x80]));
    } else {
      out.push_back(static_cast<wchar_t>(b));
    }
  }
  return out;
}

std::string TextToAnsi(std::wstring_view text, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  bool all = true;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    // These ranges have the same values in Windows-1252 and Unicode; the rest needs the reverse
    // search of the table, where U+20AC is found at index 0 and gives byte 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k) {
      if (kCp1252High[k] == cp) {
        found = k;
        break;
      }
    }
    if (found >= 0) {
      out.push_back(static_cast<char>(0x80 + found));
    } else {
      // A surrogate pair was read as one code point, so it leaves a single '?'.
      out.push_back('?');
      all = false;
    }
  }
  if (lossless) *lossless = all;
  return out;
}

std::wstring Utf8ToText(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    char32_t cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      AppendCodePoint(out, 0xFFFD);
      ++i;
      continue;
    }
    // The length is tested first so that the loop never reads beyond the input when a sequence is
    // cut off at the end.
    bool ok = i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms as well as broken ones: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach. Surrogate values and those above U+10FFFF are refused too.
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      AppendCodePoint(out, 0xFFFD);
      // Only the lead byte is skipped, so a valid character right after it survives: E2 82 41
      // gives two U+FFFD and then "A".
      ++i;
      continue;
    }
    AppendCodePoint(out, cp);
    i += len;
  }
  return out;
}

std::string TextToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    // UTF-8 has no form for surrogates, so writing one would produce bytes that Utf8ToText
    // rejects.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // lone surrogate
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 takes this branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::wstring Utf16LeToText(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  // An odd byte at the end has no partner and is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if constexpr (sizeof(wchar_t) == 2) {
      out.push_back(static_cast<wchar_t>(u));
    } else {
      // Join surrogate pairs into one code point on 32-bit wchar_t hosts.
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
        char16_t low = static_cast<char16_t>(static_cast<unsigned char>(bytes[i + 2]) |
                                             (static_cast<unsigned char>(bytes[i + 3]) << 8));
        if (low >= 0xDC00 && low <= 0xDFFF) {
          out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
          // Skips the low surrogate; the loop's own step covers the high one.
          i += 2;
          continue;
        }
      }
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

}  // namespace qrl
