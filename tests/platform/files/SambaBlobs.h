#pragma once
// Values of user.DOSATTRIB as Samba 4.17 wrote them over SMB (smbclient "setmode" on a share of
// Debian 12's smbd), byte for byte: an empty text, version 5, level 5, valid_flags 0x11 (attributes
// and creation time valid), the attribute word, the creation time.

#include <cstdint>
#include <string>

// A file made hidden: attributes 0x22 (hidden, archive).
inline const std::string kSambaHiddenFile(
    "\x00\x00\x05\x00\x05\x00\x00\x00\x11\x00\x00\x00\x22\x00\x00\x00\xdd\xa6\xdc\x1d\xe0\x8d\xdd\x01", 24);
// A folder made hidden: attributes 0x12 (hidden, folder).
inline const std::string kSambaHiddenFolder(
    "\x00\x00\x05\x00\x05\x00\x00\x00\x11\x00\x00\x00\x12\x00\x00\x00\xed\x38\xdd\x1d\xe0\x8d\xdd\x01", 24);

inline constexpr std::size_t kSambaFlagsAt = 8;
inline constexpr std::size_t kSambaWordAt = 12;
inline constexpr std::size_t kSambaCreateTimeAt = 16;

inline uint32_t SambaWord(const std::string& blob, std::size_t at = kSambaWordAt) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(blob[at + i]);
  return v;
}

// The observed file blob with another attribute word.
inline std::string SambaBlob(uint32_t attr) {
  std::string b = kSambaHiddenFile;
  for (int i = 0; i < 4; ++i) b[kSambaWordAt + i] = static_cast<char>((attr >> (8 * i)) & 0xFF);
  return b;
}
