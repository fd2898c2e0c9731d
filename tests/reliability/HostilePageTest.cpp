// Version pages that no maker would write, answered by the tests' own HTTP server: the download
// still ends, reads what it can, and names the installer by the rules.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QPushButton>

#include "ReliabilityWindow.h"
#include "platform/text/Cp1250.h"
#include "web/WebWindow.h"

using namespace platform::literals;

namespace reltest {
namespace {

const QByteArray kInstaller = "MZ" + webtest::Generated(70'000);

class HostilePage : public webtest::WebWindowTest {
 protected:
  // Presses "pobierz" for VGL with this version page; answers the log lines it wrote.
  Lines DownloadWith(const QByteArray& page) {
    ChooseProgram("VGL");
    server.ServeBody("/vxx.htm", page);
    server.ServeBody("/vgl.exe", kInstaller);
    const int from = LogCount();
    fin->DownClick();
    return LogFrom(from);
  }
  void ExpectTheInstallerAs(const std::string& name) {
    EXPECT_EQ(StoreFiles(), (std::vector<std::string>{name, name + ".sha256", "vxx.htm"}));
    EXPECT_EQ(drives.ReadFile("C:\\Veks\\" + name), kInstaller.toStdString());
    EXPECT_TRUE(caught.texts.empty());
    EXPECT_FALSE(c().Busy);
    EXPECT_TRUE(fin->Down->isEnabled());
  }
  ReportCatcher caught;
};

// Every byte value but the three that end lines or the file, in a scrambled order.
QByteArray Binary(int size) {
  QByteArray bytes;
  for (int i = 0; bytes.size() < size; ++i) {
    const char c = static_cast<char>((i * 151 + 7) % 256);
    if (c != '\r' && c != '\n' && c != '\x1A') bytes += c;
  }
  return bytes;
}

TEST_F(HostilePage, OneMebibyteOnOneLine) {
  const QByteArray page = QByteArray(1 << 20, 'x') + "<a href=vgl.exe>VGL</a> 5.12";
  DownloadWith(page);
  ExpectTheInstallerAs("VGL-5-12.exe");
}

TEST_F(HostilePage, BinaryBytesBeforeTheVersionLine) {
  DownloadWith(Binary(256 * 1024) + "\r\n<a href=vgl.exe>VGL</a> 5.12\r\n" + Binary(1000));
  ExpectTheInstallerAs("VGL-5-12.exe");
}

TEST_F(HostilePage, BinaryPageWithZerosAndTheEndOfTextByte) {
  // Byte 1A ends the text: the line after it is never read.
  QByteArray page = Binary(4096);
  page += QByteArray("\0\0\r\n\x1A\r\n", 7);
  page += "VGL</a> 5.12\r\n";
  const Lines log = DownloadWith(page);
  EXPECT_NE(std::find(log.begin(), log.end(), "  VGL   nie ma opisu wersji"), log.end());
  ExpectTheInstallerAs("VGL.exe");
}

TEST_F(HostilePage, VersionThatWouldClimbOutOfTheStore) {
  DownloadWith("VGL</a> \\..\\..\\x\r\n");
  ExpectTheInstallerAs("VGL.exe");
}

}  // namespace
}  // namespace reltest
