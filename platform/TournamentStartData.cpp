/*
 * Builds the start record with either of two owners: the autorelease pool, or the handle returned
 * to the caller.
 */
#include "TournamentStartData.h"

namespace nextpeer {

TournamentStartData* TournamentStartData::create() {
    auto* data = new TournamentStartData();
    data->autorelease();
    return data;
}

engine::RefPtr<TournamentStartData> TournamentStartData::createOwned() {
    auto* data = new TournamentStartData();
    engine::RefPtr<TournamentStartData> owned(data);
    // Gives up the count from new; the handle's own count keeps the object alive.
    data->release();
    return owned;
}

} // namespace nextpeer
