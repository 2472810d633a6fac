// The scene "multiplayer": the felt, the draw pile and the discard pile, the card templates the
// controller copies, the five seat views, the bot identity pool and the controller itself. The
// canvas panels are built in MultiplayerPanels.cpp.
//
// World space is y-up, about x in [-2.8, 2.8] and y in [-5, 5]; the canvas is the 720 x 1280
// design area, y down. A seat's view (picture, name, ring) sits beside the place its cards are
// laid out, so the cards are not hidden under the view, which is drawn over the world.
#include "scenes/MultiplayerScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "match/MatchBackKey.h"
#include "match/OfflineAvatar.h"
#include "match/PhotonManager.h"
#include "monetisation/AdManager.h"
#include "platform/AudioManager.h"
#include "rules/CardTable.h"
#include "scenes/GameScenes.h"
#include "scenes/MultiplayerBuilders.h"
#include "scenes/UiKit.h"
#include "table/CardView.h"
#include "table/HandFit.h"

namespace zc::scenes {

using namespace multiplayer;

namespace {

constexpr Vec2 kCardSize{1.0f, 1.5f};
// The other seats show small backs; their fans are laid out in the container's own units.
constexpr float kSeatCardScale = 0.5f;
// The piles stand close to the middle so the side seats' fans, which bulge towards the centre,
// never run into them.
constexpr Vec3 kDeckPosition{-0.75f, 0.3f, 0.0f};
constexpr Vec3 kDiscardPosition{0.75f, 0.3f, 0.0f};
constexpr int kAvatarCount = 12;  // avatar/0 .. avatar/11

constexpr int kFeltOrder = -100;
constexpr int kUnderCardsOrder = -10;

// One place at the table, in canvas pixels: the seat's view (its centre), where its cards lie
// (the controller puts the seat's card container there), the stretch its cards may use and
// its chat bubble.
// The stretch of the table a seat's cards may use: along x for a hand that runs across the
// screen, along y for one down a side.
struct Stretch {
    HandFit::Axis axis;
    float from, to;
};

struct Bubble {
    Vec2 center;
    Vec2 size;
};

struct SeatPlace {
    const char* name;
    Vec2 profile;
    Vec2 cards;
    Stretch stretch;
    Bubble bubble;
};

// A view's picture ring and the name under it, which no card may cover. The local seat's
// name is always "You", so its box is no wider than the ring and the hand can keep close.
constexpr float kRingRadius = 60;
constexpr float kNameOffset = 72;
constexpr Vec2 kNameSize{210, 34};
constexpr Vec2 kLocalNameSize{2 * kRingRadius + 10, 34};
constexpr float kClearance = 8;

constexpr float nameBottom(Vec2 profile) {
    return profile.y + kNameOffset + kNameSize.y / 2 + kClearance;
}
constexpr float nameRight(Vec2 profile) {
    return profile.x + kNameSize.x / 2 + kClearance;
}
constexpr float nameLeft(Vec2 profile) {
    return profile.x - kNameSize.x / 2 - kClearance;
}

constexpr float ringLeft(Vec2 profile) {
    return profile.x - kRingRadius - kClearance;
}

constexpr float kScreenRight = 720 - kClearance;
constexpr float kScreenLeft = kClearance;
constexpr float kAboveArrows = kLeftArrowPlace.y - kArrowSize / 2 - kClearance;

constexpr Vec2 kBottomProfile{78, 1160};
constexpr Vec2 kLeftProfile{78, 380};
constexpr Vec2 kTopProfile{170, 150};
constexpr Vec2 kTopRightProfile{560, 150};
constexpr Vec2 kRightProfile{642, 380};

// In the order of PhotonSceneRefs::playerViews: bottom (the local player), left, top, the
// alternative top-right, right. Each bubble sits beside its own picture and over no hand, so
// a message reads as its seat's and never hides cards:
// - the local player's in the column above the picture, which the hand keeps clear of;
// - a side seat's beside the picture, on the table's side, above its fan;
// - the top seat's beside the picture, above its fan.
constexpr std::array<SeatPlace, 5> kSeats{{
    // The hand keeps right of the picture's ring, whatever its size or layout.
    {"BottomSeat",
     kBottomProfile,
     {360, 1140},
     {HandFit::Axis::X, kBottomProfile.x + kRingRadius + kClearance, kScreenRight},
     {{74, 1000}, {128, 110}}},
    // The side fans stand a card's half-length in from the edge, since their backs lie
    // sideways, and run from under the name down to above the direction arrow.
    {"LeftSeat",
     kLeftProfile,
     {86, 615},
     {HandFit::Axis::Y, nameBottom(kLeftProfile), kAboveArrows},
     {{240, 392}, {180, 64}}},
    // The top fan starts right of the name and may run on to the right seat's picture, which
    // its bulge would reach further on.
    {"TopSeat",
     kTopProfile,
     {360, 215},
     {HandFit::Axis::X, nameRight(kTopProfile), ringLeft(kRightProfile)},
     {{350, 120}, {200, 64}}},
    {"TopRightSeat",
     kTopRightProfile,
     {540, 250},
     {HandFit::Axis::X, kScreenLeft, nameLeft(kTopRightProfile)},
     {{370, 120}, {200, 64}}},
    {"RightSeat",
     kRightProfile,
     {634, 615},
     {HandFit::Axis::Y, nameBottom(kRightProfile), kAboveArrows},
     {{480, 392}, {180, 64}}},
}};

constexpr Vec2 kSeatViewSize{170, 170};
constexpr float kPicSize = 96;

// Friendly names for the bots; the pictures avatars[avatarId + 1] run through avatar/1..11.
constexpr std::array<const char*, 14> kBotNames{"Mira",  "Tobin", "Juniper", "Oskar", "Lena",
                                                "Rafi",  "Keiko", "Bastian", "Noor",  "Elio",
                                                "Priya", "Walt",  "Ines",    "Hugo"};

// ---------------------------------------------------------------- card templates

std::string faceOf(Card::ZentoCardValue value) {
    using V = Card::ZentoCardValue;
    switch (value) {
        case V::DRAW_TWO:
            return "draw2";
        case V::REVERSE:
            return "reverse";
        case V::SKIP:
            return "skip";
        case V::WILD_CARD:
            return "wild";
        case V::DRAW_FOUR:
            return "draw4";
        default:
            return std::to_string(toInt(value));
    }
}

std::string colourOf(Card::ZentoCardColor color) {
    static constexpr const char* kNames[] = {"red", "yellow", "green", "blue", "black"};
    const int i = toInt(color);
    return i >= 0 && i < 5 ? kNames[i] : "black";
}

std::string spriteOf(const Card& card) {
    return "card/" + colourOf(card.cardColor) + "/" + faceOf(card.cardValue);
}

GameObject* makeCardTemplate(GameObject* parent, const std::string& name, const Card& card, int cardId) {
    GameObject* o = parent->world().createObject(name, parent);
    o->tag = "card";
    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->sprite = spriteOf(card);
    sprite->size = kCardSize;
    o->addComponent<BoxCollider2D>()->size = kCardSize;
    auto* view = o->addComponent<CardView>();
    view->card = card;
    view->cardId = cardId;
    return o;
}

// The templates are active objects under one inactive parent, so a copy put anywhere else is
// live at once and the templates themselves are never drawn or touched.
void buildCardTemplates(World& world, PhotonSceneRefs& scene, const CardTable& table) {
    GameObject* templates = world.createObject("CardTemplates");
    templates->setActive(false);

    for (int id = 0; id < static_cast<int>(table.zentoCardsViews.size()); ++id)
        scene.zentoCardsViews.push_back(makeCardTemplate(templates, "Card_" + std::to_string(id),
                                                         table.zentoCardsViews[std::size_t(id)], id));
    // The coloured wilds stand in for a black wild on the pile once its colour is chosen; they
    // are not cards of the deck, so they carry no id of their own.
    for (const Card& card : table.zentoWildCardsViews)
        scene.zentoWildCardsViews.push_back(
            makeCardTemplate(templates, "Wild_" + colourOf(card.cardColor), card, -1));
    for (const Card& card : table.zentoWildFourCardsViews)
        scene.zentoWildFourCardsViews.push_back(
            makeCardTemplate(templates, "DrawFour_" + colourOf(card.cardColor), card, -1));

    GameObject* back = world.createObject("CardBack", templates);
    auto* sprite = back->addComponent<SpriteRenderer>();
    sprite->sprite = "card/back";
    sprite->size = kCardSize;
    back->addComponent<CardView>()->cardId = -1;
    scene.backView = back;
}

// ---------------------------------------------------------------- the table

GameObject* makeContainer(World& world, const std::string& name, Vec3 position, float scale) {
    GameObject* o = world.createObject(name);
    o->transform().localPosition = position;
    o->transform().localScale = {scale, scale};
    return o;
}

// Keeps a seat's cards inside its stretch of the table.
HandFit* fitToStretch(GameObject* container, const SeatPlace& place, float scale) {
    auto* fit = container->addComponent<HandFit>();
    const Stretch& stretch = place.stretch;
    fit->axis = stretch.axis;
    fit->fullScale = scale;
    fit->cardHalfSize = kCardSize * 0.5f;
    // Canvas y runs down, world y up: the canvas stretch's far end is the world's low one.
    if (stretch.axis == HandFit::Axis::X) {
        fit->lowest = (stretch.from - place.cards.x) / kPixelsPerUnit;
        fit->highest = (stretch.to - place.cards.x) / kPixelsPerUnit;
    } else {
        fit->lowest = (place.cards.y - stretch.to) / kPixelsPerUnit;
        fit->highest = (place.cards.y - stretch.from) / kPixelsPerUnit;
    }
    return fit;
}

// Everything the cards lie on or in; returns the seat containers by view (view 0: the hand).
std::array<GameObject*, 5> buildTable(World& world, PhotonSceneRefs& scene) {
    // The felt is a world sprite, not a canvas picture: the canvas is drawn over the world.
    makeSprite(world, "Table", "ui/table", {}, {5.625f, 10.0f}, {}, kFeltOrder);

    // The pile's edge under the deck, so it reads as a stack; only the deck itself is tapped.
    for (int i = 2; i >= 1; --i)
        makeSprite(world, "DeckEdge", "card/back", kDeckPosition + Vec3{0.035f * i, -0.035f * i, 0},
                   kCardSize, Color::rgb(0x9A9A9A), kUnderCardsOrder);
    GameObject* deck = makeSprite(world, "Deck", "card/back", kDeckPosition, kCardSize);
    deck->tag = "deck";
    deck->addComponent<BoxCollider2D>()->size = kCardSize;
    scene.deck = deck;

    // A faint mark where the pile lies, kept apart from the container: its children are the pile.
    makeSprite(world, "DiscardSpot", "ui/panel", kDiscardPosition, {1.08f, 1.58f}, Color::rgba(0xFFFFFF30),
               kUnderCardsOrder);
    scene.discardContainer = makeContainer(world, "DiscardPile", kDiscardPosition, 1.0f);

    std::array<GameObject*, 5> containers{};
    for (std::size_t v = 1; v < kSeats.size(); ++v) {
        containers[v] = makeContainer(world, std::string(kSeats[v].name) + "Cards",
                                      canvasToWorld(kSeats[v].cards), kSeatCardScale);
        fitToStretch(containers[v], kSeats[v], kSeatCardScale);
    }

    // The glow under the local hand while the local player may play.
    const Vec3 hand = canvasToWorld(kSeats[0].cards);
    GameObject* highlight = makeSprite(world, "CardHighlight", "ui/glow", hand + Vec3{0, 0.6f, 0},
                                       {6.4f, 3.2f}, Color::rgba(0xFFD83948), kUnderCardsOrder);
    highlight->setActive(false);
    scene.cardHighlight = highlight;

    scene.zentoCardContainer = makeContainer(world, "ZentoCardContainer", hand, 1.0f);
    fitToStretch(scene.zentoCardContainer, kSeats[0], 1.0f)->holdWhilePressed = true;
    containers[0] = scene.zentoCardContainer;

    scene.topLeftLocation = makeContainer(world, "TopLeftLocation", {-1.8f, 3.6f, 0}, 1.0f);
    scene.topRightLocation = makeContainer(world, "TopRightLocation", {1.8f, 3.6f, 0}, 1.0f);
    return containers;
}

ParticleEffect* makeBurst(GameObject* parent, const std::string& name, Vec3 position,
                          std::vector<Color> colors, int count, float speedMax, float lifetime) {
    GameObject* o = parent->world().createObject(name, parent);
    o->transform().localPosition = position;
    auto* burst = o->addComponent<ParticleEffect>();
    burst->colors = std::move(colors);
    burst->count = count;
    burst->speedMax = speedMax;
    burst->lifetime = lifetime;
    return burst;
}

void buildEffects(World& world, PhotonSceneRefs& scene) {
    static constexpr const char* kColourNames[] = {"Red", "Yellow", "Green", "Blue"};
    GameObject* effects = world.createObject("Effects");
    for (std::size_t c = 0; c < 4; ++c) {
        const Color colour = kCardColours[c];
        scene.wildParticles[c] = makeBurst(effects, std::string("Wild") + kColourNames[c], kDiscardPosition,
                                           {colour, Color::rgb(0xFFFFFF), colour}, 60, 4.0f, 1.2f);
        scene.drawTwoParticles[c] =
            makeBurst(effects, std::string("DrawTwo") + kColourNames[c], kDiscardPosition,
                      {colour, colour.withAlpha(180)}, 36, 5.0f, 0.8f);
    }
    const std::vector<Color> confetti{Color::rgb(0xFFD839), kCardColours[0], kCardColours[1], kCardColours[2],
                                      kCardColours[3]};
    scene.gameOverParticles =
        makeBurst(effects, "GameOverParticles", {0, 2.2f, 0}, confetti, 140, 5.5f, 2.2f);
    scene.resultParticles = makeBurst(effects, "ResultParticles", {0, 4.4f, 0}, confetti, 140, 5.0f, 2.6f);

    auto* touch = world.createObject("TouchSound")->addComponent<AudioSource>();
    touch->clip = std::string(AudioManager::PLAY_HIT_CARD);
    scene.touchSound = touch;
}

// The camera's looks: a short shake (a card hits a player) and a quick zoom (a ZENTO call).
Animator* addCameraLooks(GameObject* cameraObject) {
    auto* anim = cameraObject->addComponent<Animator>();
    auto* camera = cameraObject->getComponent<Camera>();
    const Vec3 rest = cameraObject->transform().localPosition;
    const float size = camera->orthographicSize;
    anim->onTrigger("shake", [anim, cameraObject, rest] {
        animateFor(*anim, "shake", 0.35f, [cameraObject, rest](float t) {
            const float amplitude = 0.07f * (1 - t);
            cameraObject->transform().localPosition =
                rest + Vec3{amplitude * std::sin(t * 60.0f), amplitude * std::cos(t * 47.0f), 0};
        });
    });
    anim->onTrigger("zoom", [anim, camera, size] {
        animateFor(*anim, "zoom", 0.6f, [camera, size](float t) {
            camera->orthographicSize = t >= 1 ? size : size - 0.35f * std::sin(3.14159265f * t);
        });
    });
    return anim;
}

// ---------------------------------------------------------------- seats

GameObject* makeImageRect(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 center,
                          Vec2 size, Color color = {}) {
    GameObject* o = makeRect(parent, name, {0.5f, 0.5f}, center, size);
    addImage(o, sprite, color)->raycastTarget = false;
    return o;
}

GamePlayerView buildSeatView(GameObject* seats, std::size_t index, GameObject* container) {
    const SeatPlace& place = kSeats[index];
    const bool local = index == 0;
    GamePlayerView view;
    GameObject* root = makeRect(seats, place.name, {0, 0}, place.profile, kSeatViewSize);
    view.view = root;

    view.highlighter = makeImageRect(root, "Highlighter", "ui/glow", {0, 0}, {200, 200}, palette::kTitle);
    view.highlighter->setActive(false);
    // The seat's frame, which runs down as the turn timer while the seat's turn lasts; the dark
    // track under it shows how much of the turn is gone.
    makeImageRect(root, "LoaderTrack", "ui/ring", {0, 0}, {120, 120}, Color::rgba(0x0000008C));
    auto* loader =
        addImage(makeRect(root, "Loader", {0.5f, 0.5f}, {0, 0}, {120, 120}), "ui/ring", Color::rgb(0xF4F1E8));
    loader->fillMethod = ui::FillMethod::Radial360;
    loader->fillAmount = 1;
    loader->raycastTarget = false;
    view.loader = loader;
    makeImageRect(root, "PicFrame", "ui/circle", {0, 0}, {106, 106}, Color::rgb(0x0E2A21));

    // An empty seat shows this while the controller's profile animator says "searching".
    GameObject* searching = makeImageRect(root, "Searching", "ui/ring", {0, 0}, {kPicSize, kPicSize},
                                          palette::kMutedText.withAlpha(140));
    makeText(searching, "Dots", "...", {0.5f, 0.5f}, {0, -6}, {90, 50}, 40, palette::kMutedText, true);
    searching->setActive(!local);

    GameObject* pic = makeImageRect(root, "Pic", "avatar/default", {0, 0}, {kPicSize, kPicSize});
    pic->getComponent<ui::Image>()->preserveAspect = true;
    pic->setActive(local);
    view.pic = pic->getComponent<ui::Image>();

    view.name = makeText(root, "Name", local ? "You" : "", {0.5f, 0.5f}, {0, kNameOffset},
                         local ? kLocalNameSize : kNameSize, 24, palette::kText, true);
    view.name->shadow = true;

    view.medalUI = makeImageRect(root, "Medal", "ui/star", {40, -40}, {44, 44}, palette::kTitle);
    view.medalUI->setActive(false);
    view.cardHolderUI = makeImageRect(root, "CardHolder", "card/back", {-44, 36}, {30, 45});
    view.cardHolderUI->setActive(false);

    GameObject* offline =
        makeImageRect(root, "Disconnected", "ui/circle", {0, 0}, {106, 106}, Color::rgba(0x000000B0));
    makeText(offline, "Label", "Offline", {0.5f, 0.5f}, {0, 0}, {100, 40}, 22, palette::kError, true);
    offline->setActive(false);
    view.disconnectUI = offline;

    // The skip mark: the animator stays on an active holder so it hears the trigger.
    GameObject* skip = makeRect(root, "Skip", {0.5f, 0.5f}, {0, 0}, {106, 106});
    GameObject* badge =
        makeImageRect(skip, "Badge", "ui/circle", {0, 0}, {106, 106}, palette::kError.withAlpha(220));
    makeText(badge, "Label", "SKIP", {0.5f, 0.5f}, {0, 0}, {100, 40}, 26, palette::kText, true);
    badge->setActive(false);
    view.anim = skip->addComponent<Animator>();
    showOnTrigger(*view.anim, "skipped", badge, 1.2f);

    GameObject* bubble = makeImageRect(root, "ChatBubble", "ui/panel", place.bubble.center - place.profile,
                                       place.bubble.size, Color::rgb(0xF4F1E8));
    makeText(bubble, "Message", "", {0.5f, 0.5f}, {0, 0}, place.bubble.size - Vec2{14, 10}, local ? 20 : 22,
             Color::rgb(0x202020), true);
    auto* bubbleAnim = bubble->addComponent<Animator>();
    showOnTrigger(*bubbleAnim, "chat", bubble, 3.0f);
    bubble->setActive(false);
    view.chatMessageUI = bubble;

    view.profileAnim = root->addComponent<Animator>();
    view.profileAnim->onBool("searching", [searching](bool on) { searching->setActive(on); });

    view.playerLocation = place.cards;
    view.playeriPadLocation = place.cards;
    // Where a card of this seat shows on its way to the pile: a little towards the middle.
    const Vec2 middle{360, 602};
    view.playerCardLocation = place.cards + (middle - place.cards) * 0.3f;
    view.container = container;
    return view;
}

void buildSeats(GameObject* canvas, PhotonSceneRefs& scene, const std::array<GameObject*, 5>& containers) {
    GameObject* seats = makeFill(canvas, "Seats");
    for (std::size_t i = 0; i < kSeats.size(); ++i)
        scene.playerViews.push_back(buildSeatView(seats, i, containers[i]));
    scene.profileTopLeftAnim = scene.playerViews[2].profileAnim;
    scene.profileTopRightAnim = scene.playerViews[3].profileAnim;
    // The podium slots sit beside the views so a view flies to one by its own anchors.
    static constexpr const char* kSlotNames[] = {"FirstPlayerPosition", "SecondPlayerPosition",
                                                 "ThirdPlayerPosition", "FourthPlayerPosition"};
    for (std::size_t i = 0; i < 4; ++i)
        scene.podium[i] = makeRect(seats, kSlotNames[i], {0, 0}, kPodiumPlaces[i], kSeatViewSize);
}

// ---------------------------------------------------------------- bots and pictures

void buildBotPool(World& world, PhotonSceneRefs& scene) {
    for (int i = 0; i < kAvatarCount; ++i) scene.avatars.push_back("avatar/" + std::to_string(i));
    auto* pool = world.createObject("OfflineAvatar")->addComponent<OfflineAvatar>();
    const int pictures = kAvatarCount - 1;  // a bot's picture is avatars[avatarId + 1]
    for (std::size_t i = 0; i < kBotNames.size(); ++i)
        pool->offlineAvatars.push_back({kBotNames[i], static_cast<std::int32_t>(i % pictures)});
    scene.avatar = pool;
}

}  // namespace

void buildMultiplayerScene(World& world) {
    PersistentObjects persistent = createPersistentObjects(world);
    GameObject* cameraObject = makeMainCamera(world);

    auto* photon = world.createObject("PhotonManager")->addComponent<PhotonManager>();
    persistent.ads->photonManager = photon;
    PhotonSceneRefs& scene = photon->scene;
    scene.cameraAnim = addCameraLooks(cameraObject);

    const std::array<GameObject*, 5> containers = buildTable(world, scene);
    buildEffects(world, scene);
    buildCardTemplates(world, scene, *photon->cardTable);

    GameObject* canvas = makeCanvas(world, "Canvas");
    scene.canvasScaleAnimator = canvas->addComponent<Animator>();
    buildTableHud(canvas, scene);
    buildGameOverPanel(canvas, scene);
    buildSeats(canvas, scene, containers);
    buildMatchControls(canvas, photon);
    buildTableCues(canvas, photon);
    buildWaitingPanels(canvas, photon);
    buildResultPanels(canvas, photon);
    buildDialogs(canvas, photon);

    buildBotPool(world, scene);
    canvas->addComponent<MatchBackKey>()->photon = photon;
}

}  // namespace zc::scenes
