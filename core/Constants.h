#pragma once
// Names shared by every module: fonts, folders, music macros, sound files, and the XML vocabulary
// that code compares against. Plain names are compile-time constants; the sound files are composed
// from the path and extension at static initialisation.

#include <string>

namespace game {

// --- XML vocabulary shared by the loader, the action language and the application events ---
inline constexpr char kMacroDelimiter[] = "##";
inline constexpr char kXmlTagParamCollection[] = "paramcollection";
inline constexpr char kXmlTagComponents[] = "components";
inline constexpr char kEventAppWillEnterForeground[] = "appWillEnterForeground";
inline constexpr char kEventAppDidEnterBackground[] = "appDidEnterBackground";

// --- fonts ---
inline constexpr char kFont[] = "fonts/whitefont1.fnt";
inline constexpr char kFontStroke[] = "fonts/mrarizozfont2.fnt";
inline constexpr char kFontHelvetica[] = "fonts/helvetica.fnt";
inline constexpr char kFontHelveticaStroke[] = "fonts/helveticastoke.fnt";

// --- folders and extensions ---
inline constexpr char kDirectoryToMaps[] = "ini/maps/";
inline constexpr char kPathSound[] = "audio/sound/";
inline constexpr char kPathMusic[] = "audio/music/";
inline constexpr char kSoundsEXT[] = ".mp3";
inline constexpr char kMusicEXT[] = ".mp3";

// --- music: macro names, so the tracks come from the macro table ---
inline constexpr char kMusicMainMenu[] = "##music_mainmenu##";
inline constexpr char kMusicMap[] = "##music_map##";
inline constexpr char kMusicGamePeace[] = "##music_gamepeace##";
inline constexpr char kMusicGameBattle[] = "##music_gamebattle##";
inline constexpr char kMusicVictory[] = "##music_victory##";
inline constexpr char kMusicDefeat[] = "##music_defeat##";

extern const std::string STD_STRING_EMPTY;

// --- texts and names shared with the user-data names ---
inline constexpr char kTapForClose[] = "Tap for close";
inline constexpr char kTitleScene[] = "TitleScene";

namespace analytics {
// The entry of an analytics event's parameter collection that names the event.
inline constexpr char paramEventName[] = "event";
}  // namespace analytics

// --- sound effects: kPathSound + file name + kSoundsEXT ---
extern const std::string kSoundGameTowerBuy;
extern const std::string kSoundGameTowerUpgrade;
extern const std::string kSoundGameTowerPlaceActivate;
extern const std::string kSoundGameTowerPlaceSelect;
extern const std::string kSoundGameWaveIcon;
extern const std::string kSoundShopShow;
extern const std::string kSoundShopHide;
extern const std::string kSoundShopPurchase;
extern const std::string kSoundLabUpgrade;
extern const std::string kSoundRouletteTick;
extern const std::string kSoundTada;
extern const std::string kSoundGamePauseOn;
extern const std::string kSoundGamePauseOff;
extern const std::string kSoundGameFastModeOn;
extern const std::string kSoundGameFastModeOff;
extern const std::string kSoundGameSelectTower;
// Its file name is empty, so the value is the folder followed by the extension.
extern const std::string kSoundGameTowerBuyCancel;
extern const std::string kSoundGameTowerSelling;
extern const std::string kSoundGameTowerUpgradeCancel;
extern const std::string kSoundGameMoneyAdd;
extern const std::string kSoundGameCrystalAdd;
extern const std::string kSoundGameFinishSuccess;
extern const std::string kSoundGameFinishFailed;
extern const std::string kSoundStatisticAppearance;
extern const std::string kSoundAppearanceText;
extern const std::string kSoundAppearanceImage;
extern const std::string kSoundGameStart;
extern const std::string kSoundGarageUpgradeYes;
extern const std::string kSoundGarageUpgradeCancel;
extern const std::string kSoundTowerAckAckShoot;
extern const std::string kSoundTowerAckAckBulletHit;
extern const std::string kSoundTowerFlaregunShoot;
extern const std::string kSoundTowerFlaregunRacketHit;
extern const std::string kSoundTowerFlaregunCocking;
extern const std::string kSoundTowerFlaregunRelax;
extern const std::string kSoundTowerFiregunShoot;
extern const std::string kSoundTowerTeslaShoot;
extern const std::string kSoundTowerTeslaRelax;
extern const std::string kSoundTowerLaserShoot;
extern const std::string kSoundTowerLaserCharge;
extern const std::string kSoundTowerLaserCocking;
extern const std::string kSoundTowerLaserRelax;
extern const std::string kSoundTowerNitrogenShoot;
extern const std::string kSoundTowerHowitzerShoot;

}  // namespace game
