/*
 * Starts a program that lies on a mapped drive and waits until it ends. StartAndWait first finds
 * the host path and folder, then sets the kind in report: a .bat is always DOS, and any other file
 * gets its kind from KindOfProgram. A DOS program runs through a prepared DosRun, using its argv
 * and run folder and no console. A Windows program runs directly in its own host folder. Any other
 * kind is refused. Once a DosRun has been prepared, its run folder is removed on every way out.
 */
#include "platform/process/StartProgram.h"

#include <windows.h>

#include "platform/drives/WinPath.h"
#include "platform/errors/Errors.h"
#include "platform/process/DosMachine.h"
#include "platform/process/Win32DosBox.h"
#include "platform/process/Win32Job.h"
#include "platform/process/Win32ProgramPaths.h"
#include "platform/text/Win32Text.h"

namespace platform {

// Gives "" when APPDATA is unset or too long for buf: GetEnvironmentVariableW then returns 0 or
// the size it would need, which is more than MAX_PATH.
std::string OfficeDosSettings() {
  wchar_t buf[MAX_PATH + 1];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", buf, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return {};
  return WideToUtf8(std::wstring(buf, n) + L"\\vomar-instalator\\dosbox.conf");
}

int StartAndWait(FileSystem& fs, const std::string& file, const StartSettings& settings, StartReport& report) {
  // The kind is written into report itself, so a caller still sees what was decided when a later
  // step returns an error.
  ProgramKind& kind = report.kind;
  kind = ProgramKind::kNone;
  const std::string workDir = ParentFolder(file);
  std::string host, hostFolder;
  if (int err = ProgramHostPaths(fs, file, workDir, host, hostFolder)) return err;
  const std::wstring path = Utf8ToWide(host);
  const std::wstring folder = Utf8ToWide(hostFolder);

  std::string head;
  // A batch file's kind is known from its extension, so its head is never read.
  if (HasBatExtension(file)) {
    kind = ProgramKind::kDos;
  } else if (int err = KindOfProgram(host, kind, head)) {
    return err;
  }
  JobStart start;
  DosRun run;
  switch (kind) {
    case ProgramKind::kDos: {
      const DosExtras extras{settings.dosBefore, settings.dosSettingsFile};
      // When preparation fails, whatever folder it has set in run is removed before the error is
      // returned.
      if (int err = PrepareDosRun(fs, file, host, workDir, hostFolder, run, extras)) {
        RemoveFolderTree(run.folder);
        return err;
      }
      for (const std::string& a : run.argv) start.argv.push_back(Utf8ToWide(a));
      start.folder = Utf8ToWide(run.folder);
      start.noConsole = true;
      break;
    }
    case ProgramKind::kWindows:
      start.argv = {path};
      start.folder = folder;
      break;
    default:
      // Scripts and host programs are not what an installation leaves behind.
      return kBadExeFormat;
  }

  // The job ends the program when this command ends, however it ends.
  JobProgram program;
  // A failed start also removes the DOS run folder before returning the error.
  if (int err = program.Start(start)) {
    RemoveFolderTree(run.folder);
    return err;
  }
  // There is no time limit: the command waits as long as the program runs.
  program.Wait(INFINITE);
  // The ended program is dropped before its folder goes. The result is kOk whatever the program's
  // own exit status was.
  program = JobProgram();
  RemoveFolderTree(run.folder);
  return kOk;
}

}  // namespace platform
