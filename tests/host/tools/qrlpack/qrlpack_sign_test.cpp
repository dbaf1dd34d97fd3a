// Signed setups: qrlpack signing through the real osslsigncode with a
// throwaway certificate made by openssl, and through a stand-in that records
// what it was given.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/core/payload_fixtures.h"
#include "host/tools/qrlpack/qrlpack_run.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace qrl {
namespace {

using testing::Filler;
using testing::MinimalImage;
using testing::ReadFile;
using testing::RunTool;
using testing::WriteFile;
using Result = testing::ToolResult;

// Runs a program of the system; its exit code, or -1 when it did not start.
int RunSystem(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr) {
  qrlpack::ProgramResult result;
  std::string error;
  if (!qrlpack::RunProgram(program, args, &result, &error)) {
    // Only a program that did not start fails the test here. A non-zero exit code is merely
    // returned, because some tests expect the signer to refuse a file.
    ADD_FAILURE() << error;
    return -1;
  }
  if (output) *output = result.output;
  return result.exitCode;
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may not outlive a
    // change of the environment.
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before is removed again rather than left empty; had_ tells the two
  // cases apart.
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Holds the caller's pointer, not a copy, so the name must outlive the object. The tests pass
  // string literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// One component with one unit for IDE version 14; the first test looks for these same numbers in
// the output of verify.
const std::string kDescriptor =
    "[SETUP]\r\nVersion=14\r\nPackage=Personalizado\r\n\r\n[COMPONENTS]\r\nCount=1\r\nSource=1\r\n"
    "Files=XUnitA;\r\nNames=TXUnitA;\r\nPalletes=Std;\r\n";

class SignedSetup : public ::testing::Test {
 protected:
  // One throwaway certificate for the whole suite: making it takes a while.
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's folders.
    keys_ = fs::temp_directory_path() / ("qrlpack-keys-" + std::to_string(getpid()));
    fs::remove_all(keys_);
    fs::create_directories(keys_);
    std::string output;
    // The certificate is self-signed, so the same file can later serve as the CA file for
    // verifying. With -nodes the key is not encrypted, and SignArgs needs no password.
    ASSERT_EQ(RunSystem("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                              (keys_ / "key.pem").string(), "-out", (keys_ / "cert.pem").string(),
                              "-days", "2", "-subj", "/CN=QRL Library test signer/O=Vantora"},
                  &output),
              0)
        << output;
  }
  static void TearDownTestSuite() { fs::remove_all(keys_); }

  void SetUp() override {
    // The counter gives each test of this process a folder of its own. It is cleared first, in
    // case an earlier process with the same id left one behind.
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("qrlpack-sign-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "lib");
    WriteFile(dir_ / "stub.exe", MinimalImage());
    WriteFile(dir_ / "Instalar.inf", kDescriptor);
    // Sizes chosen so that the stub, archive, descriptor and trailer alone
    // are not a multiple of 8 long.
    WriteFile(dir_ / "lib" / "XUnitA.pas", Filler(3 * 1024 * 1024 + 6, 1));
    WriteFile(dir_ / "lib" / "XUnitA.dcr", Filler(3108, 2));
    WriteFile(dir_ / "lib" / "QRLLib140.dpk", "package QRLLib140;\r\n");
  }
  // The same library as a setup made by another packer: its parts one after
  // the other, with nothing that aligns them.
  void WriteUnaligned(const std::string& name) {
    // Joins the records of the three library files that SetUp wrote, so that extracting this setup
    // must give the same files as one made by Build.
    std::string archive;
    for (const char* file : {"QRLLib140.dpk", "XUnitA.dcr", "XUnitA.pas"})
      archive += testing::Record(file, ReadFile(dir_ / "lib" / file));
    // The order is image, archive, descriptor, trailer. The trailer is given the sizes of the two
    // parts before it, so both must go in exactly as measured.
    WriteFile(dir_ / name, MinimalImage() + archive + kDescriptor +
                               testing::Trailer(static_cast<std::uint32_t>(archive.size()),
                                                static_cast<std::uint32_t>(kDescriptor.size())));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The order matters: tests take the certificate path as element 1 and the key path as element 3.
  std::vector<std::string> SignArgs() const {
    return {"--sign-cert", (keys_ / "cert.pem").string(), "--sign-key", (keys_ / "key.pem").string()};
  }
  // Extra options go in before the library folder, which stays the last argument.
  Result Build(const std::string& out, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"build", "--stub", Path("stub.exe"), "--descriptor",
                                     Path("Instalar.inf"), "--out", Path(out)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(Path("lib"));
    return RunTool(args);
  }
  // Trusts only the suite's own certificate, so it suits setups signed with SignArgs. A setup
  // signed with another certificate needs its own call.
  int OsslVerify(const std::string& file, std::string* output = nullptr) {
    return RunSystem("osslsigncode", {"verify", "-CAfile", (keys_ / "cert.pem").string(), "-in", Path(file)},
               output);
  }
  // The files qrlpack extracts from a setup, by name.
  std::map<std::string, std::string> Extracted(const std::string& file) {
    // The folder is named after the setup, so the files of two setups extracted in one test stay
    // apart.
    const fs::path out = dir_ / ("out-" + file);
    const Result r = RunTool({"extract", Path(file), out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(out)) files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }
  // Counts each entry of the test's folder whose name starts with a dot as a temporary file left
  // behind. A test's own files must therefore not be named that way.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
    return names;
  }

  static fs::path keys_;
  fs::path dir_;
};

// A static member that is not inline needs this one definition outside the class.
fs::path SignedSetup::keys_;

TEST_F(SignedSetup, BuildSignsASetupThatVerifiesAndReadsLikeTheUnsignedOne) {
  // The unsigned build is the reference for the comparisons below.
  ASSERT_EQ(Build("plain.exe").status, 0);
  const Result built = Build("signed.exe", SignArgs());
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("signed"), std::string::npos) << built.out;

  std::string output;
  EXPECT_EQ(OsslVerify("signed.exe", &output), 0) << output;
  const Result verify = RunTool({"verify", Path("signed.exe")});
  EXPECT_EQ(verify.status, 0) << verify.err;
  // The three records are the three files SetUp put into lib.
  EXPECT_NE(verify.out.find("3 records, IDE version 14, 1 components, signed"), std::string::npos)
      << verify.out;
  const Result list = RunTool({"list", Path("signed.exe")});
  EXPECT_NE(list.out.find("signature: certificate table from byte "), std::string::npos) << list.out;
  EXPECT_NE(RunTool({"list", Path("plain.exe")}).out.find("signature: none"), std::string::npos);
  // Compares names and contents, so signing may neither change, add nor drop a file.
  EXPECT_EQ(Extracted("signed.exe"), Extracted("plain.exe"));
  // One more than the three library files. The count also keeps the comparison above from passing
  // on two empty results.
  EXPECT_EQ(Extracted("signed.exe").size(), 4u);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SignedSetup, OneChangedPayloadByteBreaksTheSignature) {
  ASSERT_EQ(Build("signed.exe", SignArgs()).status, 0);
  // The unchanged setup must verify first; otherwise the failures expected below would prove
  // nothing.
  ASSERT_EQ(OsslVerify("signed.exe"), 0);
  // The offset below is 1,049,088. XUnitA.pas has 3,145,734 bytes and the other two files only a
  // few thousand, so the byte falls inside it.
  std::string bytes = ReadFile(Path("signed.exe"));
  // A byte of XUnitA.pas's data, well inside the archive.
  const std::size_t at = 512 + 1024 * 1024;
  // Flips the lowest and then the highest bit. XOR changes the byte whatever its value was.
  for (const unsigned char flip : {0x01, 0x80}) {
    SCOPED_TRACE(int{flip});
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ flip);
    WriteFile(dir_ / "changed.exe", changed);
    EXPECT_NE(OsslVerify("changed.exe"), 0);
  }
  // The descriptor and the trailer are covered too.
  for (const std::size_t fromTableBack : {1u, 9u, 20u}) {
    SCOPED_TRACE(fromTableBack);
    const Result list = RunTool({"list", Path("signed.exe")});
    // Reads where the certificate table starts from the list output: the number follows "from byte
    // ", which is 10 characters long, and stoul stops at the first character that is no digit. The
    // payload ends just before that offset, so counting back from it reaches the payload's last
    // bytes.
    const std::size_t table = std::stoul(list.out.substr(list.out.find("from byte ") + 10));
    // Starts from the signed bytes again each time, so exactly one byte differs.
    std::string changed = bytes;
    changed[table - fromTableBack] = static_cast<char>(changed[table - fromTableBack] ^ 0x02);
    WriteFile(dir_ / "changed.exe", changed);
    EXPECT_NE(OsslVerify("changed.exe"), 0);
  }
}

TEST_F(SignedSetup, SignCommandSignsAnEarlierSetupAndReplacesAnOldSignature) {
  ASSERT_EQ(Build("setup.exe").status, 0);
  // Taken before signing, because sign rewrites setup.exe in place.
  const auto files = Extracted("setup.exe");
  const Result first = RunTool([&] {
    std::vector<std::string> a = {"sign", Path("setup.exe")};
    for (const auto& s : SignArgs()) a.push_back(s);
    return a;
  }());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(OsslVerify("setup.exe"), 0);
  EXPECT_EQ(Extracted("setup.exe"), files);
  const auto size = fs::file_size(Path("setup.exe"));

  // Signed again: the signature is replaced, not added to.
  std::vector<std::string> again = SignArgs();
  again.insert(again.begin(), {"sign", Path("setup.exe")});
  ASSERT_EQ(RunTool(again).status, 0);
  EXPECT_EQ(OsslVerify("setup.exe"), 0);
  // The same key and certificate give a signature of the same size, so a second one kept beside
  // the first would show as a larger file.
  EXPECT_EQ(fs::file_size(Path("setup.exe")), size);
  EXPECT_EQ(Extracted("setup.exe"), files);
  EXPECT_TRUE(Leftovers().empty());
}

// Calls the signer without qrlpack, as a vendor would with a finished setup, and writes the result
// to a second file.
int SignDirectly(const std::string& cert, const std::string& key, const std::string& in, const std::string& out) {
  return RunSystem("osslsigncode", {"sign", "-certs", cert, "-key", key, "-in", in, "-out", out});
}

TEST_F(SignedSetup, TheVendorsOwnSignerSignsTheSetupAsBuilt) {
  ASSERT_EQ(Build("setup.exe").status, 0);
  WriteUnaligned("unaligned.exe");
  // The padding checks below need a length that is no multiple of 8. Should a change to the
  // fixture's files make it one, the test stops here instead of testing nothing.
  ASSERT_NE(fs::file_size(Path("unaligned.exe")) % 8, 0u) << "the library must not align itself";
  // Built: a multiple of 8 long, so the signer adds nothing before its table.
  EXPECT_EQ(fs::file_size(Path("setup.exe")) % 8, 0u);
  // The aligned and the unaligned setup hold the same files, so either can be the reference for
  // the signed ones.
  EXPECT_EQ(Extracted("setup.exe"), Extracted("unaligned.exe"));
  const std::string key = (keys_ / "key.pem").string(), cert = (keys_ / "cert.pem").string();
  ASSERT_EQ(SignDirectly(cert, key, Path("setup.exe"), Path("signed.exe")), 0);
  // Made otherwise: the signer pads the payload with zeros up to its table.
  ASSERT_EQ(SignDirectly(cert, key, Path("unaligned.exe"), Path("unaligned-signed.exe")), 0);
  for (const char* file : {"signed.exe", "unaligned-signed.exe"}) {
    SCOPED_TRACE(file);
    std::string output;
    EXPECT_EQ(OsslVerify(file, &output), 0) << output;
    const Result verify = RunTool({"verify", Path(file)});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_NE(verify.out.find(", signed"), std::string::npos) << verify.out;
    EXPECT_EQ(Extracted(file), Extracted("unaligned.exe"));
  }
  // A length that leaves 6 when divided by 8 gets 2 zeros. A remainder of 0 would give 8 here,
  // which the assertion above rules out.
  const std::size_t zeros = 8 - fs::file_size(Path("unaligned.exe")) % 8;
  EXPECT_NE(RunTool({"list", Path("unaligned-signed.exe")}).out.find(std::to_string(zeros) + " zero bytes"),
            std::string::npos);
  // The aligned setup needed no padding, so list must not mention any.
  EXPECT_EQ(RunTool({"list", Path("signed.exe")}).out.find("zero bytes"), std::string::npos);

  // qrlpack signs the padded one again: the zeros stay where they are.
  std::vector<std::string> again = SignArgs();
  // The command and the setup go in front of the signing options.
  again.insert(again.begin(), {"sign", Path("unaligned-signed.exe")});
  const Result resigned = RunTool(again);
  EXPECT_EQ(resigned.status, 0) << resigned.err;
  EXPECT_EQ(OsslVerify("unaligned-signed.exe"), 0);
  EXPECT_EQ(Extracted("unaligned-signed.exe"), Extracted("unaligned.exe"));
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SignedSetup, AlignMovesTheZerosOfASetupMadeOtherwiseBeforeItsArchive) {
  WriteUnaligned("setup.exe");
  // Keeps a copy, since align changes setup.exe itself.
  fs::copy_file(Path("setup.exe"), Path("unaligned.exe"));
  const Result aligned = RunTool({"align", Path("setup.exe")});
  ASSERT_EQ(aligned.status, 0) << aligned.err;
  EXPECT_NE(aligned.out.find("aligned to a multiple of 8"), std::string::npos) << aligned.out;
  EXPECT_EQ(fs::file_size(Path("setup.exe")) % 8, 0u);
  // The zeros now lie between the program and the archive, and reading must still find the same
  // files.
  EXPECT_EQ(Extracted("setup.exe"), Extracted("unaligned.exe"));
  ASSERT_EQ(SignDirectly((keys_ / "cert.pem").string(), (keys_ / "key.pem").string(), Path("setup.exe"),
                         Path("signed.exe")),
            0);
  // Checks that an aligned setup still reads correctly once a certificate table follows its
  // payload.
  EXPECT_EQ(RunTool({"verify", Path("signed.exe")}).status, 0);
  EXPECT_EQ(Extracted("signed.exe"), Extracted("unaligned.exe"));

  // Aligned, built or signed setups are left alone.
  ASSERT_EQ(Build("built.exe").status, 0);
  // By now setup.exe has been aligned above, signed.exe was made from it by the signer, and
  // built.exe comes straight from build.
  for (const char* file : {"setup.exe", "signed.exe", "built.exe"}) {
    SCOPED_TRACE(file);
    const std::string before = ReadFile(Path(file));
    const Result again = RunTool({"align", Path(file)});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("unchanged"), std::string::npos) << again.out;
    // Comparing the bytes shows that "unchanged" is true of the file and not only of the message.
    EXPECT_EQ(ReadFile(Path(file)), before);
  }
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SignedSetup, EncryptedKeyWithItsPasswordFile) {
  // openssl takes the first line of the file as the password, so the line break is not part of it.
  // Signing works only if the signer arrives at the same password.
  WriteFile(dir_ / "pass.txt", "a secret of the vendor\n");
  ASSERT_EQ(RunSystem("openssl", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-aes256",
                            "-pass", "file:" + Path("pass.txt"), "-out", Path("enc-key.pem")}),
            0);
  ASSERT_EQ(RunSystem("openssl", {"req", "-x509", "-key", Path("enc-key.pem"), "-passin", "file:" + Path("pass.txt"),
                            "-out", Path("enc-cert.pem"), "-days", "2", "-subj", "/CN=Encrypted key"}),
            0);
  const Result built = Build("signed.exe", {"--sign-cert", Path("enc-cert.pem"), "--sign-key",
                                            Path("enc-key.pem"), "--sign-pass-file", Path("pass.txt")});
  ASSERT_EQ(built.status, 0) << built.err;
  std::string output;
  // OsslVerify would check against the suite's certificate, but this setup is signed with another
  // one.
  EXPECT_EQ(RunSystem("osslsigncode", {"verify", "-CAfile", Path("enc-cert.pem"), "-in", Path("signed.exe")}, &output), 0)
      << output;
  // The password contains the word "secret", so finding it here would mean that the password
  // reached the error output.
  EXPECT_EQ(built.err.find("secret"), std::string::npos);
}

TEST_F(SignedSetup, SignerGetsEachValueAsOneArgument) {
  const std::string log = Path("signer.log");
  ScopedEnv signer("QRLPACK_OSSLSIGNCODE", std::string(QRL_SOURCE_DIR) + "/tests/host/tools/qrlpack/fake_signer.py");
  ScopedEnv logFile("FAKE_SIGNER_LOG", log);
  fs::create_directories(dir_ / "keys with blanks");
  // Blanks, quotes, a semicolon and $(x) would be split or expanded if the command passed through
  // a shell. Each path must arrive whole.
  const std::string cert = Path("keys with blanks/cert \"1\".pem"), key = Path("keys with blanks/key;$(x).pem");
  WriteFile(cert, "not read by the stand-in");
  WriteFile(key, "not read by the stand-in");
  // The password file is never created: its path is only handed on, after -readpass. The address
  // with "&" is one more value that a shell would cut.
  const Result built = Build("setup one.exe", {"--sign-cert", cert, "--sign-key", key, "--sign-pass-file",
                                               Path("pass file"), "--timestamp", "http://ts.example/rfc3161?a=1&b=2"});
  ASSERT_EQ(built.status, 0) << built.err;
  // The log holds one argument a line, so an argument split in two would show up as an extra line.
  std::istringstream lines(ReadFile(log));
  std::vector<std::string> args;
  for (std::string line; std::getline(lines, line);) args.push_back(line);
  // Guards the index size() - 3 used below.
  ASSERT_GE(args.size(), 4u);
  // The names after -in and -out are made up by qrlpack and cannot be known beforehand, so they
  // are taken from the log: the last argument is the output and the third from the end is the
  // input. The other arguments, their order and their number are fixed.
  const std::vector<std::string> expected = {"sign", "-h", "sha256", "-n", "QRL Library", "-certs", cert, "-key", key,
                                             "-readpass", Path("pass file"), "-ts",
                                             "http://ts.example/rfc3161?a=1&b=2", "-in", args[args.size() - 3],
                                             "-out", args.back()};
  EXPECT_EQ(args, expected);
  // Both are temporary files beside the output; neither is left.
  EXPECT_EQ(fs::path(args[args.size() - 3]).parent_path(), dir_);
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_EQ(fs::file_size(Path("setup one.exe")) % 8, 0u);
  EXPECT_EQ(RunTool({"verify", Path("setup one.exe")}).status, 0);
}

TEST_F(SignedSetup, FailuresLeaveTheSetupAsItWas) {
  ASSERT_EQ(Build("setup.exe").status, 0);
  // The reference for each case: a failed signing must leave exactly these bytes.
  const std::string before = ReadFile(Path("setup.exe"));
  const std::string fake = std::string(QRL_SOURCE_DIR) + "/tests/host/tools/qrlpack/fake_signer.py";
  ScopedEnv logFile("FAKE_SIGNER_LOG", Path("signer.log"));
  const struct {
    const char* what;
    std::string signer, mode;
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {"signer not installed", "/nonexistent/osslsigncode", "", SignArgs(), "cannot start"},
      {"signer refuses", fake, "fail", SignArgs(), "refused on purpose"},
      {"key file missing", "osslsigncode", "", {"--sign-cert", SignArgs()[1], "--sign-key", Path("none.pem")},
       "exit code"},
      {"output without a signature", fake, "plain", SignArgs(), "does not read back"},
  };
  // The cases fail at different points: the signer does not start, it refuses, the real one finds
  // no key, or it succeeds but its output carries no signature. The last shows that qrlpack reads
  // the result back and does not rely on the exit code alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew for each case and restored at the end of the loop body, so no case inherits the
    // signer or mode of the one before.
    ScopedEnv signer("QRLPACK_OSSLSIGNCODE", c.signer);
    ScopedEnv mode("FAKE_SIGNER_MODE", c.mode);
    std::vector<std::string> args = {"sign", Path("setup.exe")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, 1);
    // The message tells that the command failed for the reason meant and not for some other one.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(Path("setup.exe")), before);
    // A build that cannot sign writes nothing.
    const Result build = Build("new.exe", c.options);
    EXPECT_EQ(build.status, 1);
    EXPECT_FALSE(fs::exists(Path("new.exe")));
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(SignedSetup, UsageAndDamagedSetups) {
  ASSERT_EQ(Build("setup.exe").status, 0);
  const std::string cert = SignArgs()[1], key = SignArgs()[3];
  // Status 2 stands for a wrong command line and 1 for a correct one whose file cannot be used.
  // The misspelt --sign-kye must be refused as an option and not be taken for a setup's name.
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {"certificate without key", {"sign", Path("setup.exe"), "--sign-cert", cert}, 2, "both --sign-cert and --sign-key"},
      {"key without certificate", {"sign", Path("setup.exe"), "--sign-key", key}, 2, "both"},
      {"time stamp alone", {"sign", Path("setup.exe"), "--timestamp", "http://ts"}, 2, "both"},
      {"nothing to sign with", {"sign", Path("setup.exe")}, 2, "needs --sign-cert"},
      {"two setups", {"sign", Path("setup.exe"), Path("setup.exe"), "--sign-cert", cert, "--sign-key", key}, 2,
       "one setup"},
      {"option without value", {"sign", Path("setup.exe"), "--sign-key"}, 2, "needs a value"},
      {"unknown option", {"sign", Path("setup.exe"), "--sign-kye", key}, 2, "unknown option"},
      {"build: key without certificate",
       {"build", "--stub", Path("stub.exe"), "--descriptor", Path("Instalar.inf"), "--out", Path("x.exe"),
        "--sign-key", key, Path("lib")},
       2, "both"},
      {"no such setup", {"sign", Path("none.exe"), "--sign-cert", cert, "--sign-key", key}, 1, "not a file"},
      {"align: no such setup", {"align", Path("none.exe")}, 1, "not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A damaged payload is not signed.
  std::string damaged = ReadFile(Path("setup.exe"));
  // As the top byte of a little-endian 32-bit size, 0x7F makes that size more than two billion
  // bytes.
  damaged.back() = '\x7F';  // the descriptor size now reaches past the file
  WriteFile(dir_ / "damaged.exe", damaged);
  // Both commands rewrite a setup in place, so both must check the payload before they write
  // anything.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"sign", Path("damaged.exe"), "--sign-cert", cert, "--sign-key", key},
        std::vector<std::string>{"align", Path("damaged.exe")}}) {
    SCOPED_TRACE(args[0]);
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("payload trailer"), std::string::npos) << r.err;
    // Refused means untouched: the damaged file keeps the bytes it had.
    EXPECT_EQ(ReadFile(Path("damaged.exe")), damaged);
  }
}

}  // namespace
}  // namespace qrl
