/*
 * Hashes bytes through an OpenSSL digest context that the constructor makes and sets to SHA-256,
 * that Add feeds, and that HexDigest finishes once.
 */
#include "selection/Sha256.h"

#include <openssl/evp.h>

#include <new>

namespace selection {

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
  // A context that cannot be made or started is freed and reported as bad_alloc, so no object ever
  // holds an unusable context.
  if (ctx_ == nullptr || EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(ctx_);
    throw std::bad_alloc();
  }
}

Sha256::~Sha256() { EVP_MD_CTX_free(ctx_); }

void Sha256::Add(const char* data, std::size_t size) {
  if (size > 0) EVP_DigestUpdate(ctx_, data, size);
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(ctx_, digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: the byte 0x3A gives "3" then "a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

}  // namespace selection
