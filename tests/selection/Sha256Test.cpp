// SHA-256 of a stream: the published test vectors, whatever the pieces the bytes arrive in.
#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "selection/Sha256.h"
#include "support/CaseName.h"

namespace {

// One hash case: a label for the test name, the input bytes and the expected lowercase hex digest.
struct Vector {
  const char* what;
  std::string data;
  const char* hex;
};

// gtest prints the label instead of the bytes, which matters for the million-byte input.
void PrintTo(const Vector& v, std::ostream* os) { *os << v.what; }

const Vector kVectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"a million a", std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

// Cuts data into pieces of 0 to max bytes, as a network delivers them.
std::vector<std::string_view> Pieces(const std::string& data, std::size_t max, unsigned seed) {
  // A fixed seed makes the same cuts on every run, so a failure can be repeated.
  std::mt19937 random(seed);
  // Pieces of zero bytes can come up, so Add is also tried with a length of 0.
  std::uniform_int_distribution<std::size_t> size(0, max);
  std::vector<std::string_view> pieces;
  for (std::size_t at = 0; at < data.size();) {
    // The last piece is clipped to what is left; for example, 5 bytes left and a draw of 63 gives
    // a piece of 5.
    const std::size_t n = std::min(size(random), data.size() - at);
    pieces.emplace_back(data.data() + at, n);
    at += n;
  }
  return pieces;
}

class Sha256VectorTest : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256VectorTest, WholeAndInPieces) {
  const Vector& v = GetParam();
  selection::Sha256 whole;
  whole.Add(v.data.data(), v.data.size());
  EXPECT_EQ(whole.HexDigest(), v.hex);

  // SHA-256 works in blocks of 64 bytes, so pieces of up to 63 or 65 bytes fall on both sides of a
  // block boundary, and 70,000 lets the million-byte input arrive in large pieces.
  for (std::size_t max : {1u, 63u, 65u, 70'000u}) {
    selection::Sha256 cut;
    for (std::string_view piece : Pieces(v.data, max, 7)) cut.Add(piece.data(), piece.size());
    EXPECT_EQ(cut.HexDigest(), v.hex) << "pieces up to " << max;
  }
}

INSTANTIATE_TEST_SUITE_P(Published, Sha256VectorTest, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return testsupport::CaseName(info.param.what); });

}  // namespace
