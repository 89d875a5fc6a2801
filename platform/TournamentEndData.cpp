/*
 * Creates the tournament's end data already autoreleased, so callers release nothing.
 */
#include "TournamentEndData.h"

namespace nextpeer {

TournamentEndData* TournamentEndData::create() {
    auto* data = new TournamentEndData();
    data->autorelease();
    return data;
}

} // namespace nextpeer
