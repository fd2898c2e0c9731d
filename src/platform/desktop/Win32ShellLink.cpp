/*
 * Writes and reads shortcut files through the shell's link object. Each call opens COM for its own
 * span with ComScope, makes the link object and its file interface through MakeLink, and lets Ref
 * release both when the call returns. WriteShellLink sets every field and then saves, while
 * ReadShellLink loads and then copies each field out through one shared buffer. Failing HRESULTs
 * come back as Win32 error numbers through ErrorOf.
 */
#include "platform/desktop/Win32ShellLink.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>

#include "platform/errors/Errors.h"

namespace platform {

namespace {

// COM for the calling thread while it lives; a thread that already has it keeps it as it was.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // S_FALSE, which means COM was already open in the same model, also succeeds and must be
    // balanced here.
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  // RPC_E_CHANGED_MODE means the thread already runs COM under another model; it counts as usable,
  // and the destructor leaves it alone because hr_ is a failure code.
  bool ok() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT hr_;
};

// Holds one interface pointer, filled through the address of p, and releases it when the scope
// ends.
template <typename T>
class Ref {
 public:
  ~Ref() {
    if (p) p->Release();
  }
  T* p = nullptr;
};

int ErrorOf(HRESULT hr) {
  // An HRESULT wrapping a Win32 error gives back that error: 0x80070005 gives 5.
  if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return HRESULT_CODE(hr);
  return hr == E_OUTOFMEMORY ? kNotEnoughMemory : kGenFailure;
}

// A shell link object and its file interface.
HRESULT MakeLink(Ref<IShellLinkW>& shell, Ref<IPersistFile>& persist) {
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shell.p));
  // Runs only once the link object exists, so persist stays null whenever shell is null.
  if (SUCCEEDED(hr)) hr = shell.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist.p));
  return hr;
}

}  // namespace

int WriteShellLink(const std::wstring& file, const ShellLink& link) {
  ComScope com;
  if (!com.ok()) return kGenFailure;
  Ref<IShellLinkW> shell;
  Ref<IPersistFile> persist;
  HRESULT hr = MakeLink(shell, persist);
  if (FAILED(hr)) return ErrorOf(hr);
  // The || chain stops at the first failure, so hr is that call's code; the icon is set only when
  // one is given.
  if (FAILED(hr = shell.p->SetPath(link.path.c_str())) || FAILED(hr = shell.p->SetArguments(link.arguments.c_str())) ||
      FAILED(hr = shell.p->SetWorkingDirectory(link.folder.c_str())) ||
      FAILED(hr = shell.p->SetDescription(link.description.c_str())) ||
      (!link.icon.empty() && FAILED(hr = shell.p->SetIconLocation(link.icon.c_str(), 0))))
    return ErrorOf(hr);
  // TRUE makes the saved file the object's current one.
  if (FAILED(hr = persist.p->Save(file.c_str(), TRUE))) return ErrorOf(hr);
  return kOk;
}

int ReadShellLink(const std::wstring& file, ShellLink& link) {
  ComScope com;
  if (!com.ok()) return kGenFailure;
  Ref<IShellLinkW> shell;
  Ref<IPersistFile> persist;
  HRESULT hr = MakeLink(shell, persist);
  if (FAILED(hr)) return ErrorOf(hr);
  // STGM_READ opens the shortcut for reading only.
  if (FAILED(hr = persist.p->Load(file.c_str(), STGM_READ))) return ErrorOf(hr);
  // INFOTIPSIZE + 1 fits the largest field asked for; path, folder and icon ask for MAX_PATH only.
  wchar_t buf[INFOTIPSIZE + 1];
  // A getter that fails leaves its field empty instead of holding stale text.
  auto take = [&buf](HRESULT got, std::wstring& into) {
    into = SUCCEEDED(got) ? std::wstring(buf) : std::wstring();
  };
  // Cleared before every getter, so a call that succeeds without writing gives "" and not the
  // previous field.
  buf[0] = 0;
  // SLGP_RAWPATH returns the path as stored, without expanding environment variables.
  take(shell.p->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH), link.path);
  buf[0] = 0;
  take(shell.p->GetArguments(buf, INFOTIPSIZE), link.arguments);
  buf[0] = 0;
  take(shell.p->GetWorkingDirectory(buf, MAX_PATH), link.folder);
  buf[0] = 0;
  take(shell.p->GetDescription(buf, INFOTIPSIZE), link.description);
  int index = 0;
  buf[0] = 0;
  take(shell.p->GetIconLocation(buf, MAX_PATH, &index), link.icon);
  // Success even when some getters failed; those fields are simply empty.
  return kOk;
}

}  // namespace platform
