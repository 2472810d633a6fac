#include "engine/ImageStore.h"

#include <httplib.h>

#include <fstream>
#include <iterator>

#include "engine/World.h"

namespace zc {

namespace {

struct Fetched {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

Fetched readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, {}, "cannot open " + path};
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > ImageStore::kMaxBytes) return {false, {}, "picture too large: " + path};
    }
    if (bytes.empty()) return {false, {}, "empty file " + path};
    return {true, std::move(bytes), {}};
}

Fetched fetchHttp(const std::string& url) {
    // Split "scheme://host[:port]" from the path.
    const std::size_t schemeEnd = url.find("://");
    const std::size_t pathStart = url.find('/', schemeEnd + 3);
    const std::string origin = url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    httplib::Client client(origin);
    if (!client.is_valid()) return {false, {}, "bad address " + url};
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    client.set_follow_location(true);
    auto res = client.Get(path);
    if (!res) return {false, {}, "download failed: " + httplib::to_string(res.error())};
    if (res->status != 200) return {false, {}, "download failed: HTTP " + std::to_string(res->status)};
    if (res->body.empty()) return {false, {}, "download failed: empty body"};
    if (res->body.size() > ImageStore::kMaxBytes) return {false, {}, "picture too large"};
    return {true, std::vector<std::uint8_t>(res->body.begin(), res->body.end()), {}};
}

}  // namespace

ImageStore::ImageStore(World& world) : world_(world) {}

ImageStore::~ImageStore() {
    {
        std::lock_guard lock(alive_->mutex);
        alive_->alive = false;
    }
    for (auto& t : workers_)
        if (t.joinable()) t.join();
}

std::string ImageStore::add(std::vector<std::uint8_t> encoded) {
    std::string name = "image/" + std::to_string(next_++);
    images_[name] = std::move(encoded);
    return name;
}

const std::vector<std::uint8_t>* ImageStore::bytes(const std::string& sprite) const {
    auto it = images_.find(sprite);
    return it == images_.end() ? nullptr : &it->second;
}

void ImageStore::download(const std::string& url, std::function<void(const ImageResult&)> done) {
    auto deliver = [this, done](Fetched fetched) {
        ImageResult result;
        result.ok = fetched.ok;
        result.error = fetched.error;
        if (fetched.ok) result.sprite = add(std::move(fetched.bytes));
        if (!fetched.ok) world_.log().error("ImageDownload " + fetched.error);
        if (done) done(result);
    };
    const bool http = url.starts_with("http://") || url.starts_with("https://");
    if (!http) {
        // Local pictures are read at once but answered later, like any download.
        std::string path = url.starts_with("file://") ? url.substr(7) : url;
        auto fetched = std::make_shared<Fetched>(readFile(path));
        world_.post([deliver, fetched] { deliver(std::move(*fetched)); });
        return;
    }
    auto alive = alive_;
    World* world = &world_;
    workers_.emplace_back([alive, world, url, deliver] {
        auto fetched = std::make_shared<Fetched>(fetchHttp(url));
        std::lock_guard lock(alive->mutex);
        if (alive->alive) world->post([deliver, fetched] { deliver(std::move(*fetched)); });
    });
}

}  // namespace zc
