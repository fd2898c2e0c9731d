#pragma once
// SHA-256 of a stream of bytes, at the speed of the processor's own SHA instructions where it has
// them (OpenSSL's libcrypto, which Qt Network already brings along for TLS).

#include <cstddef>
#include <string>

struct evp_md_ctx_st;

namespace selection {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const char* data, std::size_t size);
  // Ends the hash: lower-case hex of the 32 bytes. Nothing may be added afterwards.
  std::string HexDigest();

 private:
  evp_md_ctx_st* ctx_;
};

}  // namespace selection
