// The end of the game: the test after every resolved trick, the payout and the result panel.
#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/AudioManager.h"
#include "progression/PrefKeys.h"
#include "rules/Ranking.h"
#include "services/prefs/PreferenceStore.h"
#include "trickgame/GameManager.h"

namespace zc {

namespace {

constexpr float kWinPanelDelay = 2.0f;  // the win celebration plays before the result panel
constexpr float kAdDelay = 1.0f;

void setText(ui::Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

bool GameManager::isGameOver() {
    // A game ends once: a second test after the end pays nothing and shows nothing again.
    if (gameOver_) return true;
    const trick::GameResult outcome = trick::gameResult(usercards, comcards);
    if (outcome == trick::GameResult::PLAYING) return false;
    gameOver_ = true;
    result_ = outcome;
    if (outcome == trick::GameResult::COMPUTER_WON) {
        world().log().info("Comp won");
        showGameOverPanel();
        playSound(AudioManager::PLAY_LOSE);
        return true;
    }
    if (scene.youWinPanel) scene.youWinPanel->setActive(true);
    if (scene.winParticle) scene.winParticle->play();
    playSound(AudioManager::PLAY_WIN);
    playSound(AudioManager::GAME_OVER);
    if (auto* prefs = world().service<PreferenceStore>()) {
        const std::int64_t balance =
            std::int64_t{prefs->getInt(PrefKey::COINS, PrefDefault::COINS)} + OFFLINE_WIN_COINS;
        prefs->setInt(PrefKey::COINS, static_cast<std::int32_t>(
                                          std::min<std::int64_t>(balance, std::numeric_limits<std::int32_t>::max())));
    }
    invoke("showGameOverPanel", kWinPanelDelay, [this] { showGameOverPanel(); });
    return true;
}

void GameManager::showGameOverPanel() {
    if (scene.gameOverPanel) scene.gameOverPanel->setActive(true);
    auto* prefs = world().service<PreferenceStore>();
    // Nobody has signed in yet on a fresh install: the panel names the seat as the table does.
    const std::string name = prefs ? prefs->getString(PrefKey::NAME, "") : "";
    setText(scene.playerName, name.empty() ? "You" : name);
    if (scene.winProfilePic && scene.profilePic) scene.winProfilePic->sprite = scene.profilePic->sprite;
    const bool won = result_ == trick::GameResult::PLAYER_WON;
    setText(scene.winCoins, won ? std::to_string(OFFLINE_WIN_COINS) + " coins" : "0 coins");
    setText(scene.xps, std::to_string(won ? MatchXp::WIN_MATCH_XP : MatchXp::WIN_MATCH_XP_3) + " XP");
    if (scene.trophy) scene.trophy->setActive(won);
    // The XP (WIN_MATCH_XP on a win, WIN_MATCH_XP_3 on a loss) goes through the progression
    // object's XP update; this build has no such object yet, so no XP is stored.
    invoke("showAd", kAdDelay, [this] { showAd(); });
}

void GameManager::showAd() {
    if (scene.homeButton) scene.homeButton->interactable = true;
    if (scene.retryButton) scene.retryButton->interactable = true;
    // No advertising controller exists in this build, so no interstitial is shown.
}

}  // namespace zc
