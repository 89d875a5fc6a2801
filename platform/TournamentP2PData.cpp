#include "TournamentP2PData.h"

namespace nextpeer {

// Creates peer data either autoreleased or held by a RefPtr.
TournamentP2PData* TournamentP2PData::create() {
    auto* data = new TournamentP2PData();
    data->autorelease();
    return data;
}

engine::RefPtr<TournamentP2PData> TournamentP2PData::createOwned() {
    auto* data = new TournamentP2PData();
    engine::RefPtr<TournamentP2PData> owned(data);
    // Drops the reference from new, leaving the RefPtr as the only owner.
    data->release();
    return owned;
}

} // namespace nextpeer
