/// @file computer_company.h The moves of a computer-run company at the end of a month.
#pragma once

#include "game/game_state.h"

/// How many companies sold beer in each town at the last market. Only the market changes it,
/// so the computer companies of a month can share one count.
PerTown<int32_t> SellersPerTown(const GameState& s);

/// One computer company's month: brands, depots, breweries, surplus shipping, prices, debts.
/// `sellers` is SellersPerTown of the game as it stands.
void RunComputerCompany(GameState& s, int company, const PerTown<int32_t>& sellers);
/// The same, counting the sellers itself.
void RunComputerCompany(GameState& s, int company);
