// Attributes shared with a real Samba server: smbd started here on 127.0.0.1 at a free port with a
// configuration of its own (every folder of it under a temporary folder), sharing drive C. Bits set
// over SMB read the same through the layer, bits set through the layer read the same over SMB, and
// the creation time Samba keeps survives the layer's writes. Skipped only where smbd cannot start.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/files/FileSystemFixture.h"
#include "platform/files/SambaBlobs.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (s >= 0) close(s);
  return port;
}

bool Answers(int port) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (s >= 0) close(s);
  return ok;
}

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string all = ss.str();
  return all.size() > 1500 ? all.substr(all.size() - 1500) : all;
}

// One smbd of the test's own, in a process group of its own so that its helpers go with it.
class SambaServer {
 public:
  // guest: the user every client works as; by default whoever runs the tests.
  SambaServer(const std::string& work, const std::string& share, std::string guest = {}) : work_(work) {
    port_ = FreePort();
    for (const char* d : {"private", "lock", "state", "cache", "pid", "log"}) mkdir((work + "/" + d).c_str(), 0700);
    if (guest.empty()) {
      const passwd* pw = getpwuid(geteuid());
      guest = pw ? pw->pw_name : "nobody";
    }
    conf_ = work + "/smb.conf";
    std::ofstream c(conf_);
    c << "[global]\n"
      << "netbios name = VOMARTEST\nworkgroup = WORKGROUP\nserver role = standalone server\n"
      << "interfaces = 127.0.0.1\nbind interfaces only = yes\nsmb ports = " << port_ << "\n"
      << "disable netbios = yes\nserver min protocol = SMB2\n"
      << "private dir = " << work << "/private\nlock directory = " << work << "/lock\n"
      << "state directory = " << work << "/state\ncache directory = " << work << "/cache\n"
      << "pid directory = " << work << "/pid\nncalrpc dir = " << work << "/state/ncalrpc\n"
      << "log file = " << work << "/log/log.%m\n"
      << "passdb backend = tdbsam:" << work << "/private/passdb.tdb\n"
      << "map to guest = Bad User\nguest account = " << guest << "\n"
      << "load printers = no\nprintcap name = /dev/null\ndisable spoolss = yes\n"
      << "store dos attributes = yes\n"
      << "[share]\npath = " << share << "\nread only = no\nguest ok = yes\n";
    c.close();
    log_ = work + "/log/smbd.out";
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      const char* argv[] = {"smbd", "--foreground", "--no-process-group", "--debug-stdout", "-s", conf_.c_str(), nullptr};
      execv("/usr/sbin/smbd", const_cast<char**>(argv));
      execvp("smbd", const_cast<char**>(argv));
      _exit(127);
    }
    if (pid_ < 0) {
      why_ = "fork failed";
      return;
    }
    setpgid(pid_, pid_);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = "smbd ended at once:\n" + Tail(log_);
        return;
      }
      if (Answers(port_)) {
        ready_ = true;
        return;
      }
      std::this_thread::sleep_for(100ms);
    }
    why_ = "smbd did not answer within 15 seconds:\n" + Tail(log_);
  }

  ~SambaServer() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(50ms);
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }

  bool Ready() const { return ready_; }
  const std::string& Why() const { return why_; }

  // Runs smbclient as a guest with `commands` (separated by ";"); its output.
  std::string Client(const std::string& commands, bool mustSucceed = true) const {
    const std::string cmdFile = work_ + "/commands";
    std::ofstream(cmdFile) << commands;
    std::string line = "timeout 60 smbclient //127.0.0.1/share -p " + std::to_string(port_) + " -N -s " + conf_ +
                       " -c \"$(cat " + cmdFile + ")\" 2>&1";
    std::string out;
    if (FILE* p = popen(line.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      if (pclose(p) != 0 && mustSucceed) ADD_FAILURE() << "smbclient failed: " << commands << "\n" << out;
    }
    return out;
  }

 private:
  std::string work_, conf_, log_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool ready_ = false;
  std::string why_;
};

// What "allinfo" told of each entry, in the order asked.
struct SmbInfo {
  uint32_t attr = 0;
  std::string created;
};
std::vector<SmbInfo> AllInfo(const std::string& out) {
  std::vector<SmbInfo> infos;
  std::istringstream in(out);
  std::string line;
  std::smatch m;
  static const std::regex kCreate(R"(^create_time:\s*(.*)$)"), kAttr(R"(^attributes: \S* \(([0-9a-f]+)\))");
  std::string created;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, kCreate)) created = m[1];
    if (std::regex_search(line, m, kAttr)) {
      uint32_t a = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
      infos.push_back({a == 0x80 ? 0u : a, created});  // 0x80: "normal", no bit set
    }
  }
  return infos;
}

std::string Letters(uint32_t attr) {
  std::string s;
  if (attr & kAttrReadOnly) s += 'r';
  if (attr & kAttrHidden) s += 'h';
  if (attr & kAttrSystem) s += 's';
  if (attr & kAttrArchive) s += 'a';
  return s;
}

struct Entry {
  const char* name;
  bool folder;
  uint32_t attr;  // read-only, hidden, system, archive
};

// Every bit alone and together, on files and folders.
const Entry kEntries[] = {
    {"f-none", false, 0},
    {"f-a", false, kAttrArchive},
    {"f-r", false, kAttrReadOnly},
    {"f-h", false, kAttrHidden},
    {"f-s", false, kAttrSystem},
    {"f-ra", false, kAttrReadOnly | kAttrArchive},
    {"f-hsa", false, kAttrHidden | kAttrSystem | kAttrArchive},
    {"f-rhsa", false, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive},
    {"d-none", true, 0},
    {"d-r", true, kAttrReadOnly},
    {"d-h", true, kAttrHidden},
    {"d-rhs", true, kAttrReadOnly | kAttrHidden | kAttrSystem},
    {"d-ra", true, kAttrReadOnly | kAttrArchive},
};

class SambaInteropTest : public FileSystemTest {
 protected:
  void SetUp() override {
    work_ = drives_.Root() + "/samba";
    ASSERT_EQ(mkdir(work_.c_str(), 0700), 0);
    server_ = std::make_unique<SambaServer>(work_, drives_.Host('C'));
    if (!server_->Ready()) GTEST_SKIP() << "smbd cannot start here: " << server_->Why();
  }
  void TearDown() override { server_.reset(); }

  // Makes every entry over SMB, so that Samba keeps its own blob with a creation time for each.
  void MakeOverSmb() {
    std::string cmds;
    const std::string empty = work_ + "/empty";
    std::ofstream(empty).close();
    for (const Entry& e : kEntries) cmds += e.folder ? "mkdir " + std::string(e.name) + ";" : "put " + empty + " " + e.name + ";";
    server_->Client(cmds);
  }
  std::string Win(const Entry& e) const { return std::string("C:\\") + e.name; }
  uint32_t Expected(const Entry& e) const { return e.attr | (e.folder ? uint32_t(kAttrDirectory) : 0u); }

  std::string work_;
  std::unique_ptr<SambaServer> server_;
};

}  // namespace

TEST_F(SambaInteropTest, BitsSetOverSmbReadTheSameThroughTheLayer) {
  MakeOverSmb();
  std::string cmds;
  for (const Entry& e : kEntries) {
    cmds += "setmode " + std::string(e.name) + " -rsha;";
    if (e.attr) cmds += "setmode " + std::string(e.name) + " +" + Letters(e.attr) + ";";
  }
  server_->Client(cmds);
  for (const Entry& e : kEntries) {
    uint32_t attr = 0xFFFF;
    EXPECT_EQ(fs_.GetAttributes(Win(e), attr), 0) << e.name;
    EXPECT_EQ(attr, Expected(e)) << e.name;
  }
  // Read-only set over SMB protects the file from the layer too.
  EXPECT_EQ(fs_.Erase("C:\\f-r"), kAccessDenied);
  int err = 0;
  EXPECT_FALSE(fs_.Open("C:\\f-rhsa", OpenMode::kCreate, err));
  EXPECT_EQ(err, kAccessDenied);
  // Samba's own value, as the fixtures keep it: version 5 with a creation time.
  char buf[64];
  ssize_t n = getxattr(drives_.HostOf("C:\\f-h").c_str(), "user.DOSATTRIB", buf, sizeof buf);
  ASSERT_EQ(n, static_cast<ssize_t>(kSambaHiddenFile.size()));
  EXPECT_EQ(std::string(buf, 8), kSambaHiddenFile.substr(0, 8));
}

TEST_F(SambaInteropTest, BitsSetThroughTheLayerReadTheSameOverSmb) {
  // Half the entries with Samba's blob, half made on the host with nothing stored.
  MakeOverSmb();
  drives_.WriteFile("C:\\host-none", "");
  drives_.WriteFile("C:\\host-rh", "");
  drives_.MakeDirs("C:\\host-dir-r");
  std::string ask;
  for (const Entry& e : kEntries) ask += "allinfo " + std::string(e.name) + ";";
  const std::vector<SmbInfo> before = AllInfo(server_->Client(ask));
  ASSERT_EQ(before.size(), std::size(kEntries));

  for (const Entry& e : kEntries) EXPECT_EQ(fs_.SetAttributes(Win(e), Expected(e)), 0) << e.name;
  EXPECT_EQ(fs_.SetAttributes("C:\\host-none", 0), 0);
  EXPECT_EQ(fs_.SetAttributes("C:\\host-rh", kAttrReadOnly | kAttrHidden), 0);
  EXPECT_EQ(fs_.SetAttributes("C:\\host-dir-r", kAttrReadOnly | kAttrDirectory), 0);
  // The folder bit in a change is ignored: Samba's clients still see a file.
  drives_.WriteFile("C:\\host-folder-bit", "");
  EXPECT_EQ(fs_.SetAttributes("C:\\host-folder-bit", kAttrDirectory | kAttrArchive), 0);

  const std::vector<SmbInfo> after =
      AllInfo(server_->Client(ask + "allinfo host-none;allinfo host-rh;allinfo host-dir-r;allinfo host-folder-bit;"));
  ASSERT_EQ(after.size(), std::size(kEntries) + 4);
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    const Entry& e = kEntries[i];
    EXPECT_EQ(after[i].attr, Expected(e)) << e.name;
    EXPECT_EQ(after[i].created, before[i].created) << e.name;
    EXPECT_FALSE(after[i].created.empty()) << e.name;
  }
  EXPECT_EQ(after[std::size(kEntries)].attr, 0u);
  EXPECT_EQ(after[std::size(kEntries) + 1].attr, uint32_t(kAttrReadOnly | kAttrHidden));
  EXPECT_EQ(after[std::size(kEntries) + 2].attr, uint32_t(kAttrReadOnly | kAttrDirectory));
  EXPECT_EQ(after[std::size(kEntries) + 3].attr, uint32_t(kAttrArchive));
  // Samba refuses to replace a file the layer made read-only.
  const std::string out = server_->Client("put " + work_ + "/smb.conf f-ra;", false);
  EXPECT_NE(out.find("NT_STATUS_ACCESS_DENIED"), std::string::npos) << out;
  EXPECT_EQ(drives_.ReadFile("C:\\f-ra"), "");
}

// Read-only set through the layer keeps Samba's clients and every other user from writing the
// file, yet its owner's client may clear it, as Windows always lets the owner. As root the
// clients work as "nobody", the file's owner, so that the kernel's checks apply to them.
TEST_F(SambaInteropTest, OwnerClearsOverSmbTheReadOnlySetThroughTheLayer) {
  std::string guest;
  drives_.WriteFile("C:\\wlasny.txt", "stare");
  const std::string host = drives_.HostOf("C:\\wlasny.txt");
  ASSERT_EQ(chmod(host.c_str(), 0666), 0);
  if (geteuid() == 0) {
    guest = "nobody";
    const passwd* pw = getpwnam(guest.c_str());
    if (!pw) GTEST_SKIP() << "no user nobody";
    ASSERT_EQ(chown(host.c_str(), pw->pw_uid, pw->pw_gid), 0);
    for (const std::string& d : {drives_.Root(), drives_.Host('C')}) ASSERT_EQ(chmod(d.c_str(), 0755), 0);
    server_.reset();
    server_ = std::make_unique<SambaServer>(work_, drives_.Host('C'), guest);
    ASSERT_TRUE(server_->Ready()) << server_->Why();
  }
  ASSERT_EQ(fs_.SetAttributes("C:\\wlasny.txt", kAttrReadOnly | kAttrArchive), 0);
  struct stat st;
  ASSERT_EQ(stat(host.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u);  // the kernel refuses every other user

  const std::string newer = work_ + "/nowy";
  std::ofstream(newer) << "nowe";
  std::string out = server_->Client("put " + newer + " wlasny.txt;", false);
  EXPECT_NE(out.find("NT_STATUS_ACCESS_DENIED"), std::string::npos) << out;
  EXPECT_EQ(drives_.ReadFile("C:\\wlasny.txt"), "stare");

  out = server_->Client("setmode wlasny.txt -r;allinfo wlasny.txt;");
  EXPECT_EQ(out.find("NT_STATUS"), std::string::npos) << out;
  const std::vector<SmbInfo> info = AllInfo(out);
  ASSERT_EQ(info.size(), 1u) << out;
  EXPECT_EQ(info[0].attr, uint32_t(kAttrArchive));
  uint32_t attr = 0;
  EXPECT_EQ(fs_.GetAttributes("C:\\wlasny.txt", attr), 0);
  EXPECT_EQ(attr, uint32_t(kAttrArchive));
  out = server_->Client("put " + newer + " wlasny.txt;");
  EXPECT_EQ(drives_.ReadFile("C:\\wlasny.txt"), "nowe") << out;
}
