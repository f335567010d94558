#pragma once

namespace Gulpo {

// Registers the templates of every pooled object of the game: one per food kind, named like its
// class ("Food000" ... "Food103"), "Coin" and "BamParticle". Call it before start-up builds the
// pools from them; registering again replaces the builders.
void RegisterGameTemplates();

}  // namespace Gulpo
