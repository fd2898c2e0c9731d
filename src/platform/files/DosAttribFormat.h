#pragma once
// The value of the extended attribute user.DOSATTRIB in every form Samba reads and writes:
// - the bare text "0x22" (hex, the "0x" optional), with or without one zero byte after it, as Wine,
//   older Samba and this layer write it where nothing else is stored;
// - an NDR blob: a zero-terminated text, padding to 2, a 16-bit version and level, padding to 4.
//   Versions 1 and 2 carry the attributes as that text; versions 3, 4 and 5 leave the text empty and
//   go on with a 32-bit valid_flags (bit 0: the attribute word is valid), the 32-bit attribute word
//   and further fields (Samba 4 writes version 5 with the creation time as an NT time).
// Anything else (a longer zero padding, an unknown version, a cut-off head) is no stored value, as
// Samba itself rejects it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What a value of user.DOSATTRIB says.
struct StoredAttrib {
  bool valid = false;  // the value holds an attribute word
  uint32_t attr = 0;   // that word: every Windows attribute bit as stored
};

StoredAttrib ParseDosAttrib(std::string_view value);

// The value that stores attr's read-only, hidden, system, archive and folder bits, given the value
// there now (`present`, false when there is none). A version 3-5 blob keeps its length, version,
// creation time and every other field: only its attribute word changes (bits the layer does not
// manage are kept) and the valid bit is set. Every other case gets the bare "0x%x" text.
std::string EncodeDosAttrib(std::string_view current, bool present, uint32_t attr);

}  // namespace platform
