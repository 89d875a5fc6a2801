/*
 * Builds an autoreleased player from the service's fields, leaving the profile type at its
 * default.
 */
#include "versus/PlayerData.h"

PlayerData* PlayerData::create(const std::string& id, const std::string& name, bool isBot) {
    auto* player = new PlayerData();
    player->mPlayerId = id;
    player->mPlayerName = name;
    player->mIsBot = isBot;
    player->autorelease();
    return player;
}
