// Frame cost of the headless engine: a scene of 500 sprite objects, each with a component
// that moves it every frame, updated and drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/GameContent.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/sdl/Backend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

class Drift : public zc::Component {
public:
    float phase = 0;

protected:
    void update() override {
        phase += world().deltaTime();
        auto& t = transform();
        t.localPosition.x += std::sin(phase) * 0.01f;
        t.localRotation += 0.5f;
    }
};

void buildScene(zc::World& world, int objects) {
    auto* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<zc::Camera>();
    const char* sprites[] = {"card/red/7", "card/blue/skip", "card/green/draw2", "card/yellow/3",
                             "card/back"};
    for (int i = 0; i < objects; ++i) {
        auto* o = world.createObject("Card" + std::to_string(i));
        o->transform().localPosition = {float(i % 25) * 0.3f - 3.6f, float(i / 25) * 0.4f - 4.0f, 0};
        auto* sprite = o->addComponent<zc::SpriteRenderer>();
        sprite->sprite = sprites[i % 5];
        sprite->size = {0.8f, 1.2f};
        sprite->sortingOrder = i;
        o->addComponent<Drift>()->phase = float(i);
    }
    auto* canvas = world.createObject("Canvas");
    canvas->addComponent<zc::ui::Canvas>();
    auto* label = world.createObject("Label", canvas);
    label->addComponent<zc::ui::UiRect>()->place({0.5f, 0.0f}, {0, 60}, {600, 80});
    label->addComponent<zc::ui::Text>()->text = "Frame cost";
}

void BM_HeadlessFrame500Objects(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zc::World world(1);
    zc::sdl::VideoOptions video;
    video.assets = zc::content::gameAssets();
    video.headless = true;
    std::string error;
    auto backend = zc::sdl::Backend::create(video, world.log(), &error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    backend->attach(world);
    buildScene(world, 500);
    world.tick(1.0f / 60);
    backend->render(world);  // warm the art cache
    for (auto _ : state) {
        world.tick(1.0f / 60);
        backend->render(world);
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame500Objects)->Unit(benchmark::kMillisecond);

void BM_EngineUpdateOnly500Objects(benchmark::State& state) {
    zc::World world(1);
    buildScene(world, 500);
    for (auto _ : state) world.tick(1.0f / 60);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineUpdateOnly500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
