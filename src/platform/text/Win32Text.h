#pragma once
// Text where it meets Windows' wide calls: names of the drives in Windows-1250, converted with
// code page 1250 itself (not the machine's ANSI code page, which need not be Polish), and the
// tool's own host paths, which are UTF-8 on every host.

#include <string>
#include <string_view>

namespace platform {

std::wstring Cp1250ToWide(std::string_view text);
// A character that Windows-1250 lacks becomes "?", which no name can hold: such a name is listed
// but cannot be opened, as for a single-byte Windows program.
std::string WideToCp1250(std::wstring_view text);

// A name as Windows lists it (UTF-16, unpaired surrogates included) in the tool's form
// (NameForm.h): as Windows-1250 text where the code page holds it, else with escapes, so that
// WideOfToolPath leads back to exactly this name.
std::string ToolNameOfWide(std::wstring_view name);
// A path in the tool's form as a wide path: escapes become the characters they stand for. An escape
// of what no Windows name can hold (a control character, \ / : * ? " < > |, a dot or space that
// Windows would strip), or a byte the code page leaves undefined, is 123: Windows would read such a
// path as another name.
int WideOfToolPath(std::string_view path, std::wstring& wide);
// A wide path ("C:\Users\Олена\x") in the tool's form: each name as ToolNameOfWide makes it.
std::string ToolPathOfWide(std::wstring_view path);

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view text);

}  // namespace platform
