/*
 * Runs one program inside a job object that ends everything in it when its last handle closes.
 * Start creates the job with that limit, creates the process suspended, joins it to the job and
 * only then resumes it, so nothing the program starts escapes the job. The object owns both
 * handles: moves transfer them, and Close releases them. End terminates the whole job.
 */
#include "platform/process/Win32Job.h"

#include <memory>

#include "platform/errors/Errors.h"
#include "platform/process/Win32CommandLine.h"

namespace platform {

JobProgram::~JobProgram() { Close(); }

JobProgram::JobProgram(JobProgram&& other) noexcept : job_(other.job_), process_(other.process_) {
  // Nulling the source keeps its destructor from closing the handles this object now owns.
  other.job_ = other.process_ = nullptr;
}

JobProgram& JobProgram::operator=(JobProgram&& other) noexcept {
  if (this != &other) {
    Close();
    job_ = other.job_;
    process_ = other.process_;
    other.job_ = other.process_ = nullptr;
  }
  return *this;
}

void JobProgram::Close() {
  // The job's last handle: Windows ends what still runs in it.
  if (job_) CloseHandle(job_);
  if (process_) CloseHandle(process_);
  job_ = process_ = nullptr;
}

int JobProgram::Start(const JobStart& start) {
  // A second Start ends the previous program, since its job handle is closed here.
  Close();
  if (start.argv.empty()) return kInvalidParameter;
  job_ = CreateJobObjectW(nullptr, nullptr);
  if (!job_) return static_cast<int>(GetLastError());
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    const int err = static_cast<int>(GetLastError());
    Close();
    return err;
  }

  STARTUPINFOEXW info = {};
  info.StartupInfo.cb = sizeof info;
  info.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
  info.StartupInfo.wShowWindow = start.show;
  // Suspended so the process runs no code, and starts no child, before it is in the job.
  DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP;
  if (start.noConsole) flags |= CREATE_NO_WINDOW;
  // Only the output and NUL are handed on, never another handle the tool has open.
  HANDLE input = nullptr;
  std::unique_ptr<char[]> attributes;
  HANDLE inherited[2] = {};
  if (start.output) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
      const int err = static_cast<int>(GetLastError());
      Close();
      return err;
    }
    SetHandleInformation(start.output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    info.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
    info.StartupInfo.hStdInput = input;
    info.StartupInfo.hStdOutput = start.output;
    info.StartupInfo.hStdError = start.output;
    inherited[0] = input;
    inherited[1] = start.output;
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes.reset(new char[size]);
    info.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.get());
    // If the handle list cannot be set, the start still goes on without it, with inheritance left
    // to the handles' own flags.
    if (InitializeProcThreadAttributeList(info.lpAttributeList, 1, 0, &size) &&
        UpdateProcThreadAttribute(info.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                  sizeof inherited, nullptr, nullptr)) {
      flags |= EXTENDED_STARTUPINFO_PRESENT;
    } else {
      info.lpAttributeList = nullptr;
    }
  }

  std::wstring line = CommandLineOf(start.argv);
  PROCESS_INFORMATION pi = {};
  // argv[0] is passed as the application name, so it is not searched in PATH. The same string is
  // also the first word of the command line, which must be a writable buffer.
  const BOOL made = CreateProcessW(start.argv[0].c_str(), line.data(), nullptr, nullptr, start.output ? TRUE : FALSE,
                                   flags, nullptr, start.folder.empty() ? nullptr : start.folder.c_str(),
                                   &info.StartupInfo, &pi);
  const int madeErr = made ? 0 : static_cast<int>(GetLastError());
  if (info.lpAttributeList) DeleteProcThreadAttributeList(info.lpAttributeList);
  if (input) CloseHandle(input);
  if (start.output) SetHandleInformation(start.output, HANDLE_FLAG_INHERIT, 0);
  if (!made) {
    Close();
    return madeErr;
  }
  // A process that cannot join the job is killed while still suspended, so nothing runs outside
  // the job.
  if (!AssignProcessToJobObject(job_, pi.hProcess)) {
    const int err = static_cast<int>(GetLastError());
    TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    Close();
    return err;
  }
  process_ = pi.hProcess;
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  return kOk;
}

// A zero timeout only probes the handle; with no process it reports not running.
bool JobProgram::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool JobProgram::Wait(DWORD ms) const { return !process_ || WaitForSingleObject(process_, ms) != WAIT_TIMEOUT; }

void JobProgram::End() {
  if (job_) TerminateJobObject(job_, 1);
  // Waits at most five seconds and does not report whether the program is gone.
  Wait(5000);
}

}  // namespace platform
