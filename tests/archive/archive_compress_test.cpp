#include "archive/archive_compress.h"

#include "archive/archive_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace archive {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compress(const Bytes& input) {
  Bytes block(ArchiveCompressBound(input.size()));
  uint32_t size = ArchiveCompress(block.data(), input.data(), static_cast<uint32_t>(input.size()));
  EXPECT_NE(size, kArchiveCompressFailed);
  block.resize(size);
  return block;
}

Bytes Decompress(const Bytes& block) {
  int64_t size = ArchiveDecompress(block.data(), block.size(), nullptr, 0);
  Bytes out(size < 0 ? 0 : static_cast<size_t>(size));
  EXPECT_EQ(ArchiveDecompress(block.data(), block.size(), out.data(), out.size()), size);
  return out;
}

Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<uint8_t>(engine());
  return b;
}

Bytes Text(size_t size) {
  static const char* words[] = {"figure ", "stage ", "dress ", "の ", "ソルヴァン ", "face\n", "word, ", "back "};
  std::mt19937 engine(7);
  std::string s;
  while (s.size() < size) s += words[engine() % 8];
  s.resize(size);
  return Bytes(s.begin(), s.end());
}

// Text, runs and noise in turn, so that every kind of token and chain is exercised.
Bytes Mixed(size_t size) {
  Bytes b;
  std::mt19937 engine(11);
  while (b.size() < size) {
    size_t piece = 1 + engine() % 5000;
    switch (engine() % 3) {
      case 0: { Bytes t = Text(piece); b.insert(b.end(), t.begin(), t.end()); break; }
      case 1: b.insert(b.end(), piece, static_cast<uint8_t>(engine())); break;
      default: { Bytes r = RandomBytes(piece, engine()); b.insert(b.end(), r.begin(), r.end()); }
    }
  }
  b.resize(size);
  return b;
}

// A sequence in which no three bytes ever repeat (de Bruijn, order 3), over the values 0 to 40,
// so that it matches nothing and, itself, holds no match.
Bytes Unrepeating(size_t size) {
  const int k = 41, n = 3;
  Bytes seq;
  std::vector<int> a(k * n, 0);
  std::function<void(int, int)> db = [&](int t, int p) {
    if (t > n) {
      if (n % p == 0) for (int j = 1; j <= p; ++j) seq.push_back(static_cast<uint8_t>(a[j]));
    } else {
      a[t] = a[t - p];
      db(t + 1, p);
      for (int j = a[t - p] + 1; j < k; ++j) {
        a[t] = j;
        db(t + 1, t);
      }
    }
  };
  db(1, 1);
  EXPECT_GE(seq.size(), size);
  seq.resize(size);
  return seq;
}

// Eight marker bytes at 0 and again at `distance`, in noise that never holds a marker byte.
Bytes RepeatAt(uint32_t distance) {
  Bytes b = RandomBytes(distance + 64, 9);
  for (auto& x : b) x |= 0x80;
  for (uint32_t k = 0; k < 8; ++k) b[k] = b[distance + k] = static_cast<uint8_t>('A' + k);
  return b;
}

// `size` bytes that repeat `pattern`, broken every `every` bytes by a noise byte: pixels of one
// colour or a held sample, in stretches of every length up to `every`.
Bytes Periodic(size_t size, const Bytes& pattern, size_t every, uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes b(size);
  for (size_t k = 0; k < size; ++k) b[k] = pattern[k % pattern.size()];
  for (size_t k = every; k < size; k += every - engine() % (every / 2)) b[k] = static_cast<uint8_t>(engine());
  return b;
}

// A flat picture of three-byte pixels: a sky and ground, boxes breaking some rows, each row a
// little shorter than the last so that rows repeat at many distances.
Bytes FlatPicture(size_t rows) {
  Bytes b;
  const uint8_t sky[3] = {255, 224, 191}, ground[3] = {64, 160, 96}, box[3] = {40, 90, 140};
  for (size_t y = 0; y < rows; ++y) {
    const size_t width = 900 - y % 7;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* colour = y < rows / 2 ? sky : ground;
      if (x > 100 + y % 50 && x < 300 && y % 40 < 25) colour = box;
      b.insert(b.end(), colour, colour + 3);
    }
  }
  return b;
}

struct Token {
  bool match;
  uint32_t at;  // output position
  uint32_t length;
  uint32_t distance;
};

// Reads the tokens of a well-formed block, to see which matches the coder chose.
std::vector<Token> Tokens(const Bytes& block) {
  std::vector<Token> tokens;
  uint8_t escape = block[8];
  uint32_t at = 0;
  for (size_t i = 9; i < block.size();) {
    if (block[i] != escape || block[i + 1] == escape) {
      tokens.push_back({false, at++, 1, 0});
      i += block[i] == escape ? 2 : 1;
      continue;
    }
    uint32_t c = block[i + 1] > escape ? block[i + 1] - 1 : block[i + 1];
    i += 2;
    uint32_t length = 4 + (c >> 3);
    if (c & 4) length += 32 * block[i++];
    uint32_t distance = 0;
    for (uint32_t k = 0; k <= (c & 3); ++k) distance |= uint32_t{block[i++]} << (8 * k);
    tokens.push_back({true, at, length, distance + 1});
    at += length;
  }
  return tokens;
}

// The coder as its rules read, with no shortcut: the real one must give the same bytes.
Bytes ReferenceCompress(const Bytes& in) {
  struct Node {
    Node* next = nullptr;
    Node** link = nullptr;
    int64_t position = -1;
  };
  const uint32_t size = static_cast<uint32_t>(in.size());
  uint32_t counts[256] = {};
  for (uint8_t b : in) counts[b]++;
  int escape = 255;
  for (int v = 255; v >= 0; --v)
    if (counts[v] < counts[escape]) escape = v;
  uint32_t tableCount = size < 102400 ? 1 : size < 3145728 ? 21845 : 65536;
  uint32_t ring = 512;
  while (ring <= size && ring < 1048576) ring *= 2;
  std::vector<uint8_t> flags(65536);
  std::vector<Node*> slots(65536);
  std::vector<uint32_t> tableOf(65536);
  std::vector<Node*> tables(size_t{tableCount} * 256);
  std::vector<Node> nodes(ring);
  uint32_t used = 0, ringIndex = 0;
  auto unlink = [](Node* node) {
    *node->link = node->next;
    if (node->next) node->next->link = node->link;
    node->position = -1;
  };
  auto headOf = [&](uint32_t p) -> Node** {
    uint32_t prefix = in[p] * 256 + in[p + 1];
    if (!flags[prefix] && used < tableCount) {
      flags[prefix] = 1;
      tableOf[prefix] = used++;
    }
    return flags[prefix] ? &tables[tableOf[prefix] * 256 + in[p + 2]] : &slots[prefix];
  };
  auto insert = [&](Node** head, uint32_t p) {
    Node* node = &nodes[ringIndex];
    if (node->position != -1) unlink(node);
    node->position = p;
    node->next = *head;
    if (*head) (*head)->link = &node->next;
    *head = node;
    node->link = head;
    ringIndex = (ringIndex + 1) % ring;
  };
  Bytes out = {0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(escape)};
  auto literal = [&](uint8_t b) {
    out.push_back(b);
    if (b == escape) out.push_back(b);
  };
  uint32_t i = 0;
  while (i < size) {
    uint32_t bestLength = 0, bestDistance = 0;
    if (i + 4 < size) {
      Node** head = headOf(i);
      int bestScore = -1;
      Node* node = *head;
      for (int visited = 0; visited < 64 && node; ++visited) {
        Node* next = node->next;
        uint32_t distance = i - static_cast<uint32_t>(node->position);
        if (distance >= 0x1000000) {
          unlink(node);
        } else {
          uint32_t length = 0;
          while (length < 8195 && i + length < size && in[node->position + length] == in[i + length]) length++;
          if (length >= 4) {
            int token = 3 + (length - 4 >= 32) + (distance < 256 ? 0 : distance < 65536 ? 1 : 2);
            int score = static_cast<int>(length) - token;
            if (score > bestScore) {
              bestScore = score;
              bestLength = length;
              bestDistance = distance;
            }
          }
        }
        node = next;
      }
      insert(head, i);
    }
    if (bestLength == 0) {
      literal(in[i++]);
      continue;
    }
    uint32_t cls = bestDistance < 256 ? 0 : bestDistance < 65536 ? 1 : 2;
    bool isLong = bestLength - 4 >= 32;
    uint32_t c = ((bestLength - 4) % 32) * 8 + (isLong ? 4 : 0) + cls;
    out.push_back(static_cast<uint8_t>(escape));
    out.push_back(static_cast<uint8_t>(c >= static_cast<uint32_t>(escape) ? c + 1 : c));
    if (isLong) out.push_back(static_cast<uint8_t>((bestLength - 4) / 32));
    for (uint32_t k = 0; k <= cls; ++k) out.push_back(static_cast<uint8_t>((bestDistance - 1) >> (8 * k)));
    if (i + bestLength < size) {
      for (uint32_t p = i + 1; p < i + bestLength && p + 2 < size; ++p) insert(headOf(p), p);
    }
    i += bestLength;
  }
  uint32_t blockSize = static_cast<uint32_t>(out.size());
  for (int k = 0; k < 4; ++k) {
    out[k] = static_cast<uint8_t>(size >> (8 * k));
    out[4 + k] = static_cast<uint8_t>(blockSize >> (8 * k));
  }
  return out;
}

TEST(ArchiveCompress, GivesTheWorkedExampleBlocks) {
  EXPECT_EQ(Compress({}), (Bytes{0, 0, 0, 0, 9, 0, 0, 0, 0xFF}));
  EXPECT_EQ(Compress(Bytes(6, 0x41)), (Bytes{6, 0, 0, 0, 13, 0, 0, 0, 0xFF, 0x41, 0xFF, 0x08, 0x00}));
  EXPECT_EQ(Compress(Bytes(9000, 0x41)),
            (Bytes{0x28, 0x23, 0, 0, 0x12, 0, 0, 0, 0xFF, 0x41, 0xFF, 0xFC, 0xFF, 0x00, 0xFF, 0x04, 0x19, 0x00}));
}

TEST(ArchiveCompress, EscapeIsTheRarestValueAndTheHighestAmongEquals) {
  Bytes allValues;
  for (int v = 0; v < 256; ++v) allValues.push_back(static_cast<uint8_t>(v));
  Bytes withoutSeven = allValues;
  withoutSeven.erase(withoutSeven.begin() + 7);
  EXPECT_EQ(Compress(allValues)[8], 0xFF);
  EXPECT_EQ(Compress(withoutSeven)[8], 7);
  EXPECT_EQ(Compress(Bytes{1, 2, 3})[8], 0xFF);
  // Every literal equal to the escape byte is written twice.
  Bytes block = Compress(allValues);
  EXPECT_EQ(block.size(), 9u + 256 + 1);
  // Counted across a stretch that repeats two values, of odd length: one 6 more than 5s.
  Bytes noise;
  for (int v = 0; v < 256; ++v) {
    if (v != 5 && v != 6) noise.insert(noise.end(), 1100, static_cast<uint8_t>(v));
  }
  std::shuffle(noise.begin(), noise.end(), std::mt19937(16));
  Bytes stretch;
  for (int k = 0; k < 2001; ++k) stretch.push_back(k % 2 == 0 ? 6 : 5);
  noise.insert(noise.begin() + noise.size() / 2, stretch.begin(), stretch.end());
  EXPECT_EQ(Compress(noise)[8], 5);
}

TEST(ArchiveCompress, LeavesTheLastFourPositionsUnsearched) {
  Bytes nine = {'A', 'B', 'C', 'D', 'E', 'A', 'B', 'C', 'D'};
  Bytes ten = {'A', 'B', 'C', 'D', 'E', 'A', 'B', 'C', 'D', 'E'};
  EXPECT_EQ(Compress(nine).size(), 9u + 9);
  std::vector<Token> tokens = Tokens(Compress(ten));
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_TRUE(tokens[5].match);
  EXPECT_EQ(tokens[5].length, 5u);
  EXPECT_EQ(tokens[5].distance, 5u);
  for (size_t size = 1; size <= 4; ++size) {
    EXPECT_EQ(Compress(Bytes(size, 0x41)).size(), 9 + size) << size;
  }
}

// A match is taken when its score (length less token size) is 0 or more.
TEST(ArchiveCompress, TakesAMatchOnlyWhenItsTokenIsNoLonger) {
  struct Case {
    uint32_t length;
    uint32_t distance;
    bool taken;
  } cases[] = {{4, 255, true}, {5, 256, true}, {4, 65535, true}, {4, 65536, false},
               {5, 65536, true}, {36, 300, true}, {35, 1000, true}};
  for (const Case& c : cases) {
    // marker, unrepeating filler, the marker again (cut to the length), then bytes of their own
    Bytes marker;
    for (uint32_t k = 0; k < c.length; ++k) marker.push_back(static_cast<uint8_t>(0x80 + k % 64 + (k / 64)));
    Bytes input = marker;
    Bytes filler = Unrepeating(c.distance - c.length);
    input.insert(input.end(), filler.begin(), filler.end());
    input.insert(input.end(), marker.begin(), marker.end());
    input.insert(input.end(), {0xF0, 0xF1, 0xF2, 0xF3, 0xF4});
    std::vector<Token> tokens = Tokens(Compress(input));
    bool found = std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) {
      return t.match && t.at == c.distance && t.length == c.length && t.distance == c.distance;
    });
    size_t matches = std::count_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.match; });
    EXPECT_EQ(found, c.taken) << c.length << " at " << c.distance;
    EXPECT_EQ(matches, c.taken ? 1u : 0u) << c.length << " at " << c.distance;
  }
}

TEST(ArchiveCompress, LongMatchesCarryTheExtensionByte) {
  Bytes input(37, 0x41);
  Bytes block = Compress(input);  // a literal, then a match of 36 at distance 1
  EXPECT_EQ(block, (Bytes{37, 0, 0, 0, 14, 0, 0, 0, 0xFF, 0x41, 0xFF, 0x04, 0x01, 0x00}));
}

TEST(ArchiveCompress, EqualScoresChooseTheNearerCandidate) {
  Bytes input = {'A', 'B', 'C', 'D', 1, 2, 3, 'A', 'B', 'C', 'D', 4, 5, 6, 'A', 'B', 'C', 'D', 7, 8, 9};
  std::vector<Token> tokens = Tokens(Compress(input));
  std::vector<Token> matches;
  std::copy_if(tokens.begin(), tokens.end(), std::back_inserter(matches), [](const Token& t) { return t.match; });
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].at, 14u);
  EXPECT_EQ(matches[1].distance, 7u);
}

struct RoundTrip {
  const char* what;
  Bytes input;
};

std::vector<RoundTrip> RoundTripInputs() {
  Bytes every;
  for (int r = 0; r < 3; ++r)
    for (int v = 0; v < 256; ++v) every.push_back(static_cast<uint8_t>(v));
  std::vector<RoundTrip> cases = {
      {"1 byte", {0xFF}}, {"2 bytes", {0, 0}}, {"3 bytes", {1, 2, 3}}, {"4 bytes", {9, 9, 9, 9}},
      {"5 bytes", {9, 9, 9, 9, 9}}, {"every value", every}, {"run of zeros", Bytes(100000, 0)},
      {"text", Text(50000)}, {"random", RandomBytes(70000, 1)},
      {"below 102,400", Mixed(102399)}, {"at 102,400", Mixed(102400)},
      {"below 3,145,728", Mixed(3145727)}, {"at 3,145,728", Mixed(3145728)},
      {"10 MiB less one", Mixed(10485759)},
  };
  for (int v : {0x00, 0x10, 0xFE}) {  // escape-heavy inputs
    Bytes b = RandomBytes(20000, v);
    for (size_t k = 0; k < b.size(); k += 3) b[k] = static_cast<uint8_t>(v);
    cases.push_back({"escape-heavy", b});
  }
  return cases;
}

TEST(ArchiveCompress, RoundTripsThroughTheDecoder) {
  for (const RoundTrip& c : RoundTripInputs()) {
    Bytes block = Compress(c.input);
    EXPECT_LE(block.size(), ArchiveCompressBound(c.input.size())) << c.what;
    EXPECT_TRUE(Decompress(block) == c.input) << c.what;
  }
}

// The chain tables change size at 102,400 and 3,145,728 bytes; every shortcut must keep the bytes.
TEST(ArchiveCompress, GivesTheSameBytesAsTheRulesTakenLiterally) {
  std::vector<RoundTrip> cases = {
      {"text", Text(60000)}, {"random", RandomBytes(30000, 3)}, {"mixed below 102,400", Mixed(102399)},
      {"mixed at 102,400", Mixed(102400)}, {"mixed at 3,145,728", Mixed(3145728)},
      {"zeros", Bytes(40000, 0)}, {"unrepeating", Unrepeating(60000)},
      // Tables run out, so most chains are keyed by two bytes and pass the seen-strings filter.
      {"random past the tables", RandomBytes(300000, 5)},
      {"random block repeated", [] {
         Bytes block = RandomBytes(150000, 6);
         Bytes b = block;
         b.insert(b.end(), block.begin(), block.end() - 1);
         return b;
       }()},
      // Two-byte chains whose oldest nodes leave the ring of 1,048,576.
      {"mixed past the ring", Mixed(1500000)},
      // Stretches that repeat with a period of one to four bytes, and a period whose phases share
      // two-byte keys (A A A B); runs across the seams where the large inputs' chains are sorted
      // anew (every 3,145,728 positions, each time with the ring before).
      {"flat picture", FlatPicture(300)},
      {"flat picture past the tables", FlatPicture(1400)},
      {"held samples", Periodic(90000, {0x34, 0x12}, 9000, 1)},
      {"four-byte pixels", Periodic(250000, {1, 2, 3, 4}, 20000, 2)},
      {"phases sharing two-byte keys", [] {
         Bytes b = Periodic(60000, {'A', 'A', 'A', 'B'}, 6000, 3);
         b[0] = 'X';  // the one table goes to "X?", so "AA" chains on two bytes
         return b;
       }()},
      {"phases sharing two-byte keys, three-byte chains", Periodic(200000, {'A', 'A', 'A', 'B'}, 6000, 4)},
      // The parse lands just past the run's deep part, where the walk reaches back into it.
      {"a run the parse leaves just short of its end", [] {
         Bytes b = RandomBytes(20000, 13);
         for (auto& x : b) x |= 0x80;
         std::fill_n(b.begin() + 5000, 8456, 0);
         return b;
       }()},
      {"runs across the seams of the direct index", [] {
         Bytes b = RandomBytes(7400000, 10);
         for (size_t seam : {3145728u, 4194304u, 6291456u, 7340032u}) {
           std::fill_n(b.begin() + (seam - 2500), 5000, 0);
           for (size_t k = seam - 9000; k < seam - 2600; ++k) b[k] = "xyz"[k % 3];
         }
         return b;
       }()},
      // Below 16,384 bytes the chains are linked instead of sorted; their heads outlive each call.
      {"text, linked", Text(16383)},
      {"random, linked", RandomBytes(12000, 14)},
      {"the table's prefix before several third bytes, 0 included, linked", [] {
         std::mt19937 engine(15);
         Bytes b;
         while (b.size() < 6000) {
           const uint8_t third = static_cast<uint8_t>(engine() % 4 * 85);
           b.insert(b.end(), {'Q', 'Z', third, static_cast<uint8_t>(engine() % 2), static_cast<uint8_t>(0x80 + engine() % 100)});
         }
         return b;
       }()},
      {"a short input after longer ones, linked", Mixed(700)},
      {"a repeat just inside the ring", RepeatAt(1048576)},
      {"a repeat just outside the ring", RepeatAt(1048577)},
      // Past 3,145,728 bytes every prefix owns a table (the "direct index"); every 2,048 bytes
      // repeat some from near the ring's far end, also across the seams.
      {"repeats at the ring's far end in the direct index", [] {
         Bytes b = RandomBytes(6000000, 8);
         for (size_t at = 1048576; at + 16 <= b.size(); at += 2048) {
           std::copy_n(b.begin() + (at - 1047976), 16, b.begin() + at);
         }
         return b;
       }()},
  };
  for (const RoundTrip& c : cases) {
    EXPECT_TRUE(Compress(c.input) == ReferenceCompress(c.input)) << c.what;
  }
}

// Inputs whose blocks end far from where their bytes that cannot be matched suggest: noise that
// repeats later, noise before and after runs, and text.
std::vector<RoundTrip> LimitInputs() {
  Bytes noise = RandomBytes(40000, 12);
  Bytes noiseTwice = noise;
  noiseTwice.insert(noiseTwice.end(), noise.begin(), noise.end());
  Bytes noiseThenZeros = noise;
  noiseThenZeros.resize(200000, 0);
  Bytes zerosThenNoise(150000, 0);
  zerosThenNoise.insert(zerosThenNoise.end(), noise.begin(), noise.end());
  // Judged above its share some way into the noise, off any word of 64 positions.
  Bytes textThenNoise = Text(3000);
  textThenNoise.insert(textThenNoise.end(), noise.begin(), noise.end());
  return {
      {"text then noise", textThenNoise},  {"text, linked", Text(16000)},
      {"tiny", {1, 2, 3, 4, 5, 6}},  {"text", Text(50000)},          {"random", RandomBytes(70000, 4)},
      {"noise twice", noiseTwice},    {"noise then zeros", noiseThenZeros}, {"zeros then noise", zerosThenNoise},
      {"mixed", Mixed(400000)},       {"mixed in the direct index", Mixed(3500000)},
  };
}

// The block is given up exactly when it is larger than the limit; otherwise it is the same block.
TEST(ArchiveCompress, ALimitGivesTheSameBlockOrGivesUp) {
  for (const RoundTrip& c : LimitInputs()) {
    const Bytes full = Compress(c.input);
    const uint32_t size = static_cast<uint32_t>(c.input.size());
    const uint32_t blockSize = static_cast<uint32_t>(full.size());
    for (uint32_t limit : {blockSize - 1, blockSize, blockSize + 1, size * 9 / 10, size / 2, 0u}) {
      Bytes block(ArchiveCompressBound(size));
      uint32_t answer = ArchiveCompress(block.data(), c.input.data(), size, limit);
      if (limit < blockSize) {
        EXPECT_EQ(answer, kArchiveCompressOverLimit) << c.what << ", limit " << limit;
        continue;
      }
      ASSERT_EQ(answer, blockSize) << c.what << ", limit " << limit;
      block.resize(answer);
      EXPECT_TRUE(block == full) << c.what << ", limit " << limit;
    }
  }
}

// Each thread keeps its own tables from call to call: threads compressing different inputs at once,
// in different orders, of every table size, each get every input's own block.
TEST(ArchiveCompress, ThreadsCompressingAtOnceGetEachInputsBlock) {
  const std::vector<RoundTrip> inputs = {
      {"text", Text(30000)},         {"random", RandomBytes(200000, 21)}, {"mixed", Mixed(1200000)},
      {"direct index", Mixed(3200000)}, {"zeros", Bytes(50000, 0)},       {"small", Mixed(5000)},
  };
  std::vector<Bytes> expected;
  for (const RoundTrip& c : inputs) expected.push_back(ReferenceCompress(c.input));
  constexpr size_t kThreads = 6;
  constexpr size_t kPasses = 2;
  std::vector<std::vector<bool>> same(kThreads, std::vector<bool>(inputs.size() * kPasses));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (size_t k = 0; k < inputs.size() * kPasses; ++k) {
        const size_t which = (t + k) % inputs.size();
        same[t][k] = Compress(inputs[which].input) == expected[which];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 0; t < kThreads; ++t) {
    for (size_t k = 0; k < inputs.size() * kPasses; ++k) {
      EXPECT_TRUE(same[t][k]) << "thread " << t << ": " << inputs[(t + k) % inputs.size()].what;
    }
  }
}

}  // namespace
}  // namespace archive
