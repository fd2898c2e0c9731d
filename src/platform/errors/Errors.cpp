/*
 * Turns a Windows error number into the Polish text the operator reads, and builds from it the
 * IoError the tool raises. ErrorText is the base: ErrorNumberText and the one-argument IoError
 * constructor put the number in front of it, so each text is written once. The one-argument
 * constructor delegates to the two-argument one, which alone stores the code.
 */
#include "platform/errors/Errors.h"

#include "platform/text/Cp1250.h"

using namespace platform::literals;

namespace platform {

// Every named WinError has its own text. Any other number falls to the default case, so the answer
// is never empty: 999 gives "błąd systemu 999".
std::string ErrorText(int code) {
  switch (code) {
    case kOk: return "operacja zakończona pomyślnie"_w;
    case kFileNotFound: return "nie można odnaleźć pliku"_w;
    case kPathNotFound: return "nie można odnaleźć ścieżki"_w;
    case kAccessDenied: return "odmowa dostępu"_w;
    case kInvalidHandle: return "nieprawidłowy uchwyt pliku"_w;
    case kNotEnoughMemory: return "za mało pamięci"_w;
    case kInvalidDrive: return "nie można odnaleźć dysku"_w;
    case kTooManyOpenFiles: return "za dużo otwartych plików"_w;
    case kNotSameDevice: return "nie można przenieść pliku na inny dysk"_w;
    case kWriteProtect: return "nośnik jest zabezpieczony przed zapisem"_w;
    case kNoMoreFiles: return "nie ma więcej plików"_w;
    case kNotReady: return "urządzenie nie jest gotowe"_w;
    case kWriteFault: return "błąd zapisu na urządzeniu"_w;
    case kReadFault: return "błąd odczytu z urządzenia"_w;
    case kGenFailure: return "urządzenie nie działa"_w;
    case kSharingViolation: return "plik jest używany przez inny proces"_w;
    case kLockViolation: return "część pliku jest zablokowana"_w;
    case kHandleEof: return "osiągnięto koniec pliku"_w;
    case kFileExists: return "plik już istnieje"_w;
    case kCannotMake: return "nie można utworzyć katalogu ani pliku"_w;
    case kNotSupported: return "żądanie nie jest obsługiwane"_w;
    case kInvalidParameter: return "nieprawidłowy parametr"_w;
    case kDiskFull: return "za mało miejsca na dysku"_w;
    case kInvalidName: return "nieprawidłowa nazwa pliku, katalogu lub etykiety woluminu"_w;
    case kDirNotEmpty: return "katalog nie jest pusty"_w;
    case kAlreadyExists: return "nie można utworzyć pliku, który już istnieje"_w;
    case kBadExeFormat: return "to nie jest prawidłowa aplikacja"_w;
    case kFilenameExcedRange: return "nazwa pliku lub rozszerzenie jest za długie"_w;
    case kExeMachineTypeMismatch: return "brak programu dosbox do uruchomienia programu DOS"_w;
    case kDirectory: return "nieprawidłowa nazwa katalogu"_w;
    case kNoUnicodeTranslation: return "nazwy nie da się zapisać w UTF-8"_w;
    case kDllInitFailed: return "system nie uruchomił programu"_w;
    case kTimeout: return "upłynął czas oczekiwania"_w;
    case kCantAccessFile: return "system nie może uzyskać dostępu do pliku"_w;
    default: return "błąd systemu "_w + std::to_string(code);
  }
}

// For 5 this reads "błąd 5: odmowa dostępu". For a number without its own text the number shows
// twice: 7 gives "błąd 7: błąd systemu 7".
std::string ErrorNumberText(int code) { return "błąd "_w + std::to_string(code) + ": " + ErrorText(code); }

// Delegates so that the message and the stored code come from one number: for IoError(112), what()
// ends in "112: za mało miejsca na dysku" and code() answers 112.
IoError::IoError(int code)
    : IoError(code, "Błąd wejścia/wyjścia "_w + std::to_string(code) + ": " + ErrorText(code)) {}

// code() answers this code unchanged, even when text names another number.
IoError::IoError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}

}  // namespace platform
