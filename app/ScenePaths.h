/*
 * Holds the path strings by which pages, controllers and components are created. The constants are
 * inline, so any number of sources can include the header and still share one definition of each.
 * They serve for comparison as well as creation: the match runner tests a spawn request against
 * LOADING before it prepares a player. To the compiler a path is plain text, so a wrong one shows
 * only at run time.
 */
#pragma once
// Every page, controller and component the program makes by path, named once.
namespace ScenePaths {
// Pages
inline constexpr const char* SPLASH = "app/ui/pages/Splash";
inline constexpr const char* ACCOUNT = "app/ui/pages/Account";
inline constexpr const char* HOME = "app/ui/pages/Home";
inline constexpr const char* CALIBRATION = "app/ui/pages/Calibration";
inline constexpr const char* CALIBRATION_TEST = "app/ui/pages/CalibrationTest";
// Ends in the same name as MATCH_SETUP_CONTROLLER; only the folder tells the page from the
// controller.
inline constexpr const char* MATCH_SETUP = "app/ui/pages/MatchSetup";
inline constexpr const char* MODULES = "app/ui/pages/Modules";
inline constexpr const char* COLLECTIONS = "app/ui/pages/Collections";
inline constexpr const char* SETTINGS = "app/ui/pages/Settings";
inline constexpr const char* SHOOTERS = "app/ui/pages/Shooters";
inline constexpr const char* STATISTICS = "app/ui/pages/Statistics";
inline constexpr const char* REMOTE_LOBBY = "app/ui/pages/RemoteLobby";
// Spawning this path also makes the match runner prepare the player that follows, so both uses
// must read the same constant.
inline constexpr const char* LOADING = "app/ui/pages/Loading";
inline constexpr const char* VIDEO_PLAYER = "app/ui/pages/VideoPlayer";
inline constexpr const char* PHOTO_PLAYER = "app/ui/pages/PhotoPlayer";
// The match runner connects to the "model" object of the three score pages; a page at one of these
// paths needs that property for the match to go on.
inline constexpr const char* SCORE_MID_ROUND = "app/ui/pages/ScoreMidRound";
inline constexpr const char* SCORE_POST_ROUND = "app/ui/pages/ScorePostRound";
inline constexpr const char* SCORE_FINAL = "app/ui/pages/ScoreFinal";
// Controllers
inline constexpr const char* MATCH_RUNNER = "app/controllers/MatchRunner";
inline constexpr const char* MATCH_SETUP_CONTROLLER = "app/controllers/MatchSetup";
// Components made at run time
inline constexpr const char* HIT_MARK = "app/ui/components/HitMark";
inline constexpr const char* MISS_MARK = "app/ui/components/MissMark";
inline constexpr const char* CONFIRM = "app/ui/components/Confirm";
inline constexpr const char* ALERT = "app/ui/components/Alert";
inline constexpr const char* ICON_BUTTON = "app/ui/components/IconButton";
inline constexpr const char* HOME_MODULE_ROW = "app/ui/components/HomeModuleRow";
inline constexpr const char* HOME_MODULE_THUMBNAIL = "app/ui/components/HomeModuleThumbnail";
inline constexpr const char* SCENE_THUMBNAIL = "app/ui/components/SceneThumbnail";
inline constexpr const char* QUICK_SHOOT_SELECT = "app/ui/components/QuickShootSelect";
inline constexpr const char* POLYGON_OVERLAY = "app/ui/components/PolygonOverlay";
inline constexpr const char* VIDEO_SURFACE = "app/ui/components/VideoSurface";
// In-scene components of the player pages
inline constexpr const char* BOTTOM_BAR = "app/ui/components/BottomBar";
inline constexpr const char* BOTTOM_BAR_2 = "app/ui/components/BottomBar2";
inline constexpr const char* PLAYER_BUTTONS = "app/ui/components/PlayerButtons";
}   // namespace ScenePaths
