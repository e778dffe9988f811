/*
 * Defines the shared empty string and composes the full paths of the sound effects. The values are
 * built during static initialisation, whose order between source files is not fixed, so static
 * initialisers elsewhere must not read them. Several names may lead to one file, and AudioEngine
 * then treats them as one sound.
 */
#include "core/Constants.h"

namespace game {

// Lives for the whole program, so functions that return a reference, such as AppArguments::get,
// can answer with it where a local string would dangle.
const std::string STD_STRING_EMPTY;

namespace {
// The folder and extension are compile-time arrays, so they are ready whenever this runs. The
// first operand is made a std::string because two character arrays cannot be joined with +.
std::string soundFile(const char* name) { return std::string(kPathSound) + name + kSoundsEXT; }
}  // namespace

// Becomes "audio/sound/Building.mp3".
const std::string kSoundGameTowerBuy = soundFile("Building");
// The same file as for buying, so both share one play count: with a limit of 1, this sound is
// refused while the other still plays.
const std::string kSoundGameTowerUpgrade = soundFile("Building");
const std::string kSoundGameTowerPlaceActivate = soundFile("Clearing");
// Its settings end in "Click_2" and those of the next sound in "Click", so the two are limited and
// scaled separately.
const std::string kSoundGameTowerPlaceSelect = soundFile("Click_2");
const std::string kSoundGameWaveIcon = soundFile("Click");
const std::string kSoundShopShow = soundFile("Shop_Open");
const std::string kSoundShopHide = soundFile("Shop_Close");
const std::string kSoundShopPurchase = soundFile("Buying");
const std::string kSoundLabUpgrade = soundFile("Upgrade_01");
// The spelling, capitals included, goes unchanged into the path and into setting keys such as
// "audio_volume_sound_rouletteTick".
const std::string kSoundRouletteTick = soundFile("rouletteTick");
const std::string kSoundTada = soundFile("Tada");
const std::string kSoundGamePauseOn = soundFile("game_pause_on");
const std::string kSoundGamePauseOff = soundFile("game_pause_off");
const std::string kSoundGameFastModeOn = soundFile("game_fastmode_on");
const std::string kSoundGameFastModeOff = soundFile("game_fastmode_off");
const std::string kSoundGameSelectTower = soundFile("game_select_tower");
const std::string kSoundGameTowerBuyCancel = soundFile("");
const std::string kSoundGameTowerSelling = soundFile("game_tower_selling");
const std::string kSoundGameTowerUpgradeCancel = soundFile("game_tower_upgrade_cancel");
const std::string kSoundGameMoneyAdd = soundFile("game_money_add");
const std::string kSoundGameCrystalAdd = soundFile("game_crystal_add");
const std::string kSoundGameFinishSuccess = soundFile("game_win");
const std::string kSoundGameFinishFailed = soundFile("game_fail");
const std::string kSoundStatisticAppearance = soundFile("statistic_appearance");
const std::string kSoundAppearanceText = soundFile("appearance_text");
const std::string kSoundAppearanceImage = soundFile("appearance_image");
const std::string kSoundGameStart = soundFile("game_start");
const std::string kSoundGarageUpgradeYes = soundFile("garage_upgrade_yes");
const std::string kSoundGarageUpgradeCancel = soundFile("garage_upgrade_cancel");
const std::string kSoundTowerAckAckShoot = soundFile("ackack_shoot");
const std::string kSoundTowerAckAckBulletHit = soundFile("ackack_bullet_hit");
const std::string kSoundTowerFlaregunShoot = soundFile("flaregun_shoot");
const std::string kSoundTowerFlaregunRacketHit = soundFile("flaregun_racket_hit");
const std::string kSoundTowerFlaregunCocking = soundFile("flaregun_cocking");
const std::string kSoundTowerFlaregunRelax = soundFile("flaregun_relax");
const std::string kSoundTowerFiregunShoot = soundFile("firegun_shoot");
const std::string kSoundTowerTeslaShoot = soundFile("tesla_shoot");
const std::string kSoundTowerTeslaRelax = soundFile("tesla_relax");
// The four laser sounds are separate files with separate counts, so a charge sound still playing
// does not use up the slot of the shot.
const std::string kSoundTowerLaserShoot = soundFile("laser_shoot");
const std::string kSoundTowerLaserCharge = soundFile("laser_charge");
const std::string kSoundTowerLaserCocking = soundFile("laser_cocking");
const std::string kSoundTowerLaserRelax = soundFile("laser_relax");
const std::string kSoundTowerNitrogenShoot = soundFile("nitrogen_shoot");
const std::string kSoundTowerHowitzerShoot = soundFile("howitzer_shoot");

}  // namespace game
