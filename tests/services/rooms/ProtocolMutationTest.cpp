// Random damage to valid encodings, as a fuzzer would do it but bounded and seeded so it runs
// in every test pass: the decoder never crashes, and whatever it still accepts is a message
// that re-encodes within the limits to the very same bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "services/rooms/Protocol.h"
#include "tests/services/rooms/SampleMessages.h"

namespace zc::rooms {
namespace {

using Bytes = std::vector<std::uint8_t>;

void mutate(Bytes& bytes, Random& random) {
    const int edits = random.range(1, 4);
    for (int e = 0; e < edits; ++e) {
        const int size = static_cast<int>(bytes.size());
        switch (random.range(0, 5)) {
            case 0:  // flip one bit
                if (size > 0) bytes[random.range(0, size)] ^= std::uint8_t(1u << random.range(0, 8));
                break;
            case 1:  // overwrite a byte, often with a boundary value
                if (size > 0) {
                    static constexpr std::uint8_t kEdges[] = {0, 1, 2, 0x7F, 0x80, 0xC0, 0xFF};
                    bytes[random.range(0, size)] =
                        random.range(0, 2) ? kEdges[random.range(0, 7)] : std::uint8_t(random.range(0, 256));
                }
                break;
            case 2:  // insert a byte
                bytes.insert(bytes.begin() + random.range(0, size + 1), std::uint8_t(random.range(0, 256)));
                break;
            case 3:  // delete a byte
                if (size > 0) bytes.erase(bytes.begin() + random.range(0, size));
                break;
            case 4:  // cut the tail
                bytes.resize(random.range(0, size + 1));
                break;
        }
    }
}

TEST(ProtocolMutation, DamagedClientMessagesDecodeToNothingOrToSomethingValid) {
    Random random(20240611);
    std::vector<Bytes> seeds;
    for (const auto& m : test::sampleClientMessages()) seeds.push_back(encode(m));
    int accepted = 0;
    for (int i = 0; i < 200000; ++i) {
        Bytes bytes = seeds[random.range(0, static_cast<int>(seeds.size()))];
        mutate(bytes, random);
        if (auto message = decodeClientMessage(bytes)) {
            ++accepted;
            const Bytes again = encode(*message);
            ASSERT_FALSE(again.empty());
            ASSERT_LE(again.size(), limits::kMaxMessageBytes);
            ASSERT_EQ(again, bytes) << "mutation " << i;
        }
    }
    // Most damage is caught; some (a changed integer, a flipped flag) is a different valid message.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 200000);
}

TEST(ProtocolMutation, DamagedServerMessagesDecodeToNothingOrToSomethingValid) {
    Random random(7);
    std::vector<Bytes> seeds;
    for (const auto& m : test::sampleServerMessages()) seeds.push_back(encode(m));
    for (int i = 0; i < 50000; ++i) {
        Bytes bytes = seeds[random.range(0, static_cast<int>(seeds.size()))];
        mutate(bytes, random);
        if (auto message = decodeServerMessage(bytes)) {
            ASSERT_EQ(encode(*message), bytes) << "mutation " << i;
        }
    }
}

}  // namespace
}  // namespace zc::rooms
