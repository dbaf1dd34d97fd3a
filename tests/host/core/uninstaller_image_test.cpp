/*
 * Setup files are put together in memory from a program image, filler and a payload, and
 * ProgramWithoutPayload must find where the program part ends. Each test passes the file's length
 * together with a reader over the same bytes, so the two must describe one string. Unsigned,
 * signed and payload-free files are covered, and for signed ones the position of the security
 * entry is expected too.
 */
#include "core/uninstaller_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "payload_fixtures.h"

namespace qrl {
namespace {

using testing::Filler;
using testing::MinimalImage;
using testing::Record;
using testing::SecurityEntryPosition;
using testing::Signed;
using testing::Trailer;

ReadBytesAt From(const std::string& file) { return testing::BytesOf(file); }

const std::string kArchive = Record("XA.pas", "unit XA;");
const std::string kDescriptor = "[SETUP]\r\nVersion=14\r\n";
// 19 bytes of archive, 21 of descriptor and 8 of trailer make 48. The trailer holds the first two
// sizes, so both constants must be defined above this one.
const std::string kPayload = kArchive + kDescriptor + Trailer(kArchive.size(), kDescriptor.size());

TEST(UninstallerImage, TheProgramBeforeThePayload) {
  const std::string program = MinimalImage() + Filler(1000, 3);
  const std::string setup = program + kPayload;
  const auto image = ProgramWithoutPayload(setup.size(), From(setup));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->length, program.size());
  EXPECT_FALSE(image->securityEntryAt);
}

TEST(UninstallerImage, SignedSetupLosesItsSecurityEntry) {
  // qrlpack aligns the program to 8 bytes before the payload and the setup's
  // length before signing.
  std::string program = MinimalImage() + Filler(1001, 4);
  program.resize((program.size() + 7) / 8 * 8, '\0');
  std::string unsignedSetup = program + kPayload;
  // The outer remainder turns a padding of 8 into 0 when the length is already aligned.
  const std::size_t padding = (8 - unsignedSetup.size() % 8) % 8;
  unsignedSetup.insert(program.size(), padding, '\0');
  const std::string setup = Signed(unsignedSetup);
  const auto image = ProgramWithoutPayload(setup.size(), From(setup));
  ASSERT_TRUE(image);
  // Zeros inserted before the archive count as part of the program.
  EXPECT_EQ(image->length, program.size() + padding);
  ASSERT_TRUE(image->securityEntryAt);
  EXPECT_EQ(*image->securityEntryAt, SecurityEntryPosition(setup));
}

TEST(UninstallerImage, SetupPaddedByAnotherSignerEndsBeforeItsArchive) {
  // Not aligned first: the signer's zeros lie between the trailer and the
  // table, and the program is still everything before the archive.
  std::string program = MinimalImage() + Filler(1001, 4);
  // Chosen so that program, payload and five zeros together are a multiple of 8, which leaves the
  // program itself ending at 3 past one.
  program += Filler((8 - (program.size() + kPayload.size() + 5) % 8) % 8, 6);
  const std::string setup = Signed(program + kPayload + std::string(5, '\0'));
  const auto image = ProgramWithoutPayload(setup.size(), From(setup));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->length, program.size());
  EXPECT_TRUE(image->securityEntryAt);
}

TEST(UninstallerImage, NoPayloadNoProgram) {
  const std::string program = MinimalImage() + Filler(1000, 5);
  std::string error;
  EXPECT_FALSE(ProgramWithoutPayload(program.size(), From(program), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace qrl
