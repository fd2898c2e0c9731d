/*
 * Builds the window fixture and its readers. The constructor clears proxy variables, points
 * XDG_STATE_HOME at a fresh temporary folder, creates the store C:\Veks, opens a disk log in that
 * folder and builds the window with the server's host:port as the site. The helpers read the
 * window's catalogue list and log list, the store's host folder and the log files on disk. The
 * destructor drops the window before it restores the environment and deletes the folder.
 */
#include "web/WebWindow.h"

#include <QListWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "selection/QtText.h"
#include "selection/RadioGroup.h"

namespace webtest {

WebWindowTest::WebWindowTest() {
  // The system proxy settings are honoured; the loopback server must be reached directly.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
  // The sites met over https are remembered per test: a port reused by a later test is another site.
  if (const char* state = std::getenv("XDG_STATE_HOME")) savedState_ = state;
  // mkdtemp replaces the XXXXXX in place, so the string needs a writable buffer.
  std::string folder = (std::filesystem::temp_directory_path() / "vomar-state-XXXXXX").string();
  if (mkdtemp(folder.data())) stateFolder_ = folder;
  setenv("XDG_STATE_HOME", stateFolder_.c_str(), 1);
  drives.MakeDirs("C:\\Veks");
  diskLog = std::make_unique<platform::LogFile>(stateFolder_ + "/log", clock, "Vomar-instalator test");
  fin = std::make_unique<TFin>(fs, clock, shell, diskLog.get());
  c().Site = server.Site();
}

WebWindowTest::~WebWindowTest() {
  // The window goes first, while its log folder and environment still exist.
  fin.reset();
  if (savedState_) setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
  else unsetenv("XDG_STATE_HOME");
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!stateFolder_.empty()) std::filesystem::remove_all(stateFolder_, ignored);
}

void WebWindowTest::ChooseProgram(const std::string& code) {
  for (int i = 0; i < fin->Vxx->count(); ++i) {
    // rfind at position 0 is a prefix test; the first item whose text starts with the code wins.
    if (selection::FromQ(fin->Vxx->itemText(i)).rfind(code, 0) == 0) {
      fin->Vxx->setItemIndex(i);
      fin->VxxClick();
      return;
    }
  }
  // A missing code records a failure but lets the test go on.
  ADD_FAILURE() << "no catalogue item " << code;
}

std::vector<std::string> WebWindowTest::LogFrom(int from) const {
  std::vector<std::string> lines;
  // A `from` at or past the count gives an empty list.
  for (int i = from; i < fin->Rap->count(); ++i) lines.push_back(selection::FromQ(fin->Rap->item(i)->text()));
  return lines;
}

int WebWindowTest::LogCount() const { return fin->Rap->count(); }

std::vector<std::string> WebWindowTest::StoreFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(drives.HostOf("C:\\Veks")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string WebWindowTest::DiskLogText() const {
  std::string text;
  std::error_code none;
  // With an error_code, a missing log folder yields empty text; the files are joined in directory
  // order.
  for (const auto& entry : std::filesystem::directory_iterator(diskLog->Folder(), none)) {
    std::ifstream in(entry.path(), std::ios::binary);
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return text;
}

QByteArray PageOf(const std::vector<std::string>& lines) {
  QByteArray page;
  // Every line, the last included, ends in CR LF.
  for (const std::string& line : lines) page += QByteArray::fromStdString(line) + "\r\n";
  return page;
}

}  // namespace webtest
