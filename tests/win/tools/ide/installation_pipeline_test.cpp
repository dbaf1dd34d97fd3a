// The engine's decisions against the substitute IDE: output folders resolved
// from the seeded registry, package sources and configurations rewritten,
// the compiler started by its command line, and the compiled package found
// where the setup looks for it.
#include <gtest/gtest.h>

#include "core/compile_command.h"
#include "core/config_format.h"
#include "core/ide_versions.h"
#include "core/output_dirs.h"
#include "core/package_source.h"
#include "core/text_functions.h"
#include "win/support/ide_test_support.h"
#include "ui/handles.h"

namespace qrl::test {
namespace {

// Reads one REG_SZ value through the 32-bit registry view. A missing key, a missing value and a
// value of another type all come back as an empty string, so a caller cannot tell them apart.
std::wstring ReadString(HKEY root, const std::wstring& key, const std::wstring& name) {
  ui::UniqueRegKey k;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, k.put()) !=
      ERROR_SUCCESS) {
    k.release();
    return {};
  }
  wchar_t data[2048] = {};
  // The size offered is one wchar_t short of the buffer, 4094 of 4096 bytes, so the zeroed last
  // element ends the string even if the stored data has no terminator.
  DWORD type = 0, size = sizeof(data) - sizeof(wchar_t);
  if (RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data),
                       &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  return data;
}

// The last write time of a file as one 64-bit number; a missing path or a folder gives kNoFile, so
// a package not yet built has a stamp that can be compared.
FileStamp Stamp(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return kNoFile;
  return static_cast<FileStamp>((static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                data.ftLastWriteTime.dwLowDateTime);
}

class InstallationPipeline : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early, and before base_ is destroyed, so the folder it
  // uses as the working folder still exists.
  void TearDown() override {
    RunProgram(QrlideCommand() + L" clear --version 14",
               base_.path());
  }
  // The blank in the name means that paths below it must be quoted on a command line.
  ScratchFolder base_{L"qrl pipeline"};
};

TEST_F(InstallationPipeline, Version14CompilesIntoTheCommonDocumentsFolders) {
  const int v = 14;
  const std::wstring ideRoot = base_ / L"RAD Studio 7";
  const std::wstring install = base_ / L"QRL Comps";
  const std::wstring docs = base_ / L"Public Docs";
  MakeFolder(install);
  // No --dcp-output is passed, which is why the DCP value is absent below. $(BDSCOMMONDIR) goes in
  // as literal text and is resolved later, from the folder given as --common-docs.
  RunResult r = RunProgram(QrlideCommand() +
                               L" seed --version 14 --root \"" + ideRoot +
                               L"\" --dpl-output $(BDSCOMMONDIR)\\Bpl --common-docs \"" + docs +
                               L"\"",
                           base_.path());
  ASSERT_EQ(r.exitCode, 0u) << r.output;

  // Output folders: the DCP value is absent and falls back to the install folder.
  const OutputDirPlan plan = OutputDirPlanFor(v);
  std::vector<std::wstring> dpl, dcp;
  // Both lists get one entry per subkey in the same order, with an empty string where the value is
  // absent.
  for (const auto& sub : plan.librarySubkeys) {
    dpl.push_back(ReadString(HKEY_CURRENT_USER, plan.ideKey + L"\\" + sub, kPackageDplOutput));
    dcp.push_back(ReadString(HKEY_CURRENT_USER, plan.ideKey + L"\\" + sub, kPackageDcpOutput));
  }
  const std::wstring source = ReadString(HKEY_LOCAL_MACHINE, plan.macroSource.key,
                                         plan.macroSource.value);
  const OutputDirs dirs = ResolveOutputDirs(v, PickLibraryValue(dpl), PickLibraryValue(dcp),
                                            ideRoot, source, install);
  // $(BDSCOMMONDIR)\Bpl becomes the documents folder, then RAD Studio\7.0, then Bpl.
  EXPECT_EQ(dirs.dplOutputDir, JoinPath(docs, L"RAD Studio\\7.0\\Bpl"));
  EXPECT_EQ(dirs.dcpOutputDir, install);
  ASSERT_TRUE(MakeFolder(dirs.dplOutputDir));

  // The library as the copy stage leaves it.
  WriteBytes(JoinPath(install, L"XGrid.pas"), "unit XGrid;\r\nend.\r\n");
  WriteBytes(JoinPath(install, L"XCmpCol.dcu"), "dcu");
  WriteBytes(JoinPath(install, L"XCmpDsg.pas"), "unit XCmpDsg;\r\nend.\r\n");
  WriteBytes(JoinPath(install, L"QRLLib140.dpk"),
            "package QRLLib140;\r\n\r\n{$R *.res}\r\n{$IMPLICITBUILD OFF}\r\n\r\nrequires\r\n"
            "  rtl,\r\n  vcl;\r\n\r\ncontains\r\n\r\nend.\r\n");
  // XOld is listed here but has no file in the install folder; the rewritten contains section must
  // no longer name it.
  WriteBytes(JoinPath(install, L"QRLDsg140.dpk"),
            "package QRLDsg140;\r\n\r\n{$DESIGNONLY}\r\n\r\nrequires\r\n  designide,\r\n"
            "  QRLLib140;\r\n\r\ncontains\r\n  XOld;\r\n\r\nend.\r\n");
  // The %s marks are plain text in the file at this point. FormatConfigLines fills them with the
  // output folders further down.
  const std::string cfg = "-$D-\r\n-LE\"%s\"\r\n-LN\"%s\"\r\n";
  WriteBytes(JoinPath(install, L"QRLLib140.cfg"), cfg);
  WriteBytes(JoinPath(install, L"QRLDsg140.cfg"), cfg);

  const auto inInstall = [&](const std::wstring& name) { return FileExists(JoinPath(install, name)); };
  // The arguments are evaluated before WriteBytes is entered, so the old package is read in full
  // before its file is overwritten.
  WriteBytes(JoinPath(install, L"QRLLib140.dpk"),
            EncodeTextLines(ComposeRuntimePackage(
                ReadTextLines(ReadBytes(JoinPath(install, L"QRLLib140.dpk"))), v,
                {L"XGrid", L"XCmpCol"}, {true, true}, false)));
  WriteBytes(JoinPath(install, L"QRLDsg140.dpk"),
            EncodeTextLines(ComposeDesignPackage(
                ReadTextLines(ReadBytes(JoinPath(install, L"QRLDsg140.dpk"))), v, inInstall)));
  for (const auto& [file, args] :
       {std::pair{L"QRLLib140.cfg", RuntimeConfigArguments(dirs.dplOutputDir, dirs.dcpOutputDir)},
        std::pair{L"QRLDsg140.cfg", DesignConfigArguments(dirs.dplOutputDir, dirs.dcpOutputDir)}})
    WriteBytes(JoinPath(install, file),
              EncodeTextLines(FormatConfigLines(ReadTextLines(ReadBytes(JoinPath(install, file))), args)));

  // The compiler, by its short path when it has one.
  const std::wstring compiler = JoinPath(ideRoot, kCompilerRelativePath);
  wchar_t shortPath[MAX_PATH] = {};
  // A volume without 8.3 names can hand back the long path as the short one, so success alone is
  // not enough: the result must also be free of blanks.
  const bool hasShort = GetShortPathNameW(compiler.c_str(), shortPath, MAX_PATH) > 0 &&
                        std::wstring(shortPath).find(L' ') == std::wstring::npos;
  const std::wstring program = hasShort ? shortPath : compiler;

  const std::wstring runtime = RuntimePackagePath(v, dirs.dplOutputDir, install);
  // Taken before the compiler runs. Nothing has been built yet, so the stamp must be kNoFile, and
  // any real file afterwards counts as a change.
  const PackageBefore before{false, Stamp(runtime)};
  EXPECT_EQ(before.stamp, kNoFile);
  // The runtime package has to come first, because QRLDsg140 lists QRLLib140 among its
  // requirements and needs the DCP that the first run leaves.
  for (auto kind : {PackageKind::Runtime, PackageKind::Design}) {
    r = RunProgram(CompilerCommandLine(program, hasShort, v, kind), install);
    EXPECT_EQ(r.exitCode, 0u) << r.output;
  }
  EXPECT_TRUE(CompilationSucceeded(before, Stamp(runtime)));
  EXPECT_TRUE(FileExists(DesignPackagePath(v, runtime)));
  EXPECT_TRUE(FileExists(JoinPath(install, L"QRLLib140.dcp")));
  // The design package names the design unit of the present runtime unit only.
  EXPECT_EQ(ReadPackageSection(ReadTextLines(ReadBytes(JoinPath(install, L"QRLDsg140.dpk"))),
                               L"contains"),
            std::vector<std::wstring>{L"XCmpDsg in 'XCmpDsg.pas'"});

  // A failing compiler leaves the old package with its date: no success.
  const PackageBefore again{false, Stamp(runtime)};
  // The baseline now holds the date of the good build. The variable makes this run fail without
  // touching the package, so both stamps are equal and the old file is not taken for a new one.
  r = RunProgram(CompilerCommandLine(program, hasShort, v, PackageKind::Runtime), install,
                 {L"QRL_DCC32_FAIL=1"});
  EXPECT_NE(r.exitCode, 0u);
  EXPECT_FALSE(CompilationSucceeded(again, Stamp(runtime)));
}

}  // namespace
}  // namespace qrl::test
