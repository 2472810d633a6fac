/*
 * Chains two asynchronous steps, a graph request and then an image download, and reports the
 * outcome through the caller's callbacks. Each answer first asks wanted, so a caller that has gone
 * hears nothing.
 */
#include "services/socialnet/PictureFetch.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/ImageStore.h"
#include "services/socialnet/GraphPicture.h"
#include "services/socialnet/SocialNetwork.h"

namespace zc {

void fetchPicture(SocialNetwork& network, ImageStore& images, const std::string& graphPath,
                  PictureFetch fetch) {
    // Both answers arrive later, through callbacks that may outlive this call's arguments.
    auto shared = std::make_shared<PictureFetch>(std::move(fetch));
    auto fail = [shared](PictureFailure why, const std::string& detail) {
        if (shared->failed) shared->failed(why, detail);
    };
    // The image store is captured by reference and must still exist when the graph answers, while
    // the callbacks are kept alive by the shared pointer.
    network.graphRequest(graphPath, "GET", [shared, fail, &images](const GraphResult& answer) {
        if (!shared->wanted()) return;
        if (answer.error || answer.cancelled) {
            fail(PictureFailure::REQUEST, answer.errorText);
            return;
        }
        // A successful answer may still hold no usable address, which is reported with an empty
        // detail.
        const std::optional<std::string> url = pictureUrlOf(answer.rawJson);
        if (!url) {
            fail(PictureFailure::ADDRESS, {});
            return;
        }
        images.download(*url, [shared, fail](const ImageResult& picture) {
            if (!shared->wanted()) return;
            if (!picture.ok) {
                fail(PictureFailure::DOWNLOAD, picture.error);
                return;
            }
            shared->shown(picture.sprite);
        });
    });
}

}  // namespace zc
