#pragma once
// The names under which the game keeps the player's state in the user-data store, shared by every
// module that reads or writes them. A name ending in '_' (or a bare family name such as "bonusitem")
// is a prefix completed by a level, an id, an index or a tower name.

namespace game::userkeys {

// --- levels: "level_" + level + "complite_" / "scores_", "levelwinscounter_" + level ---
inline constexpr char kLevel[] = "level_";
inline constexpr char kComplite[] = "complite_";
inline constexpr char kCompliteYes[] = "complite_yes";
inline constexpr char kCompliteNo[] = "complite_no";
inline constexpr char kScores[] = "scores_";
inline constexpr char kLevelWinsCounter[] = "levelwinscounter_";
inline constexpr char kLevelPassed[] = "level_passed";
inline constexpr char kPlayCount[] = "kUser_playCount";
inline constexpr char kLevelStars[] = "levelstars_";
inline constexpr char kLevelStarsHard[] = "levelstarsh_";
inline constexpr char kLevelUnlocked[] = "level_unlocked";
inline constexpr char kLocationsCount[] = "locations_count";
inline constexpr char kLastGameResult[] = "lastgameresult";
inline constexpr char kGameWinCounter[] = "gamewincounter";
inline constexpr char kFirstLaunchTime[] = "first_launch_time";

// --- towers: each followed by the tower's name ---
inline constexpr char kTowerUpgradeLevel[] = "tower_upgrade_level";
inline constexpr char kTowerUpgradeDamage[] = "tower_upgrade_dmg";
inline constexpr char kTowerUpgradeRadius[] = "tower_upgrade_rng";
inline constexpr char kTowerUpgradeRate[] = "tower_upgrade_spd";
inline constexpr char kUnlockAllTowers[] = "unlock_alltowers";

// --- bonus items: "bonusitem" / "bonusitemcapacity" + index ---
inline constexpr char kBonusItem[] = "bonusitem";
inline constexpr char kBonusItemCapacity[] = "bonusitemcapacity";
inline constexpr char kSelectedBonusItems[] = "selectedbonusitems";
// True until the default bonus items have been granted once (read with default true).
inline constexpr char kBonusItemDefaultGranted[] = "bonusitemdefaultgetted";

// --- heroes ---
inline constexpr char kHeroCurrent[] = "hero_current";
inline constexpr char kHeroSlotAds[] = "heroslotads";
inline constexpr char kNoAds[] = "noads";
inline constexpr char kHeroExp[] = "hero_exp";
inline constexpr char kHeroPoints[] = "hero_points";
inline constexpr char kHeroBought[] = "hero_bought";

// --- fuel and starting gold ---
inline constexpr char kScoreTimer[] = "score_timer";
inline constexpr char kGameTime[] = "gametime";
inline constexpr char kMaxFuelValue[] = "max_fuel_value";
inline constexpr char kAwardObtainedForRealDefault[] = "award_was_obtained_for_real_default";

// --- the laboratory and the slots a video opens for one battle ---
inline constexpr char kLabUnlocked[] = "lab_unlocked";
inline constexpr char kTowerSlotAds[] = "towerslotads";

// --- tutorial, pause, shop, battle ---
inline constexpr char kUseTutorial[] = "usetutorial";
inline constexpr char kUnshowAd[] = "unshowad";
inline constexpr char kShopGift[] = "shopgift";
inline constexpr char kBoughtScores[] = "bought_scores";

// --- battle skills ---
inline constexpr char kDesantLifetime[] = "desant_lifetime";
inline constexpr char kDesantCooldown[] = "desant_cooldown";
inline constexpr char kAirplaneCooldown[] = "airplane_cooldown";
inline constexpr char kLandmineCooldown[] = "landmine_cooldown";
inline constexpr char kSwatCooldown[] = "swat_cooldown";
inline constexpr char kSwatCount[] = "swat_count";
inline constexpr char kSwatLifetime[] = "swat_lifetime";
inline constexpr char kHero3BotCooldown[] = "hero3bot_cooldown";
inline constexpr char kHero3BotCount[] = "hero3bot_count";
inline constexpr char kHero3BotLifetime[] = "hero3bot_lifetime";

// --- other ---
inline constexpr char kFinalMovieShown[] = "final_movie_shown";
inline constexpr char kShared[] = "shared_";
inline constexpr char kSoundEnabled[] = "sound_enabled";
inline constexpr char kMusicEnabled[] = "music_enabled";

}  // namespace game::userkeys
