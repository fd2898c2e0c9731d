#pragma once
// Text and names beyond Windows-1250, carried in the tool's single-byte text. A character the code
// page lacks travels as an escape: the byte 0x81, which Windows-1250 leaves undefined (no character
// converts to it), followed by four capital hexadecimal digits of one UTF-16 unit; a character past
// U+FFFF is the two escapes of its surrogate pair. In a name, the characters a Windows path cannot
// hold in a name are escapes too: control characters, \ / : * ? " < > |, and the trailing dots and
// spaces that Windows strips from a path's names (a leading dot stays a dot, so that a dot name stays
// hidden). So every host name has one form, no other name has that form, and the form maps back to
// exactly the host's name; a path of such forms passes every Windows rule as it is.
//
// Both hosts use the form: the POSIX host for its UTF-8 names (a byte that is no part of UTF-8
// becomes the lone unit U+DC00 + byte, and maps back to that byte), the Win32 host for its UTF-16
// names. Borders that show text (a widget, the log on disk) turn escapes back into the characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr unsigned char kEscapeByte = 0x81;
inline constexpr std::size_t kEscapeSize = 5;
// The first and last UTF-16 unit of the POSIX host's bytes that are no UTF-8.
inline constexpr char32_t kRawByteUnit = 0xDC00;

// Appends a code point as text: its Windows-1250 byte where the code page has one, else escapes.
void AppendChar(std::string& out, char32_t cp);
// Appends a code point as escapes, whatever it is (a lone surrogate as one escape).
void AppendEscaped(std::string& out, char32_t cp);

// The UTF-16 unit of the escape that begins at i, or -1 where none does.
long EscapeUnitAt(std::string_view text, std::size_t i);

// Reads the character at i and moves i past it: a byte's code point, or an escape's unit (two
// escapes of a surrogate pair as one code point). False, with i moved by one, at a byte the code page
// leaves undefined that begins no escape.
bool NextChar(std::string_view text, std::size_t& i, char32_t& cp);

// Whether text holds an escape, or any byte the code page leaves undefined.
bool HasEscapes(std::string_view text);

// The length of text in UTF-16 units, as Windows counts a path: an escape counts one.
std::size_t TextLength(std::string_view text);

// The form of a host name given as its characters (code points, lone surrogates included).
std::string ToolName(std::u32string_view chars);
// The characters of a name in the tool's form. False when it is no name a host can hold: empty, a
// malformed escape or undefined byte, NUL or "/", or "." or ".." spelt by escapes.
bool NameChars(std::string_view name, std::u32string& chars);

// The characters of UTF-8 text; a byte that is no part of well-formed UTF-8 (overlong forms and
// encoded surrogates included) is the lone unit kRawByteUnit + byte.
std::u32string CharsOfUtf8(std::string_view utf8);
// Appends a code point in UTF-8 (a lone surrogate as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// The one form of the host name a name spells: a name Windows keeps as it is may spell in plain
// text what the form carries as escapes ("dir " on the way of a path). As it is when it is no name.
std::string CanonicalName(std::string_view name);

// A POSIX host's name (UTF-8, or bytes that are not) in the tool's form, and back: the very bytes.
std::string ToolNameOfUtf8(std::string_view hostName);
bool Utf8OfToolName(std::string_view name, std::string& hostName);
// The bytes Utf8OfToolName gives for the name; 0 when it gives none.
std::size_t Utf8NameLength(std::string_view name);

}  // namespace platform
