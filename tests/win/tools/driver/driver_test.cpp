// The driver, run as its own process the way the end-to-end tests run it,
// against a small window whose reactions show in a status line.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The build hands over Unix paths; Wine shows the Unix root as drive Z:.
std::wstring WinePath(const char* unix_path) {
  std::wstring out = L"Z:";
  for (const char* p = unix_path; *p; ++p) out += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
  return out;
}

std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Quote(const std::wstring& arg) { return L"\"" + arg + L"\""; }

struct Result {
  DWORD code = 99;
  std::string out;  // UTF-8
  std::string err;
};

// What the ended driver left in the pipe; never waits for more.
std::string ReadPipe(HANDLE h) {
  std::string all;
  char buf[4096];
  DWORD ready = 0, got = 0;
  while (PeekNamedPipe(h, nullptr, 0, nullptr, &ready, nullptr) && ready > 0 &&
         ReadFile(h, buf, ready < sizeof(buf) ? ready : sizeof(buf), &got, nullptr) && got > 0)
    all.append(buf, got);
  return all;
}

// Runs qrldrive with the words given, each quoted, and collects its output;
// `input` (when given) is all its standard input.
Result Drive(const std::vector<std::wstring>& words, const std::string* input = nullptr) {
  std::wstring line = Quote(WinePath(QRL_DRIVER_EXE));
  for (const auto& w : words) line += L" " + Quote(w);
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  HANDLE out_r, out_w, err_r, err_w;
  CreatePipe(&out_r, &out_w, &sa, 0);
  CreatePipe(&err_r, &err_w, &sa, 0);
  SetHandleInformation(out_r, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_r, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = out_w;
  si.hStdError = err_w;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE in_r = nullptr, in_w = nullptr;
  if (input) {
    // Small enough for the pipe: written whole and closed before the start.
    CreatePipe(&in_r, &in_w, &sa, 65536);
    SetHandleInformation(in_w, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    WriteFile(in_w, input->data(), static_cast<DWORD>(input->size()), &written, nullptr);
    CloseHandle(in_w);
    si.hStdInput = in_r;
  }
  PROCESS_INFORMATION pi{};
  Result r;
  const BOOL started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &si, &pi);
  CloseHandle(out_w);
  CloseHandle(err_w);
  if (in_r) CloseHandle(in_r);
  EXPECT_TRUE(started) << "cannot start the driver";
  if (started) {
    // The driver writes little, far less than a pipe holds, so its output
    // can wait until it ends; a driver that hangs is a failure, not a hang.
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_TIMEOUT) {
      ADD_FAILURE() << "the driver hung";
      TerminateProcess(pi.hProcess, 98);
      WaitForSingleObject(pi.hProcess, 5000);
    }
    r.out = ReadPipe(out_r);
    r.err = ReadPipe(err_r);
    GetExitCodeProcess(pi.hProcess, &r.code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(out_r);
  CloseHandle(err_r);
  return r;
}

const wchar_t kCaption[] = L"Teste do Condutor A\u00e7\u00e3o";

// One script line: every word quoted, so blanks and '#' stay in the word.
std::string Line(const std::vector<std::wstring>& words) {
  std::string line;
  for (const auto& w : words) {
    std::string word;
    for (char c : Utf8(w)) word += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += (line.empty() ? "\"" : " \"") + word + "\"";
  }
  return line + "\n";
}

class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    std::wstring line = Quote(WinePath(QRL_TESTAPP_EXE));
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &app_));
    pid_ = std::to_wstring(app_.dwProcessId);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    temp_ = std::wstring(temp) + L"qrldrive-" + pid_;
    ASSERT_EQ(Run({L"-t", L"20", L"wait"}).code, 0u) << "the test window did not appear";
  }

  void TearDown() override {
    if (app_.hProcess == nullptr) return;
    // Closed like a person would first, so that no window of a killed
    // process is left holding the focus for the next test.
    for (HWND h = FindWindowW(L"QrlDriveTestApp", nullptr); h != nullptr;
         h = FindWindowExW(nullptr, h, L"QrlDriveTestApp", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(h, &pid);
      if (pid == app_.dwProcessId) PostMessageW(h, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(app_.hProcess, 5000) == WAIT_TIMEOUT) TerminateProcess(app_.hProcess, 1);
    WaitForSingleObject(app_.hProcess, 5000);
    CloseHandle(app_.hProcess);
    CloseHandle(app_.hThread);
  }

  // A driver command on the test window of this test's own process.
  Result Run(std::vector<std::wstring> words) {
    words.insert(words.begin(), {L"-w", kCaption, L"-p", pid_});
    return Drive(words);
  }

  // Several commands in one driver process (starting one under Wine costs
  // most of a second), each line on the test window unless it names another.
  Result Script(const std::vector<std::vector<std::wstring>>& lines) {
    const std::wstring path = temp_ + L"-script.txt";
    {
      std::ofstream script(path.c_str(), std::ios::binary);
      for (const auto& words : lines) script << Line(words);
    }
    Result r = Drive({L"-w", kCaption, L"-p", pid_, L"-t", L"5", L"script", path});
    DeleteFileW(path.c_str());
    return r;
  }

  PROCESS_INFORMATION app_{};
  std::wstring pid_;
  std::wstring temp_;
};

TEST_F(DriverTest, PressesButtonsByCaptionIdOrClass) {
  const Result r = Script({
      {L"press", L"&OK"},
      {L"wait-text", L"#100", L"OK 1"},
      {L"press", L"OK"},  // the '&' may be left out
      {L"wait-text", L"#100", L"OK 2"},
      {L"press", L"#1"},
      {L"wait-text", L"#100", L"OK 3"},
      {L"press", L"Button:0"},
      {L"wait-text", L"#100", L"OK 4"},
      {L"press", L"--mouse", L"OK"},
      {L"wait-text", L"#100", L"OK 5"},
      {L"press", L"&Bitmap"},  // owner-drawn: clicked with the mouse
      {L"wait-text", L"#100", L"Bitmap 1"},
      {L"press", L"&Cancelar"},
      {L"wait-text", L"#100", L"Cancelar"},
  });
  EXPECT_EQ(r.code, 0u) << r.err;
  // "O&K" is not "&OK": a caption with '&' must match exactly.
  const Result wrong = Run({L"-t", L"0.3", L"press", L"O&K"});
  EXPECT_EQ(wrong.code, 1u);
  EXPECT_NE(wrong.err.find("no control \"O&K\""), std::string::npos) << wrong.err;
}

TEST_F(DriverTest, PressesOnlyEnabledButtonsAndFollowsCheckBoxes) {
  const Result refused = Run({L"-t", L"0.3", L"press", L"A&lterar..."});
  EXPECT_EQ(refused.code, 1u);
  EXPECT_NE(refused.err.find("\"A&lterar...\" is disabled"), std::string::npos) << refused.err;

  const Result r = Script({
      {L"state", L"Alterar..."},
      {L"check", L"Concordo"},
      {L"wait-state", L"A&lterar...", L"enabled"},
      {L"state", L"Concor&do"},
      {L"press", L"A&lterar..."},
      {L"wait-text", L"#100", L"Alterar"},
      {L"uncheck", L"Concordo"},
      {L"wait-state", L"A&lterar...", L"disabled"},
      {L"state", L"Concordo"},
  });
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.out,
            "enabled=0 checked=0 visible=1\n"
            "enabled=1 checked=1 visible=1\n"
            "enabled=1 checked=0 visible=1\n");
  EXPECT_EQ(Run({L"-t", L"0.3", L"wait-state", L"Concordo", L"checked"}).code, 1u);
}

TEST_F(DriverTest, ReadsTextsAndListItemsWithTheirData) {
  const Result r = Script({
      {L"text", L"#103"},
      {L"text", L"Edit:0"},
      {L"caption"},
      {L"items", L"ListBox:0"},
      // The private query hook: LB_GETITEMDATA (0x199) asked as a message.
      {L"--query", L"0x199", L"items", L"#104"},
      // Texts the window paints itself, asked of it by component name.
      {L"label", L"LabTitulo"},
      {L"label", L"LabStatus"},
      {L"--contains", L"wait-label", L"LabTitulo", L"segunda"},
  });
  EXPECT_EQ(r.code, 0u) << r.err;
  const std::string memo = "linha um\nlinha dois \xC3\xA7\xC3\xA3\n";
  const std::string names[] = {"TQzDirectoryBox", "TQzDriveBox",   "TQzFileFinder",   "TQzLibFunctions",
                               "TQzMsgDlg",       "TQzPanel",      "TQzRegManager",   "TQzSkinPlus"};
  std::string items, queried;
  for (int i = 0; i < 8; ++i) {  // sorted, every item checked (data 1)
    items += std::to_string(i) + "\t0\t1\t-\t" + names[i] + "\n";
    queried += std::to_string(i) + "\t0\t1\t1\t" + names[i] + "\n";
  }
  const std::string painted = "T\xC3\xADtulo pintado\nsegunda linha\n";
  EXPECT_EQ(r.out, memo + memo + Utf8(kCaption) + "\n" + items + queried + painted + "pronto\n");
  const Result unknown = Run({L"-t", L"0.3", L"label", L"LabNada"});
  EXPECT_EQ(unknown.code, 1u);
  EXPECT_NE(unknown.err.find("does not tell the text of \"LabNada\""), std::string::npos) << unknown.err;
  const Result other = Run({L"-t", L"0.3", L"wait-label", L"LabStatus", L"outro"});
  EXPECT_EQ(other.code, 1u);
  EXPECT_NE(other.err.find("\"LabStatus\" reads \"pronto\", not \"outro\""), std::string::npos) << other.err;
}

TEST_F(DriverTest, ClickingAnItemsBoxCyclesItsStateAndItsTextSelectsIt) {
  const Result r = Script({
      {L"click-item", L"#104", L"TQzMsgDlg", L"box"},
      {L"items", L"#104"},
      {L"click-item", L"#104", L"TQzMsgDlg"},  // the box is the default place
      {L"items", L"#104"},
      {L"click-item", L"#104", L"TQzMsgDlg", L"box"},
      {L"items", L"#104"},
      {L"click-item", L"#104", L"TQzPanel", L"text"},
      {L"items", L"#104"},
  });
  ASSERT_EQ(r.code, 0u) << r.err;
  std::vector<std::string> msg_dlg, panel;
  size_t at = 0;
  while (at < r.out.size()) {
    const size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end - at);
    if (line.rfind("4\t", 0) == 0) msg_dlg.push_back(line);
    if (line.rfind("5\t", 0) == 0) panel.push_back(line);
    at = end + 1;
  }
  // Checked, unchecked, grayed, checked: the click selects the item too.
  const std::vector<std::string> cycle = {"4\t1\t0\t-\tTQzMsgDlg", "4\t1\t2\t-\tTQzMsgDlg",
                                          "4\t1\t1\t-\tTQzMsgDlg", "4\t0\t1\t-\tTQzMsgDlg"};
  EXPECT_EQ(msg_dlg, cycle);
  ASSERT_EQ(panel.size(), 4u);
  EXPECT_EQ(panel.back(), "5\t1\t1\t-\tTQzPanel");  // the text selects, its box is untouched
  EXPECT_EQ(Run({L"-t", L"0.3", L"click-item", L"#104", L"TQzNada"}).code, 1u);
}

TEST_F(DriverTest, KeysArriveWithTheirModifiers) {
  const Result r = Script({
      {L"key", L"Enter"},
      {L"wait-text", L"#100", L"OK 1"},
      {L"key", L"Esc"},
      {L"wait-text", L"#100", L"Cancelar"},
      {L"key", L"Ctrl+Tab"},
      {L"wait-text", L"#100", L"Ctrl+Tab"},
      {L"key", L"--post", L"Enter"},
      {L"wait-text", L"#100", L"OK 2"},
      {L"key", L"Alt+D"},
      {L"wait-state", L"Concordo", L"checked"},
  });
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(Run({L"key", L"Ctrl+Q+"}).code, 2u);
}

TEST_F(DriverTest, FollowsAModalWindowOpenedByAPress) {
  const std::wstring question = L"Confirma\u00e7\u00e3o";
  // The press returns although the question runs a modal loop; its owner is
  // disabled meanwhile, as the list shows.
  const Result r = Script({
      {L"press", L"A&brir..."},
      {L"-w", question, L"wait"},
      {L"-W", L"Teste do Condutor", L"list"},
      {L"-w", question, L"press", L"#6"},  // IDYES
      {L"-w", question, L"wait-gone"},
      {L"wait-text", L"#100", L"Sim"},
  });
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_NE(r.out.find("\t" + Utf8(question) + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tvisible\tdisabled\tQrlDriveTestApp\t"), std::string::npos) << r.out;
}

TEST_F(DriverTest, ReportsConditionsNotMetAndUsageErrors) {
  struct Case {
    std::vector<std::wstring> words;
    DWORD code;
    const char* says;
  };
  const Case cases[] = {
      {{L"-w", L"Nenhuma janela", L"-t", L"0.3", L"wait"}, 1, "no window captioned \"Nenhuma janela\" within 0.3 s"},
      {{L"-w", kCaption, L"-t", L"0.3", L"wait-gone"}, 1, "still shown"},
      {{L"-w", kCaption, L"-t", L"0.3", L"wait-text", L"#100", L"outro"}, 1, "reads \"pronto\", not \"outro\""},
      {{L"-w", kCaption, L"voar"}, 2, "unknown command"},
      {{L"-w", kCaption, L"press"}, 2, "press takes 1"},
      {{L"press", L"OK"}, 2, "needs a window"},
      {{L"--nada", L"list"}, 2, "unknown option"},
  };
  for (const Case& c : cases) {
    const Result r = Drive(c.words);
    EXPECT_EQ(r.code, c.code) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(Drive({L"-W", L"Teste do Cond", L"-t", L"2", L"wait"}).code, 0u);
}

struct Bmp {
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  std::vector<uint8_t> data;
  uint32_t offset = 0;
  // Pixel at (x, y) from the top as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t at = offset + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
    return (uint32_t{data[at + 2]} << 16) | (uint32_t{data[at + 1]} << 8) | data[at];
  }
};

Bmp LoadBmp(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  Bmp b;
  b.data.assign(std::istreambuf_iterator<char>(in), {});
  if (b.data.size() < 54 || b.data[0] != 'B' || b.data[1] != 'M') return b;
  auto u32 = [&](size_t at) { return uint32_t{b.data[at]} | uint32_t{b.data[at + 1]} << 8 |
                                         uint32_t{b.data[at + 2]} << 16 | uint32_t{b.data[at + 3]} << 24; };
  b.offset = u32(10);
  b.width = static_cast<int32_t>(u32(18));
  b.height = static_cast<int32_t>(u32(22));
  b.bits = static_cast<uint16_t>(b.data[28] | b.data[29] << 8);
  return b;
}

TEST_F(DriverTest, ScreenshotsHoldThePaintedWindow) {
  const std::wstring client = temp_ + L"-client.bmp";
  const std::wstring whole = temp_ + L"-window.bmp";
  const Result r = Script({{L"screenshot", L"--client", client}, {L"screenshot", whole}});
  ASSERT_EQ(r.code, 0u) << r.err;

  const Bmp c = LoadBmp(client);
  ASSERT_EQ(c.bits, 24);
  ASSERT_EQ(c.width, 500);
  ASSERT_EQ(c.height, 300);
  ASSERT_EQ(c.data.size(), c.offset + 1500u * 300u);
  // The marks the window paints: red at 400..439, blue at 440..479, rows 10..49.
  EXPECT_EQ(c.At(400, 10), 0xFF0000u);
  EXPECT_EQ(c.At(439, 49), 0xFF0000u);
  EXPECT_EQ(c.At(440, 30), 0x0000FFu);
  EXPECT_NE(c.At(399, 30), 0xFF0000u);
  EXPECT_NE(c.At(420, 50), 0xFF0000u);

  // The whole window adds its frame; the marks keep their place inside it.
  const Bmp w = LoadBmp(whole);
  ASSERT_EQ(w.bits, 24);
  ASSERT_GT(w.width, 500);
  ASSERT_GT(w.height, 300);
  const int left = (w.width - 500) / 2;           // side borders are equal
  const int top = w.height - 300 - left;          // the bottom border too
  EXPECT_EQ(w.At(left + 420, top + 30), 0xFF0000u);
  DeleteFileW(client.c_str());
  DeleteFileW(whole.c_str());
}

TEST_F(DriverTest, ScriptRunsLinesAndStopsAtTheFirstFailure) {
  const std::wstring path = temp_ + L"-plain.txt";
  const std::string caption = Utf8(kCaption);
  {
    std::ofstream script(path.c_str(), std::ios::binary);
    script << "# the window named on each line, or once before \"script\"\r\n"
           << "-w \"" << caption << "\" press &OK\n"
           << "\n"
           << "  -w \"" << caption << "\" wait-text #100 \"OK 1\"\n"
           << "-w \"" << caption << "\" -t 0.3 wait-text #100 \"nunca\"\n"
           << "-w \"" << caption << "\" press &OK\n";
  }
  const Result r = Drive({L"-p", pid_, L"script", path});
  EXPECT_EQ(r.code, 1u);
  EXPECT_NE(r.err.find("script stopped at line 5"), std::string::npos) << r.err;
  EXPECT_EQ(Run({L"text", L"#100"}).out, "OK 1\n");  // the line after the failure did not run
  DeleteFileW(path.c_str());
}

// A session answers each line with its output and an end line (0x1E, the
// exit code, the line's id), messages marked with 0x1F, in order; a line
// that fails does not end the session.
TEST_F(DriverTest, ServeAnswersEachLineWithItsEnd) {
  const std::string window = "-w \"" + Utf8(kCaption) + "\" -p " + Utf8(pid_) + " ";
  const std::string input = "\x1d" "a.1 " + window + "press \"&OK\"\n" +
                            "\x1d" "a.2 " + window + "wait-text #100 \"OK 1\"\n" +
                            "\x1d" "a.3 " + window + "-t 0.3 wait-text #100 nunca\r\n" +
                            window + "wait-item #104 TQzMsgDlg 1\n" +
                            "\x1d" "a.5 " + window + "click-item #104 TQzMsgDlg\n" +
                            "\x1d" "a.6 " + window + "wait-item #104 TQzMsgDlg 0\n" +
                            "\x1d" "a.7 " + window + "-t 0.3 wait-item #104 TQzMsgDlg 2\n" +
                            "\x1d" "a.8 unclosed \"quote\n" +
                            "\x1d" "a.9 " + window + "label LabStatus";  // no line end at the end
  const Result r = Drive({L"serve"}, &input);
  EXPECT_EQ(r.code, 0u) << r.err;
  EXPECT_EQ(r.out,
            "\x1e" "0 a.1\n"
            "\x1e" "0 a.2\n"
            "\x1fqrldrive: \"#100\" reads \"OK 1\", not \"nunca\"\n\x1e" "1 a.3\n"
            "\x1e" "0\n"
            "\x1e" "0 a.5\n"
            "\x1e" "0 a.6\n"
            "\x1fqrldrive: item \"TQzMsgDlg\" of \"#104\" carries 0, not 2 after 0.3 s\n\x1e" "1 a.7\n"
            "\x1fqrldrive: unclosed quote: unclosed \"quote\n\x1e" "2 a.8\n"
            "OK 1\n\x1e" "0 a.9\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
