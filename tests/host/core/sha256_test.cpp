/*
 * Checks SHA-256 in lower-case hex, both in one call with Sha256Hex and piece by piece with Update
 * and FinishHex, which must agree.
 */
#include "core/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace qrl {
namespace {

TEST(Sha256, KnownDigests) {
  // 56 bytes plus the 0x80 byte and the 8-byte length make 65, one more than a block. A million
  // bytes are exactly 15625 blocks, so there the padding fills a block of its own.
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the padding needs a second block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(Sha256Hex(c.input), c.digest);
  }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string input;
  for (int i = 0; i < 300; ++i) input += static_cast<char>(i * 7 + 3);
  const std::string whole = Sha256Hex(input);
  // The sizes lie around the 64-byte block: below it, equal to it, just above it and just under
  // two blocks.
  for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 127u}) {
    SCOPED_TRACE(piece);
    Sha256 hash;
    // The last piece may be shorter, since substr stops at the end of the input.
    for (std::size_t at = 0; at < input.size(); at += piece) hash.Update(input.substr(at, piece));
    EXPECT_EQ(hash.FinishHex(), whole);
    // The object starts over after Finish.
    hash.Update("abc");
    EXPECT_EQ(hash.FinishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  }
}

}  // namespace
}  // namespace qrl
