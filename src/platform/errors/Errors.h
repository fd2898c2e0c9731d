#pragma once
// Windows error numbers: every file-system call of the tool answers one of these (0 is success),
// on every platform, so that log texts showing error numbers read the same everywhere.

#include <stdexcept>
#include <string>

namespace platform {

enum WinError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtect = 19,
  kNotReady = 21,
  kSharingViolation = 32,
  kLockViolation = 33,
  kHandleEof = 38,
  kFileExists = 80,
  kCannotMake = 82,
  kNotSupported = 50,
  kInvalidParameter = 87,
  kDiskFull = 112,
  kInvalidName = 123,
  kDirNotEmpty = 145,
  kBadExeFormat = 193,
  kAlreadyExists = 183,
  kFilenameExcedRange = 206,
  kExeMachineTypeMismatch = 216,
  kDirectory = 267,
  kNoUnicodeTranslation = 1113,
  kDllInitFailed = 1114,
  kTimeout = 1460,
  kReadFault = 30,
  kWriteFault = 29,
  kGenFailure = 31,
  kCantAccessFile = 1920,
};

// A short readable name of an error number, in Polish, as the operator reads it.
std::string ErrorText(int code);
// "błąd N: " and the text, as the log names the error of a failure.
std::string ErrorNumberText(int code);

// The one error the tool raises: an unguarded file step failed. It carries the Windows error
// number; what() is the text the general error report shows (Windows-1250).
class IoError : public std::runtime_error {
 public:
  explicit IoError(int code);
  IoError(int code, const std::string& text);
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace platform
