// The discovery walks the disk once. Here it is compared, on generated trees of every kind of
// entry it treats apart, with the plain form of the rules: a first walk for the installations and,
// only when it found none, a second walk for the suggestions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QListWidget>
#include <algorithm>
#include <cctype>
#include <random>
#include <set>

#include "SelectionWindow.h"
#include "platform/files/FileSystem.h"
#include "selection/Discovery.h"

namespace {

using seltest::SelectionWindow;
using Lines = std::vector<std::string>;

const std::string kNotYet = " - tu programu jeszcze nie ma";
// The trees hold markers and executables of the first four; the last two are never installed, so
// that their scans end in suggestions or the default line.
const char* const kPrograms[] = {"VJC", "VGL", "VGi", "VDY", "VLM", "VBN"};
constexpr std::size_t kInstalled = 4;

// What the two walks give: the lines of Fol and the count the log shows.
struct Outcome {
  Lines fol;
  int found = 0;
};

class TwoWalks {
 public:
  TwoWalks(platform::FileSystem& fs, const selection::Choices& c) : fs_(fs), c_(c) {}

  Outcome Run() {
    const std::string root = c_.Disk + ":";
    pattern_ = c_.Marker;
    Walk(root);
    suffix_ = kNotYet;
    if (out_.found == 0) {
      pattern_ = std::string("!?") + "?!";
      cut_ = 4;
      last_.clear();
      Walk(root);
    }
    Outcome o = out_;
    if (o.found == 0) o.fol.push_back(" " + root + "\\Vomar\\" + c_.MainCode + kNotYet);
    return o;
  }

 private:
  void Walk(const std::string& p) {
    int err = 0;
    auto search = fs_.Find(p + "\\*.*", platform::kFilterFolders, err);
    if (!search) return;
    platform::DirEntry e;
    while (search->Next(e)) {
      if (!(e.attr & platform::kAttrDirectory)) {
        if (Upper(e.name) == Upper(c_.ExeName)) Add(p);
        continue;
      }
      if (e.name[0] == '.') continue;
      if (selection::MaskMatch(pattern_, e.name) && (p + "\\").find("!\\") == std::string::npos) {
        std::string candidate = p.substr(0, p.size() - std::min(cut_, p.size()));
        if (cut_ > 0) candidate += "\\" + c_.MainCode;
        if (candidate != last_) {
          last_ = candidate;
          Add(candidate);
        }
      }
      if (!(e.attr & platform::kAttrReparse)) Walk(p + "\\" + e.name);
    }
  }
  void Add(const std::string& path) {
    // An installation's line says its version: none of these trees holds a record of one.
    out_.fol.push_back(" " + path + (suffix_.empty() ? "   wersja nieznana" : suffix_));
    ++out_.found;
  }
  static std::string Upper(std::string s) {
    for (char& ch : s)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
  }

  platform::FileSystem& fs_;
  const selection::Choices& c_;
  Outcome out_;
  std::string pattern_, suffix_, last_;
  std::size_t cut_ = 0;
};

// A random tree on C: of ordinary folders, marker folders of the family in either case, folders
// ending in "!", dot folders, hidden and system folders, the programs' executables, links (back to
// ancestors, across, dangling), markers in the root and paths past the status line's 16 and the
// platform's 260 characters.
class TreeMaker {
 public:
  TreeMaker(SelectionWindow& w, unsigned seed) : w_(w), rnd_(seed) {}

  void Make(const Lines& exeNames) {
    exeNames_ = exeNames;
    Grow("C:", 0);
    for (int i = 0, n = Pick(4); i < n; ++i) Link();
    if (Pick(3) == 0) {
      std::string deep = "C:\\Deep";
      for (int i = 0; i < 28; ++i) deep += "\\abcdefghij";
      w_.drives.MakeDirs(deep + "\\!" + "JC!");
    }
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }
  template <std::size_t N>
  const char* Of(const char* const (&names)[N]) {
    return names[Pick(int(N))];
  }

  void Grow(const std::string& dir, int depth) {
    static const char* const kFolders[] = {
        "Vomar", "VJC",  "VGL",  "Dane", "Moje programy", "abcdefghijklmnopq", "!JC!", "!jc!", "!GL!",
        "!DY!",  "!GQ!", "!QQ!", "!JC!x", "!G!", "Ends!", ".ukryty", "Fin",   "VDY",  "!!!!",
    };
    static const char* const kFiles[] = {"Dane.dbf", "VJa.exe.bak", "opis.txt"};
    std::set<std::string> taken;  // names are unique regardless of case, as on Windows
    const int n = depth == 0 ? 6 + Pick(4) : depth >= 5 ? 0 : Pick(5);
    for (int i = 0; i < n; ++i) {
      const bool file = Pick(4) == 0;
      std::string name = file ? (Pick(2) ? exeNames_[std::size_t(Pick(int(exeNames_.size())))] : Of(kFiles))
                              : Of(kFolders);
      if (file && Pick(3) == 0)
        for (char& ch : name) ch = static_cast<char>(Pick(2) ? std::toupper(ch) : std::tolower(ch));
      std::string key = name;
      for (char& ch : key) ch = static_cast<char>(std::toupper(ch));
      if (!taken.insert(key).second) continue;
      const std::string path = dir + "\\" + name;
      if (file) {
        w_.drives.WriteFile(path, "x");
        continue;
      }
      w_.drives.MakeDirs(path);
      folders_.push_back(path);
      if (Pick(12) == 0) w_.fs.SetAttributes(path, Pick(2) ? platform::kAttrHidden : platform::kAttrSystem);
      Grow(path, depth + 1);
    }
  }

  void Link() {
    if (folders_.empty()) return;
    const std::string at = folders_[std::size_t(Pick(int(folders_.size())))];
    const std::string name = at + "\\" + (Pick(2) ? "!JC!" : "link" + std::to_string(links_++));
    const std::string host = w_.drives.HostOf(name);
    if (access(host.c_str(), F_OK) == 0) return;
    const int kind = Pick(3);
    const std::string target = kind == 0   ? w_.drives.HostOf("C:\\")
                               : kind == 1 ? w_.drives.HostOf(folders_[std::size_t(Pick(int(folders_.size())))])
                                           : w_.drives.HostOf("C:\\nothing");
    ASSERT_EQ(symlink(target.c_str(), host.c_str()), 0) << name;
  }

  SelectionWindow& w_;
  std::mt19937 rnd_;
  Lines exeNames_;
  Lines folders_;
  int links_ = 0;
};

class OneWalk : public ::testing::TestWithParam<unsigned> {};

TEST_P(OneWalk, GivesWhatTheTwoWalksGive) {
  SelectionWindow w({'C', 'D'});
  w.drives.MakeDirs("D:\\Veks");
  w.Open();
  Lines exeNames;
  for (std::size_t i = 0; i < kInstalled; ++i) {
    w.ChooseProgram(kPrograms[i]);  // no disk chosen yet: its names only
    exeNames.push_back(w.c().ExeName);
  }
  TreeMaker(w, GetParam()).Make(exeNames);

  bool chosen = false;
  for (const char* prog : kPrograms) {
    SCOPED_TRACE(prog);
    const int from = w.LogCount();
    w.ChooseProgram(prog);  // scans once the disk is chosen
    if (!chosen) w.ChooseDisk('C');
    chosen = true;
    const Outcome want = TwoWalks(w.fs, w.c()).Run();
    EXPECT_EQ(SelectionWindow::Lines(w.fin().Fol), [&] {
      Lines u8;
      for (const std::string& line : want.fol) u8.push_back(seltest::U8(line));
      return u8;
    }());
    const Lines log = w.LogFrom(from);
    EXPECT_NE(std::find(log.begin(), log.end(), "  wyszukano folderów:   " + std::to_string(want.found)), log.end());
    const bool single = want.fol.size() == 1;
    EXPECT_EQ(SelectionWindow::SelectedRow(w.fin().Fol), single ? 0 : -1);
    EXPECT_EQ(w.c().InstDir, single ? want.fol[0].substr(1, want.fol[0].find(' ', 1) - 1) : "-");
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, OneWalk, ::testing::Range(1u, 25u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
