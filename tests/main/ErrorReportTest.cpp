// The general error report: its text, and the window it leaves behind.
#include "WindowFixture.h"
#include "platform/text/Cp1250.h"
#include "platform/errors/Errors.h"
#include "support/CaseName.h"

using namespace platform::literals;

namespace {

struct FullStop {
  std::string text;  // Windows-1250
  const char* shown;
};

// Test names show the expected text, which is plain UTF-8.
void PrintTo(const FullStop& f, std::ostream* os) { *os << '"' << f.shown << '"'; }

class ErrorText : public ::testing::TestWithParam<FullStop> {};

// A window with one handler of its own whose body fails as an unguarded file step does.
class FailingFin : public TFin {
 public:
  using TFin::TFin;
  void FailingHandler(const std::string& text, const std::string& status = " kopiuję plik"_w) {
    Entry([this, text, status] {
      ctx().log.LogHeading("kopiuję"_w, 1);
      ctx().log.Status(status);
      throw platform::IoError(platform::kDiskFull, text);
    });
  }
  // Ends with the controls still disabled and a status text not yet shown.
  void QuietHandler(const std::string& status) {
    Entry([this, status] {
      ctx().log.LogHeading("kopiuję"_w, 1);
      ctx().log.Status(status);
    });
  }
};

using ErrorReport = WindowFixtureOf<FailingFin>;

}  // namespace

// A full stop follows a last character that comes after "." in the character order.
TEST_P(ErrorText, FullStopRule) {
  std::vector<QString> shown;
  SetErrorReportHook([&shown](const QString& t) { shown.push_back(t); });
  ShowErrorReport(nullptr, GetParam().text);
  SetErrorReportHook({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], U(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorText,
    ::testing::Values(FullStop{"za mało miejsca na dysku"_w, "za mało miejsca na dysku."},
                      FullStop{"koniec."_w, "koniec."}, FullStop{"błąd 112"_w, "błąd 112."},
                      FullStop{"przecinek,"_w, "przecinek,"}, FullStop{"myślnik-"_w, "myślnik-"},
                      FullStop{"spacja "_w, "spacja "}, FullStop{"ukośnik/"_w, "ukośnik/."},
                      FullStop{"zażółć"_w, "zażółć."}, FullStop{"", ""}),
    [](const auto& info) { return testsupport::CaseName(platform::Cp1250ToUtf8(info.param.text)); });

TEST_F(ErrorReport, AFailedHandlerIsReportedAndTheWindowStaysUsable) {
  fin->FailingHandler("Błąd wejścia/wyjścia 112: za mało miejsca na dysku"_w);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], U("Błąd wejścia/wyjścia 112: za mało miejsca na dysku."));
  // The heading had disabled the controls; the report gives them back.
  EXPECT_FALSE(c().Busy);
  for (QWidget* w : {static_cast<QWidget*>(fin->Go), static_cast<QWidget*>(fin->Esc),
                     static_cast<QWidget*>(fin->Panelo), static_cast<QWidget*>(fin->Down)})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // And it goes on with the next event.
  fin->bNewDn();
  fin->bNewUp();
  EXPECT_EQ(c().WorkMode, 2);
  EXPECT_EQ(reports.size(), 1u);
}

// While the controls are disabled a status text waits for the window's next look at its messages;
// a handler that ends, by a failure or not, leaves its last text on the line.
TEST_F(ErrorReport, TheLastStatusIsShownWhenAHandlerEnds) {
  QString statusAtReport;
  SetErrorReportHook([&](const QString&) { statusAtReport = fin->Status->text(); });
  fin->FailingHandler("Błąd wejścia/wyjścia 112: za mało miejsca na dysku"_w, " plik C:\\a.dat 12 345 678 B ... "_w);
  EXPECT_EQ(statusAtReport, U(" plik C:\\a.dat 12 345 678 B ... "));

  fin->QuietHandler(" skopiowałem C:\\a do C:\\b"_w);
  EXPECT_EQ(fin->Status->text(), U(" skopiowałem C:\\a do C:\\b"));
}
