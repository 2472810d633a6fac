// Pictures that arrive at run time (profile pictures), and their download.
//
// download() reads a local file path (or file:// URL) or fetches an http(s) URL on a worker
// thread; the answer always comes later, on the World's thread, through the callback. A
// picture that arrived is kept as its encoded bytes under a sprite name "image/<n>"; the
// renderer decodes it when it is first drawn.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zc {

class World;

struct ImageResult {
    bool ok = false;
    std::string sprite;  // sprite name of the picture when ok
    std::string error;   // why it failed otherwise
};

class ImageStore {
public:
    explicit ImageStore(World& world);
    ~ImageStore();

    void download(const std::string& url, std::function<void(const ImageResult&)> done);
    // Keeps encoded picture bytes and answers their sprite name.
    std::string add(std::vector<std::uint8_t> encoded);
    // Encoded bytes of a sprite name made by add(), or null.
    const std::vector<std::uint8_t>* bytes(const std::string& sprite) const;

    // Largest picture accepted; anything larger is refused rather than kept (a download is cut
    // off as soon as it passes this).
    static constexpr std::size_t kMaxBytes = 8u << 20;

private:
    World& world_;
    std::map<std::string, std::vector<std::uint8_t>> images_;
    int next_ = 1;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> workers_;
    // Shared with worker threads so a late answer after the store is gone is dropped safely.
    struct Alive {
        std::mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

}  // namespace zc
