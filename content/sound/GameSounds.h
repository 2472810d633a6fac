// The game's sound effects, as recipes for the engine's synthesiser: place_card, hit,
// add_cards, win, lost, click, player_joined, player_turn, tick, chat, coin_collect,
// player_left, gameover, skip, wildcard, reverse, draw_two and zento.
#pragma once

#include "engine/sdl/audio/SoundSynth.h"

namespace zc::content {

// Adds every effect to the book; adding them again changes nothing.
void registerGameSounds(sdl::SoundBook& book);

}  // namespace zc::content
