// The request fuzzer's entry over its seed corpus in the ordinary build, so the harness and its
// invariants run in every test pass without clang. A broken invariant aborts this test with a line
// saying which; the file it failed on is named before it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(BoardRequestFuzzReplay, EverySeedHoldsTheInvariants) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(ZC_BOARD_FUZZ_CORPUS))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    ASSERT_GE(seeds.size(), 10u) << "the seed corpus is missing from " << ZC_BOARD_FUZZ_CORPUS;
    for (const auto& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "seed %s\n", seed.filename().c_str());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
    }
}

}  // namespace
