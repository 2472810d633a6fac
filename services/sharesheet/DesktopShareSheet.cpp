/*
 * Builds the share sheet from SheetKit widgets and wires its buttons to the clipboard, an app
 * request and its own removal. share() first clears away a sheet that is still open, then asks
 * friendSharing() whether the new one gets a third button and the height for it. Pressing that
 * button leads to sendToAFriend(), which looks the services up afresh, so a sign-out while the
 * sheet is open is noticed. The sheet shows shortened, displayable text; the clipboard and the
 * request get the full text as it was passed in.
 */
#include "services/sharesheet/DesktopShareSheet.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/SheetKit.h"
#include "services/sharesheet/ShareRequestData.h"
#include "services/socialnet/SocialNetwork.h"
#include "services/socialnet/SocialSharing.h"

namespace zc {

namespace {

namespace colors = sheets::colors;

constexpr const char* kSheetName = "ShareSheet";
constexpr std::size_t kShownSubjectLength = 60;
constexpr std::size_t kShownLineLength = 160;
constexpr std::size_t kShownLines = 8;
constexpr float kWidth = 620;

// The text as the sheet shows it: each line made safe, line breaks kept, long texts cut.
std::string shownText(const std::string& text) {
    std::string shown;
    std::size_t lines = 0, start = 0;
    while (start <= text.size() && lines < kShownLines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (lines > 0) shown += '\n';
        shown += sheets::displayable(std::string_view(text).substr(start, end - start), kShownLineLength);
        ++lines;
        // Skips the line break. After the last line this is text.size() + 1, which ends the loop,
        // so an empty text gives one empty line.
        start = end + 1;
    }
    // start is past text.size() once the last line has been taken, so the ellipsis means lines
    // were left out: eight lines end without it, nine show the first eight and then it.
    if (start <= text.size()) shown += "\u2026";
    return shown;
}

// Null unless both services are provided and someone is signed in.
SocialSharing* friendSharing(World& world) {
    auto* network = world.service<SocialNetwork>();
    auto* sharing = world.service<SocialSharing>();
    return network && sharing && network->isLoggedIn() ? sharing : nullptr;
}

void sendToAFriend(World& world, const std::string& subject, const std::string& text) {
    SocialSharing* sharing = friendSharing(world);
    if (!sharing) {
        world.log().warn("share: nobody is signed in to send to a friend any more");
        return;
    }
    AppRequestContent content;
    content.message = text;
    content.title = subject;
    content.data = shareRequestData(text);
    // The recipients stay empty, which makes HttpSocialNetwork ask the player with its friend
    // picker, here for one friend at most.
    content.maxRecipients = 1;
    Log& log = world.log();
    // The answer may come after this function has returned, so the callback holds the world's log
    // and no local object.
    sharing->appRequest(content, [&log](const AppRequestResult& result) {
        if (result.error)
            log.warn("share: the request to a friend failed: " + sheets::displayable(result.errorText, 160));
        else if (!result.cancelled)
            log.info("share: request " + sheets::displayable(result.requestId, 64) + " sent");
    });
}

}  // namespace

void DesktopShareSheet::share(const std::string& subject, const std::string& text) {
    if (world_.activeScene().empty()) {
        world_.log().info("share: " + subject + ": " + text);
        return;
    }
    if (GameObject* open = world_.findObject(kSheetName)) world_.destroy(open);

    const bool canSend = friendSharing(world_) != nullptr;
    const float height = canSend ? 820.0f : 730.0f;
    const sheets::Sheet sheet = sheets::openSheet(world_, kSheetName, {kWidth, height});
    GameObject* root = sheet.root;
    World& world = world_;

    sheets::makeTitle(sheet.box, "Share via", {0, 60, kWidth - 60, 56});
    ui::Text* subjectLine =
        sheets::makePlainText(sheet.box, "Subject", sheets::displayable(subject, kShownSubjectLength),
                              {0, 130, kWidth - 80, 44}, 30, colors::kText);
    subjectLine->bold = true;
    GameObject* page = sheets::makeRect(sheet.box, "Page", {0, 330, kWidth - 70, 330});
    auto* paper = page->addComponent<ui::Image>();
    paper->color = colors::kRow;
    paper->cornerRadius = 16;
    paper->raycastTarget = false;
    ui::Text* body = sheets::makePlainText(page, "Text", shownText(text), {0, 165, kWidth - 110, 300}, 26);
    body->hAlign = ui::HAlign::Left;
    body->vAlign = ui::VAlign::Top;

    // Button centres run down from here in steps of 95: Copy 560, Send 655, Close 750 in the 820
    // high sheet. Without Send, Close moves up to 655 in the 730 high one.
    float y = 560;
    ui::Button* copy =
        sheets::makeButton(sheet.box, "CopyButton", "Copy", {0, y, 400, 80}, colors::kOther, {});
    // The listener outlives this call, so it holds the text by value.
    copy->addListener([&world, copy, text] {
        world.platform().setClipboardText(text);
        sheets::labelOf(copy)->text = "Copied";
    });
    if (canSend) {
        y += 95;
        sheets::makeButton(sheet.box, "SendButton", "Send to a friend", {0, y, 400, 80}, colors::kGo,
                           [&world, root, subject, text] {
                               world.destroy(root);
                               sendToAFriend(world, subject, text);
                           });
    }
    y += 95;
    sheets::makeButton(sheet.box, "CloseButton", "Close", {0, y, 400, 80}, colors::kLeave,
                       [&world, root] { world.destroy(root); });
}

}  // namespace zc
