#include "TournamentStartData.h"

namespace nextpeer {

TournamentStartData* TournamentStartData::create() {
    auto* data = new TournamentStartData();
    data->autorelease();
    return data;
}

} // namespace nextpeer
