// The scene "offline": the green table, the player's four suit columns at the bottom, the
// computer's row of card backs at the top, the two spots in the middle where a trick's cards
// lie, the 52 card templates and the controller. The canvas is built in OfflinePanels.cpp.
//
// World space is y-up, about x in [-2.8, 2.8] and y in [-5, 5]. A column's cards climb from
// its bottom card (the highest) in steps of 0.35, so each card shows its top edge and rank.
#include "scenes/OfflineScene.h"

#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "platform/AudioManager.h"
#include "scenes/GameScenes.h"
#include "scenes/MultiplayerBuilders.h"
#include "scenes/OfflineBuilders.h"
#include "scenes/UiKit.h"
#include "table/CardView.h"
#include "trickgame/GameManager.h"
#include "trickgame/TrickDeck.h"

namespace zc::scenes {

namespace {

constexpr Vec2 kCardSize{1.15f, 1.6f};
constexpr Vec2 kBackSize{0.62f, 0.86f};
constexpr int kBackCount = 13;
constexpr float kBackSpacing = 0.3f;
constexpr int kAvatarCount = 12;  // avatar/0 .. avatar/11

// The columns left to right: spades, hearts, clubs, diamonds; y is the bottom card's centre.
constexpr std::array<float, 4> kColumnX{-2.0f, -0.67f, 0.67f, 2.0f};
constexpr float kColumnY = -3.85f;
constexpr Vec3 kBackRow{0, 3.15f, 0};
constexpr Vec3 kPlayerSpot{-0.72f, 1.3f, 0};
constexpr Vec3 kComputerSpot{0.72f, 1.7f, 0};

constexpr int kFeltOrder = -100;
constexpr int kUnderCardsOrder = -10;

std::string suitName(Card::Suit suit) {
    switch (suit) {
        case Card::Suit::SPADE:
            return "spades";
        case Card::Suit::HEART:
            return "hearts";
        case Card::Suit::CLUB:
            return "clubs";
        case Card::Suit::DIAMOND:
            return "diamonds";
    }
    return "spades";
}

GameObject* makePoint(World& world, const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    o->transform().localPosition = position;
    return o;
}

// The templates are active objects under one inactive parent, so a copy put anywhere else is
// live at once and the templates themselves are never drawn or touched.
void buildCardTemplates(World& world, TrickSceneRefs& scene) {
    GameObject* templates = world.createObject("TrickCardTemplates");
    templates->setActive(false);
    for (std::int32_t id = 0; id < trick::kDeckSize; ++id) {
        const Card card = trick::trickCard(id);
        GameObject* o = world.createObject(trick::cardName(id), templates);
        o->tag = "card";
        auto* sprite = o->addComponent<SpriteRenderer>();
        sprite->sprite = "trick/" + suitName(card.suit) + "/" + std::to_string(static_cast<int>(card.value));
        sprite->size = kCardSize;
        sprite->sortingOrder = GameManager::TABLE_SORTING_ORDER;
        o->addComponent<BoxCollider2D>()->size = kCardSize;
        auto* view = o->addComponent<CardView>();
        view->card = card;
        view->cardId = id;
        scene.cards.push_back(o);
    }
}

void buildTable(World& world, TrickSceneRefs& scene) {
    GameObject* table = makeSprite(world, "Table", "ui/table", {}, {5.625f, 10.0f}, {}, kFeltOrder);

    // The computer's hand: a fan of backs, the last ones of which stand for its cards.
    scene.compCardContainer = makePoint(world, "CompCardContainer", kBackRow);
    const float first = -kBackSpacing * float(kBackCount - 1) / 2;
    for (int i = 0; i < kBackCount; ++i)
        scene.defaultCards.push_back(makeSprite(world, "Back" + std::to_string(i), "trick/back",
                                                {first + kBackSpacing * float(i), 0, 0}, kBackSize, {}, i,
                                                scene.compCardContainer));
    scene.compCardContainer->setActive(false);
    scene.computerCardStartLocation = makePoint(world, "ComputerCardStartLocation", kBackRow);

    // Where the trick's two cards lie, marked faintly on the felt.
    for (const auto& [name, at] :
         {std::pair{"PlayerSpot", kPlayerSpot}, std::pair{"ComputerSpot", kComputerSpot}})
        makeSprite(world, name, "ui/panel", at, {kCardSize.x * 0.86f, kCardSize.y * 0.86f},
                   Color::rgba(0xFFFFFF26), kUnderCardsOrder);
    scene.cardDesitnation = makePoint(world, "CardDestination", kPlayerSpot);
    scene.computerCardLocation = makePoint(world, "ComputerCardLocation", kComputerSpot);

    // A finished trick rides off to the right on "slide" and the carrier comes back after.
    scene.moveContainer = makePoint(world, "MoveContainer", {});
    auto* anim = table->addComponent<Animator>();
    GameObject* carrier = scene.moveContainer;
    anim->onBool("slide", [anim, carrier](bool on) {
        if (!on) {
            anim->cancelInvoke("slide");
            carrier->transform().localPosition = {};
            return;
        }
        multiplayer::animateFor(*anim, "slide", 0.7f, [carrier](float t) {
            carrier->transform().localPosition = {4.6f * t * t, 0.4f * t, 0};
        });
    });
    scene.animator = anim;

    // The tray under the player's columns.
    scene.cardHolder = makeSprite(world, "CardHolder", "ui/panel", {0, kColumnY + 0.35f, 0}, {5.5f, 2.6f},
                                  Color::rgba(0x00000030), kUnderCardsOrder);
    scene.cardHolder->setActive(false);
    static constexpr const char* kColumnNames[] = {"SpadeContainer", "HeartContainer", "ClubContainer",
                                                   "DiamondContainer"};
    std::array<GameObject*, 4> columns{};
    for (std::size_t i = 0; i < 4; ++i)
        columns[i] = makePoint(world, kColumnNames[i], {kColumnX[i], kColumnY, 0});
    scene.spadeContainer = columns[0];
    scene.heartContainer = columns[1];
    scene.clubesContainer = columns[2];
    scene.diamondContainer = columns[3];

    GameObject* burst = makePoint(world, "WinParticle", {0, 1.8f, 0});
    auto* particles = burst->addComponent<ParticleEffect>();
    particles->count = 160;
    particles->speedMax = 5.5f;
    particles->lifetime = 2.4f;
    scene.winParticle = particles;

    auto* select = world.createObject("SelectSound")->addComponent<AudioSource>();
    select->clip = std::string(AudioManager::PLAY_CLICK);
    scene.selectSound = select;

    for (int i = 0; i < kAvatarCount; ++i) scene.avatars.push_back("avatar/" + std::to_string(i));
}

}  // namespace

void buildOfflineScene(World& world) {
    createPersistentObjects(world);
    makeMainCamera(world);

    auto* game = world.createObject("GameManager")->addComponent<GameManager>();
    TrickSceneRefs& scene = game->scene;
    buildTable(world, scene);
    buildCardTemplates(world, scene);

    GameObject* canvas = makeCanvas(world, "Canvas");
    scene.canvasScaleAnimator = canvas->addComponent<Animator>();
    offline::buildTableHud(canvas, game);
    offline::buildHelpPanels(canvas, game);
    offline::buildResultAndDialogs(canvas, game);
}

}  // namespace zc::scenes
