// The tool's state folder on Windows: under the user's local application data.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/log/LogFile.h"
#include "platform/state/StateFolder.h"

namespace {

// Keeps LOCALAPPDATA at a value (nullptr: unset) for one scope.
class LocalAppData {
 public:
  explicit LocalAppData(const wchar_t* value) {
    wchar_t old[32768];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", old, 32768);
    had_ = n > 0;
    if (had_) old_.assign(old, n);
    SetEnvironmentVariableW(L"LOCALAPPDATA", value);
  }
  ~LocalAppData() { SetEnvironmentVariableW(L"LOCALAPPDATA", had_ ? old_.c_str() : nullptr); }

 private:
  std::wstring old_;
  bool had_ = false;
};

TEST(StateFolder, LiesUnderTheUsersLocalApplicationData) {
  {
    LocalAppData set(L"C:\\Users\\Księgowa\\AppData\\Local\\");
    EXPECT_EQ(platform::StateFolder(), "C:\\Users\\Księgowa\\AppData\\Local\\vomar-instalator");
    EXPECT_EQ(platform::LogFile::DefaultFolder(), "C:\\Users\\Księgowa\\AppData\\Local\\vomar-instalator\\log");
  }
  // Without the variable, the folder Windows knows as the user's local application data.
  LocalAppData unset(nullptr);
  const std::string folder = platform::StateFolder();
  ASSERT_GT(folder.size(), 20u);
  EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
  EXPECT_EQ(folder.substr(folder.size() - 17), "\\vomar-instalator") << folder;
}

}  // namespace
