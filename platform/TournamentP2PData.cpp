#include "TournamentP2PData.h"

namespace nextpeer {

TournamentP2PData* TournamentP2PData::create() {
    auto* data = new TournamentP2PData();
    data->autorelease();
    return data;
}

} // namespace nextpeer
