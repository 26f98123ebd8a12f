// Pictures, sounds and music checked the way the game loads them: read
// through the data-file layer (loose or packed) and decoded by the game's own
// decoders. Each file is read and decoded once, however often it is named.
#pragma once

#include <map>
#include <string>

enum class AssetKind { picture, sound, music, movie };

enum class AssetStatus { ok, missing, undecodable };

class AssetChecker {
public:
    AssetStatus check(AssetKind kind, const std::string& game_path);

    // "picture "adv\bg\x.jpg" is missing" and the like, for a status other than ok.
    static std::string describe(AssetKind kind, const std::string& game_path, AssetStatus status);

private:
    std::map<std::pair<int, std::string>, AssetStatus> known_;
};
