// The end of the game: the test after every resolved trick, the payout and the result panel.
#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetisation/AdManager.h"
#include "platform/AudioManager.h"
#include "progression/CoinBalance.h"
#include "progression/LeaderBoardManager.h"
#include "progression/PrefKeys.h"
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
    // A trick win stays on the device; the leaderboard record catches up with the next saved change.
    changeCoins(world(), OFFLINE_WIN_COINS, CoinSave::LocalOnly);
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
    const std::int32_t xp = LeaderBoardManager::xpSetting(
        world(), won ? &LeaderBoardManager::WIN_MATCH_XP : &LeaderBoardManager::WIN_MATCH_XP_3);
    setText(scene.xps, std::to_string(xp) + " XP");
    if (scene.trophy) scene.trophy->setActive(won);
    if (auto* progression = LeaderBoardManager::getInstance(world())) progression->UpdatePlayerXp(xp);
    invoke("showAd", kAdDelay, [this] { showAd(); });
}

void GameManager::showAd() {
    if (scene.homeButton) scene.homeButton->interactable = true;
    if (scene.retryButton) scene.retryButton->interactable = true;
    if (auto* ads = AdManager::getInstance(world())) ads->ShowInterstitial();
}

}  // namespace zc
