// sound_preview DIR [RATE]: writes each of the game's synthesised effects as DIR/<id>.wav
// (mono, 16-bit, RATE Hz, 44100 unless given), to audition or inspect them in any editor.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "content/sound/GameSounds.h"

namespace {

// Writes the lowest byte first by shifting, so the result doesn't depend on the machine's own byte
// order: 44100 is 0xAC44 and goes out in four bytes as 44 AC 00 00.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

// The whole clip is in memory, so both size fields are known up front and the file is written in
// one pass without seeking back.
bool writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm, int rate) {
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = std::uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight leading bytes: 4 for WAVE, 24 for the format block
    // and 8 for the data header make 36. One second at 44100 Hz has 88200 data bytes, so 88236 is
    // stored here.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);  // size of the format block
    putLittleEndian(out, 1, 2);   // integer PCM
    putLittleEndian(out, 1, 2);   // mono
    putLittleEndian(out, std::uint32_t(rate), 4);
    putLittleEndian(out, std::uint32_t(rate) * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);                        // bytes per frame
    putLittleEndian(out, 16, 2);                       // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    // The cast keeps the two's complement bits of a negative sample: -2 becomes 0xFFFE and is
    // written as FE FF.
    for (std::int16_t s : pcm) putLittleEndian(out, std::uint16_t(s), 2);
    // A failed open or write leaves the stream in a failed state and later writes do nothing, so
    // one test at the end stands for all the steps above.
    return bool(out);
}

int usage() {
    std::fprintf(stderr, "usage: sound_preview DIR [RATE]   (RATE 8000..192000, default 44100)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return usage();
    const std::filesystem::path dir = argv[1];
    int rate = 44100;
    if (argc == 3) {
        const std::string_view text = argv[2];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
        // from_chars stops at the first character it can't use, so comparing end with the end of
        // the text rejects "44100x" as well as an empty argument.
        if (ec != std::errc() || end != text.data() + text.size() || rate < 8000 || rate > 192000) {
            std::fprintf(stderr, "sound_preview: refusing sample rate '%s'\n", argv[2]);
            return usage();
        }
    }
    std::error_code error;
    // A directory that already exists is not an error here, so the tool can be run again into the
    // same place and replaces the old files.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "sound_preview: cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    int failed = 0;
    zc::sdl::SoundBook sounds;
    zc::content::registerGameSounds(sounds);
    // A file that can't be written is counted and the loop goes on, so one failure doesn't cost
    // the other effects; the exit code still reports it.
    for (const std::string& id : sounds.ids()) {
        const std::vector<std::int16_t> pcm = sounds.synthesize(id, rate);
        const std::filesystem::path path = dir / (id + ".wav");
        if (writeWav(path, pcm, rate)) {
            std::printf("%s  %.3f s\n", path.c_str(), double(pcm.size()) / rate);
        } else {
            std::fprintf(stderr, "sound_preview: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
