/*
 * Hands out fixed values: a getter builds a QColor from a literal or returns a plain number, and
 * no field or changeable state lies behind it. The properties forward to static getters of the
 * same name, so QML and C++ draw on one definition. A new value needs both a getter and a
 * Q_PROPERTY line before a layout can read it. Three functions pick a colour from a rank by
 * calling other getters, so a change to score_12 also reaches the rank cells and the final score
 * cards.
 */
#pragma once
// The one theme of the program: every colour, type size, radius and spacing
// the layouts use. QML reads it as the singleton Theme; C++ that paints
// itself reads the same values through the static getters.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The QML engine creates the singleton itself, one per engine, when a layout first uses it; C++
// needs no instance because the getters are static. The properties are CONSTANT and have no notify
// signal: a binding reads the value once and is not told of a later change. A theme that switches
// while the program runs would therefore need notify signals, not just getters that return
// something else.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Surfaces and pages
    Q_PROPERTY(QColor page_background READ page_background CONSTANT)
    Q_PROPERTY(QColor background_top READ background_top CONSTANT)
    Q_PROPERTY(QColor background_bottom READ background_bottom CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surface_raised READ surface_raised CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    Q_PROPERTY(QColor card_scrim READ card_scrim CONSTANT)
    Q_PROPERTY(QColor transparent_black READ transparent_black CONSTANT)
    // Buttons
    Q_PROPERTY(QColor button READ button CONSTANT)
    Q_PROPERTY(QColor button_pressed READ button_pressed CONSTANT)
    Q_PROPERTY(QColor button_reverse READ button_reverse CONSTANT)
    Q_PROPERTY(QColor nav_button READ nav_button CONSTANT)
    Q_PROPERTY(QColor press_highlight READ press_highlight CONSTANT)
    Q_PROPERTY(QColor icon_button_back READ icon_button_back CONSTANT)
    Q_PROPERTY(QColor danger_border READ danger_border CONSTANT)
    Q_PROPERTY(QColor danger_text READ danger_text CONSTANT)
    // Text
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor text_light READ text_light CONSTANT)
    Q_PROPERTY(QColor text_light_clear READ text_light_clear CONSTANT)
    Q_PROPERTY(QColor text_soft READ text_soft CONSTANT)
    Q_PROPERTY(QColor text_secondary READ text_secondary CONSTANT)
    Q_PROPERTY(QColor text_muted READ text_muted CONSTANT)
    Q_PROPERTY(QColor text_dim READ text_dim CONSTANT)
    Q_PROPERTY(QColor text_faint READ text_faint CONSTANT)
    Q_PROPERTY(QColor text_shadow READ text_shadow CONSTANT)
    Q_PROPERTY(QColor on_accent READ on_accent CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor white READ white CONSTANT)
    Q_PROPERTY(QColor black READ black CONSTANT)
    // Accents
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accent_pressed READ accent_pressed CONSTANT)
    Q_PROPERTY(QColor hit_accent READ hit_accent CONSTANT)
    Q_PROPERTY(QColor second_accent READ second_accent CONSTANT)
    Q_PROPERTY(QColor miss_accent READ miss_accent CONSTANT)
    Q_PROPERTY(QColor scroll_thumb READ scroll_thumb CONSTANT)
    // Logo
    Q_PROPERTY(QColor logo_red READ logo_red CONSTANT)
    Q_PROPERTY(QColor logo_gold READ logo_gold CONSTANT)
    Q_PROPERTY(QColor logo_blue READ logo_blue CONSTANT)
    Q_PROPERTY(QColor logo_dark READ logo_dark CONSTANT)
    // Scores
    Q_PROPERTY(QColor score_12 READ score_12 CONSTANT)
    Q_PROPERTY(QColor score_10 READ score_10 CONSTANT)
    Q_PROPERTY(QColor score_5 READ score_5 CONSTANT)
    Q_PROPERTY(QColor score_ink READ score_ink CONSTANT)
    Q_PROPERTY(QColor score_row_tint READ score_row_tint CONSTANT)
    Q_PROPERTY(QColor score_gradient_top READ score_gradient_top CONSTANT)
    Q_PROPERTY(QColor score_gradient_bottom READ score_gradient_bottom CONSTANT)
    // Score pages, read from the shooting line: how much larger a board with
    // few rows is drawn, and the type of its column headers.
    Q_PROPERTY(double score_board_max_scale READ score_board_max_scale CONSTANT)
    Q_PROPERTY(int font_score_header READ font_score_header CONSTANT)
    Q_PROPERTY(QColor final_surface READ final_surface CONSTANT)
    Q_PROPERTY(QColor final_stats_back READ final_stats_back CONSTANT)
    // Match pages
    Q_PROPERTY(QColor place_other READ place_other CONSTANT)
    Q_PROPERTY(QColor round_band READ round_band CONSTANT)
    // Cards and panels
    Q_PROPERTY(QColor thumb_gradient_top READ thumb_gradient_top CONSTANT)
    Q_PROPERTY(QColor thumb_gradient_bottom READ thumb_gradient_bottom CONSTANT)
    Q_PROPERTY(QColor setup_gradient_top READ setup_gradient_top CONSTANT)
    Q_PROPERTY(QColor setup_gradient_bottom READ setup_gradient_bottom CONSTANT)
    Q_PROPERTY(QColor alert_back READ alert_back CONSTANT)
    Q_PROPERTY(QColor alert_close READ alert_close CONSTANT)
    // Scene players
    Q_PROPERTY(QColor zone_fill READ zone_fill CONSTANT)
    Q_PROPERTY(QColor video_dim READ video_dim CONSTANT)
    Q_PROPERTY(QColor bar_top READ bar_top CONSTANT)
    Q_PROPERTY(QColor bar_bottom READ bar_bottom CONSTANT)
    Q_PROPERTY(QColor bar_back READ bar_back CONSTANT)
    Q_PROPERTY(QColor bar2_back READ bar2_back CONSTANT)
    Q_PROPERTY(QColor bar_paper_top READ bar_paper_top CONSTANT)
    Q_PROPERTY(QColor bar_paper_bottom READ bar_paper_bottom CONSTANT)
    Q_PROPERTY(QColor wipe_back READ wipe_back CONSTANT)
    Q_PROPERTY(QColor miss_mark READ miss_mark CONSTANT)
    Q_PROPERTY(QColor player_button READ player_button CONSTANT)
    Q_PROPERTY(QColor player_button_down READ player_button_down CONSTANT)
    Q_PROPERTY(QColor player_button_border READ player_button_border CONSTANT)
    // In-scene bars, target zones and shot marks
    Q_PROPERTY(QColor bar_used_arrow READ bar_used_arrow CONSTANT)
    Q_PROPERTY(QColor zone_miss_low READ zone_miss_low CONSTANT)
    Q_PROPERTY(QColor miss_grey READ miss_grey CONSTANT)
    Q_PROPERTY(QColor zone_miss_high READ zone_miss_high CONSTANT)
    Q_PROPERTY(QColor mark_outline READ mark_outline CONSTANT)
    Q_PROPERTY(QColor mark_ring READ mark_ring CONSTANT)
    Q_PROPERTY(QColor mark_flash READ mark_flash CONSTANT)
    Q_PROPERTY(QColor mark_flash_miss READ mark_flash_miss CONSTANT)
    Q_PROPERTY(QColor mark_spark READ mark_spark CONSTANT)
    Q_PROPERTY(QColor mark_cross READ mark_cross CONSTANT)
    // Remote lobby
    Q_PROPERTY(QColor lobby_background READ lobby_background CONSTANT)
    Q_PROPERTY(QColor lobby_text READ lobby_text CONSTANT)
    Q_PROPERTY(QColor lobby_card_back READ lobby_card_back CONSTANT)
    Q_PROPERTY(QColor lobby_progress_track READ lobby_progress_track CONSTANT)
    Q_PROPERTY(int lobby_card_width READ lobby_card_width CONSTANT)
    Q_PROPERTY(int lobby_card_height READ lobby_card_height CONSTANT)
    Q_PROPERTY(int lobby_progress_height READ lobby_progress_height CONSTANT)
    // Module downloads (the module card's download controls)
    Q_PROPERTY(int download_button_width READ download_button_width CONSTANT)
    Q_PROPERTY(int download_button_height READ download_button_height CONSTANT)
    Q_PROPERTY(int download_progress_height READ download_progress_height CONSTANT)
    // Account page and Wi-Fi form
    Q_PROPERTY(int account_form_width READ account_form_width CONSTANT)
    Q_PROPERTY(int account_card_height READ account_card_height CONSTANT)
    // Statistics
    Q_PROPERTY(QColor chart_line READ chart_line CONSTANT)
    Q_PROPERTY(QColor chart_axis READ chart_axis CONSTANT)
    Q_PROPERTY(QColor chart_grid READ chart_grid CONSTANT)
    // Home, calibration and the shared controls
    Q_PROPERTY(QColor scroll_bar READ scroll_bar CONSTANT)
    // Collections editor
    Q_PROPERTY(int collections_panel_x READ collections_panel_x CONSTANT)
    Q_PROPERTY(int collections_field_width READ collections_field_width CONSTANT)
    Q_PROPERTY(int collections_pictures_x READ collections_pictures_x CONSTANT)
    Q_PROPERTY(int collections_cover_width READ collections_cover_width CONSTANT)
    Q_PROPERTY(int collections_shuffle_width READ collections_shuffle_width CONSTANT)
    // Type sizes (px at the 1920x1080 design size)
    Q_PROPERTY(int font_shooter_icon READ font_shooter_icon CONSTANT)
    Q_PROPERTY(int font_shooter_name READ font_shooter_name CONSTANT)
    Q_PROPERTY(int font_countdown_large READ font_countdown_large CONSTANT)
    Q_PROPERTY(int font_countdown READ font_countdown CONSTANT)
    Q_PROPERTY(int font_title READ font_title CONSTANT)
    Q_PROPERTY(int font_module_name READ font_module_name CONSTANT)
    Q_PROPERTY(int font_display READ font_display CONSTANT)
    Q_PROPERTY(int font_popup_title READ font_popup_title CONSTANT)
    Q_PROPERTY(int font_heading READ font_heading CONSTANT)
    Q_PROPERTY(int font_module_title READ font_module_title CONSTANT)
    Q_PROPERTY(int font_get_ready READ font_get_ready CONSTANT)
    Q_PROPERTY(int font_board_title READ font_board_title CONSTANT)
    Q_PROPERTY(int font_banner READ font_banner CONSTANT)
    Q_PROPERTY(int font_button READ font_button CONSTANT)
    Q_PROPERTY(int font_body READ font_body CONSTANT)
    Q_PROPERTY(int font_caption READ font_caption CONSTANT)
    Q_PROPERTY(int font_hint READ font_hint CONSTANT)
    Q_PROPERTY(int font_label READ font_label CONSTANT)
    Q_PROPERTY(int font_section READ font_section CONSTANT)
    Q_PROPERTY(int font_small READ font_small CONSTANT)
    // Radii
    Q_PROPERTY(int radius_small READ radius_small CONSTANT)
    Q_PROPERTY(int radius_button READ radius_button CONSTANT)
    Q_PROPERTY(int radius_card READ radius_card CONSTANT)
    Q_PROPERTY(int radius_panel READ radius_panel CONSTANT)
    Q_PROPERTY(int radius_pill READ radius_pill CONSTANT)
    // Spacings
    Q_PROPERTY(int spacing_small READ spacing_small CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int spacing_large READ spacing_large CONSTANT)
    Q_PROPERTY(int margin READ margin CONSTANT)
    // Button sizes
    Q_PROPERTY(int button_width READ button_width CONSTANT)
    Q_PROPERTY(int button_height READ button_height CONSTANT)
public:
    // Must stay callable without arguments: the QML engine builds a singleton through its default
    // constructor unless the class offers a static create function.
    explicit Theme(QObject* parent = nullptr) : QObject(parent) {}
    // Surfaces and pages
    static QColor page_background() { return QColor::fromRgba(0xFF101317u); }
    // The literals are 0xAARRGGBB, alpha first, and fromRgba keeps that alpha, where fromRgb would
    // ignore it and make the colour opaque. Here 0xFF is full alpha, followed by red 27, green 32
    // and blue 39. A literal with just six digits would have alpha 0 and paint nothing.
    static QColor background_top() { return QColor::fromRgba(0xFF1B2027u); }
    static QColor background_bottom() { return QColor::fromRgba(0xFF0B0D10u); }
    static QColor surface() { return QColor::fromRgba(0xFF1E2228u); }
    static QColor surface_raised() { return QColor::fromRgba(0xFF2A3038u); }
    static QColor card() { return QColor::fromRgba(0xFF171B20u); }
    static QColor border() { return QColor::fromRgba(0xFF3A414Bu); }
    // Alpha 0xB3 is 179 of 255, about 70 %, so some 30 % of what lies beneath still shows.
    static QColor scrim() { return QColor::fromRgba(0xB3080A0Du); }
    // The RGB of on_accent at alpha 0xCC, 80 %: denser than scrim, which lets more of the
    // background through.
    static QColor card_scrim() { return QColor::fromRgba(0xCC14171Bu); }
    // Alpha 0 paints nothing. It serves as the empty end of a fade whose other end is black.
    static QColor transparent_black() { return QColor::fromRgba(0x00000000u); }
    // Buttons
    static QColor button() { return QColor::fromRgba(0xFF343A43u); }
    // Lighter than button, 0x4A against 0x34 in red, so a press shows as a brightening.
    static QColor button_pressed() { return QColor::fromRgba(0xFF4A525Eu); }
    static QColor button_reverse() { return QColor::fromRgba(0xFF262B32u); }
    static QColor nav_button() { return QColor::fromRgba(0xFF22272Eu); }
    // White at alpha 0x33, 20 %. Laid over a control it lightens whatever colour is there, so one
    // value suits dark and coloured controls alike.
    static QColor press_highlight() { return QColor::fromRgba(0x33FFFFFFu); }
    // Black at alpha 0x59, about 35 %: it darkens the background without hiding it.
    static QColor icon_button_back() { return QColor::fromRgba(0x59000000u); }
    static QColor danger_border() { return QColor::fromRgba(0xFFB5483Bu); }
    static QColor danger_text() { return QColor::fromRgba(0xFFFF8A7Au); }
    // Text
    static QColor text() { return QColor::fromRgba(0xFFF4F1EAu); }
    static QColor text_light() { return QColor::fromRgba(0xFFF9F6EDu); }
    // text_light with alpha 0. The RGB must stay equal to text_light: a colour animation blends
    // the channels one by one, and between these two only the alpha moves. Starting from
    // transparent_black instead, the text would pass through darker tones on its way.
    static QColor text_light_clear() { return QColor::fromRgba(0x00F9F6EDu); }
    static QColor text_soft() { return QColor::fromRgba(0xFFD5D9DEu); }
    static QColor text_secondary() { return QColor::fromRgba(0xFFB8BEC7u); }
    static QColor text_muted() { return QColor::fromRgba(0xFFA9B0BAu); }
    static QColor text_dim() { return QColor::fromRgba(0xFF7D8691u); }
    static QColor text_faint() { return QColor::fromRgba(0xFF6B7380u); }
    // Black at alpha 0x40, 25 %, so it darkens a background instead of replacing it.
    static QColor text_shadow() { return QColor::fromRgba(0x40000000u); }
    // Nearly black, since accent is a light orange (242, 163, 58) on which the light text colours
    // would have little contrast.
    static QColor on_accent() { return QColor::fromRgba(0xFF14171Bu); }
    static QColor ink() { return QColor::fromRgba(0xFF0D0D0Du); }
    static QColor white() { return QColor::fromRgba(0xFFFFFFFFu); }
    static QColor black() { return QColor::fromRgba(0xFF000000u); }
    // Accents
    static QColor accent() { return QColor::fromRgba(0xFFF2A33Au); }
    // Darker than accent, while button_pressed is lighter than button: the two kinds of press
    // change brightness in opposite directions.
    static QColor accent_pressed() { return QColor::fromRgba(0xFFD98A22u); }
    // The same value as score_10, and the RGB of player_button_down. The three are separate
    // literals, so a change here does not carry over to the others.
    static QColor hit_accent() { return QColor::fromRgba(0xFFEF6020u); }
    static QColor second_accent() { return QColor::fromRgba(0xFF3A8DDEu); }
    static QColor miss_accent() { return QColor::fromRgba(0xFF5A5F66u); }
    static QColor scroll_thumb() { return QColor::fromRgba(0xFF5A626Du); }
    // Logo
    static QColor logo_red() { return QColor::fromRgba(0xFFD63A2Eu); }
    static QColor logo_gold() { return QColor::fromRgba(0xFFF2C230u); }
    static QColor logo_blue() { return QColor::fromRgba(0xFF2E7BD6u); }
    static QColor logo_dark() { return QColor::fromRgba(0xFF22262Cu); }
    // Scores
    static QColor score_12() { return QColor::fromRgba(0xFFFF6E23u); }
    // The score colours darken as the points fall: red goes from 255 for score_12 to 239 here and
    // 204 for score_5. rank_color relies on that order for its first three places.
    static QColor score_10() { return QColor::fromRgba(0xFFEF6020u); }
    static QColor score_5() { return QColor::fromRgba(0xFFCC5019u); }
    // Its RGB returns in score_row_tint and place_other with other alphas; change the three
    // together to keep them one family.
    static QColor score_ink() { return QColor::fromRgba(0xFF342C2Cu); }
    // score_ink at alpha 0x1A, 26 of 255 or about 10 %. Over white it gives roughly (234, 233,
    // 233), a faint grey band; over another background the result shifts with it.
    static QColor score_row_tint() { return QColor::fromRgba(0x1A342C2Cu); }
    static QColor score_gradient_top() { return QColor::fromRgba(0xFFF0803Au); }
    static QColor score_gradient_bottom() { return QColor::fromRgba(0xFFE0652Au); }
    static constexpr double score_board_max_scale() { return 1.6; }
    // Equal to font_caption but a literal of its own, so the column headers can be resized without
    // touching captions. The factor above is a double because an int would cut 1.6 down to 1 and
    // boards would not grow; with it a row of 50 px reaches at most 80 px.
    static constexpr int font_score_header() { return 30; }
    static QColor final_surface() { return QColor::fromRgba(0xFF242A32u); }
    static QColor final_stats_back() { return QColor::fromRgba(0xFF2A2424u); }
    // Match pages
    static QColor place_other() { return QColor::fromRgba(0xCC342C2Cu); }
    // text_light at alpha 0x1A, about 10 %: the light counterpart of score_row_tint, which
    // brightens a dark page where that one darkens a light one.
    static QColor round_band() { return QColor::fromRgba(0x1AF9F6EDu); }
    // The rank cell: the first three places in orange shades, lightest first.
    Q_INVOKABLE static QColor rank_color(int rank) {
        // Ranks count from 1. The first three get opaque colours, so the background has no
        // influence on them.
        switch (rank) {
        case 1: return score_12();
        case 2: return score_10();
        case 3: return score_5();
        // Catches rank 4 and beyond, and also 0 and negative numbers, so a row without a real
        // place looks like an ordinary one. The tint is translucent and needs a background painted
        // behind it.
        default: return score_row_tint();
        }
    }
    // Goes with rank_color: light text on the opaque orange of ranks 1 to 3, dark ink on the pale
    // tint of the rest. Rank 3 gives text_light, ranks 4 and 0 give score_ink. The range must
    // match the cases of the switch; a fourth coloured place would need this test and the one in
    // place_color widened too. place_color tests the range before it calls rank_color, because the
    // default there would return the pale tint instead of place_other.
    Q_INVOKABLE static QColor rank_text_color(int rank) { return rank >= 1 && rank <= 3 ? text_light() : score_ink(); }
    // The place on a final score card: as rank_color, the others darker.
    Q_INVOKABLE static QColor place_color(int rank) { return rank >= 1 && rank <= 3 ? rank_color(rank) : place_other(); }
    // Cards and panels
    static QColor thumb_gradient_top() { return QColor::fromRgba(0xFF3A4350u); }
    // Darker than its top colour, as with setup_gradient_bottom and bar_bottom: these gradients
    // run from light at the top to dark at the bottom.
    static QColor thumb_gradient_bottom() { return QColor::fromRgba(0xFF232830u); }
    static QColor setup_gradient_top() { return QColor::fromRgba(0xFF2A3340u); }
    static QColor setup_gradient_bottom() { return QColor::fromRgba(0xFF161A20u); }
    // Alpha 0xE6 is 230 of 255, about 90 %: the page remains faintly visible behind an alert while
    // its text stays readable.
    static QColor alert_back() { return QColor::fromRgba(0xE6242A33u); }
    static QColor alert_close() { return QColor::fromRgba(0xFFC9C4BAu); }
    // Scene players
    static QColor zone_fill() { return QColor::fromRgba(0x80FF7A1Au); }
    // Black at alpha 0x73, about 45 %. A white video pixel of 255 drops to about 140, so marks and
    // text drawn above stand out while the picture can still be followed.
    static QColor video_dim() { return QColor::fromRgba(0x73000000u); }
    static QColor bar_top() { return QColor::fromRgba(0xE62E3236u); }
    // Has the same alpha as bar_top, 0xE6. With different alphas the scene would show through
    // unevenly from the top of the bar to its bottom.
    static QColor bar_bottom() { return QColor::fromRgba(0xE61B1D20u); }
    static QColor bar_back() { return QColor::fromRgba(0xE6101214u); }
    // Alpha 0xD9, 85 %, lets a little more of the scene through than the 90 % of bar_back.
    static QColor bar2_back() { return QColor::fromRgba(0xD92A2D31u); }
    static QColor bar_paper_top() { return QColor::fromRgba(0xFFFFFDF7u); }
    // Opaque like bar_paper_top, so unlike the dark bar colours this pair hides the scene behind
    // it.
    static QColor bar_paper_bottom() { return QColor::fromRgba(0xFFE8E2D3u); }
    static QColor wipe_back() { return QColor::fromRgba(0xE6121619u); }
    static QColor miss_mark() { return QColor::fromRgba(0xFFBDBDBDu); }
    // The RGB of wipe_back at 70 % instead of 90 %, which leaves more of the picture visible under
    // the button.
    static QColor player_button() { return QColor::fromRgba(0xB3121619u); }
    // hit_accent at alpha 0xF2, about 95 %: a held button changes hue and also becomes denser than
    // the 70 % of player_button.
    static QColor player_button_down() { return QColor::fromRgba(0xF2EF6020u); }
    // text_light at 90 %, to be changed along with it if the border should keep matching the light
    // text.
    static QColor player_button_border() { return QColor::fromRgba(0xE6F9F6EDu); }
    // In-scene bars, target zones and shot marks
    static QColor bar_used_arrow() { return QColor::fromRgba(0xFF444444u); }
    // A missed zone's fill by layer, lowest first (the layer sets the alpha).
    static QColor zone_miss_low() { return QColor::fromRgba(0xFFCBCBCBu); }
    // The middle step between zone_miss_low and zone_miss_high: the greys are 203, 215 and 251, so
    // a higher layer is also a brighter one.
    static QColor miss_grey() { return QColor::fromRgba(0xFFD7D7D7u); }
    static QColor zone_miss_high() { return QColor::fromRgba(0xFFFBFBFBu); }
    // Alpha 0xAA is exactly two thirds (170 of 255): the outline sets a mark off from a bright
    // scene without a hard black edge.
    static QColor mark_outline() { return QColor::fromRgba(0xAA101010u); }
    static QColor mark_ring() { return QColor::fromRgba(0xFFFF8A3Du); }
    static QColor mark_flash() { return QColor::fromRgba(0xFFFFC860u); }
    // A neutral grey of 240 where mark_flash is yellow, so a miss differs from a hit by hue and
    // not by brightness alone.
    static QColor mark_flash_miss() { return QColor::fromRgba(0xFFF0F0F0u); }
    static QColor mark_spark() { return QColor::fromRgba(0xFFFFB040u); }
    static QColor mark_cross() { return QColor::fromRgba(0xFFF2F2F2u); }
    // Remote lobby
    static QColor lobby_background() { return QColor::fromRgba(0xFF12161Cu); }
    static QColor lobby_text() { return QColor::fromRgba(0xFFE8EDF2u); }
    static QColor lobby_card_back() { return QColor::fromRgba(0xFF1C232Bu); }
    // Lighter than lobby_card_back, 0x2C against 0x1C in red, so the unfilled part of a progress
    // bar can still be told from the card.
    static QColor lobby_progress_track() { return QColor::fromRgba(0xFF2C343Du); }
    // A simulator card shows its screenshot cut to exactly this size.
    static constexpr int lobby_card_width() { return 340; }
    // The card is 17:12, narrower than a 16:9 screen. A 16:9 screenshot scaled to fill the height
    // of 240 is about 427 px wide, so some 87 px of its width fall outside the 340.
    static constexpr int lobby_card_height() { return 240; }
    static constexpr int lobby_progress_height() { return 10; }
    // Module downloads
    static constexpr int download_button_width() { return 200; }
    // Lower than the 96 of button_height, so a label made for the normal buttons has to be checked
    // against these 52 px.
    static constexpr int download_button_height() { return 52; }
    static constexpr int download_progress_height() { return 10; }
    // Account page and Wi-Fi form: the width of a panel's fields, with two buttons side by side.
    static constexpr int account_form_width() { return 720; }
    static constexpr int account_card_height() { return 660; }
    // Statistics
    static QColor chart_line() { return QColor::fromRgba(0xFFFF6E23u); }
    static QColor chart_axis() { return QColor::fromRgba(0xFFD9D9D9u); }
    // Much darker than chart_axis, 43 against 217, so the grid stays behind the axes and the line.
    static QColor chart_grid() { return QColor::fromRgba(0xFF2B2B2Bu); }
    // Home, calibration and the shared controls
    static QColor scroll_bar() { return QColor::fromRgba(0x6EF4F1EAu); }
    // Collections editor
    static constexpr int collections_panel_x() { return 420; }
    static constexpr int collections_field_width() { return 620; }
    // Equals collections_field_width plus margin, 620 + 60, but is written as its own number:
    // widening the fields does not move it.
    static constexpr int collections_pictures_x() { return 680; }
    static constexpr int collections_cover_width() { return 640; }
    static constexpr int collections_shuffle_width() { return 360; }
    // Type sizes (px at the 1920x1080 design size)
    static constexpr int font_shooter_icon() { return 140; }
    // The type sizes fall step by step from 140 to 22; a new one is easiest to place by keeping
    // that order. As constexpr functions they can be used in constant expressions, which the
    // QColor getters cannot. A layout scaled from 1920x1080 to 1280x720 shrinks by two thirds, and
    // these 132 px come out as 88.
    static constexpr int font_shooter_name() { return 132; }
    static constexpr int font_countdown_large() { return 80; }
    static constexpr int font_countdown() { return 72; }
    static constexpr int font_title() { return 64; }
    static constexpr int font_module_name() { return 60; }
    static constexpr int font_display() { return 56; }
    static constexpr int font_popup_title() { return 52; }
    static constexpr int font_heading() { return 48; }
    static constexpr int font_module_title() { return 46; }
    static constexpr int font_get_ready() { return 44; }
    static constexpr int font_board_title() { return 40; }
    static constexpr int font_banner() { return 36; }
    static constexpr int font_button() { return 34; }
    static constexpr int font_body() { return 32; }
    static constexpr int font_caption() { return 30; }
    static constexpr int font_hint() { return 28; }
    static constexpr int font_label() { return 26; }
    static constexpr int font_section() { return 24; }
    static constexpr int font_small() { return 22; }
    // Radii
    static constexpr int radius_small() { return 9; }
    static constexpr int radius_button() { return 16; }
    static constexpr int radius_card() { return 18; }
    static constexpr int radius_panel() { return 28; }
    // A rectangle has fully round ends once its radius reaches half its height, so 32 does it up
    // to a height of 64. At the 96 of button_height a straight stretch of 32 px remains on either
    // side.
    static constexpr int radius_pill() { return 32; }
    // Spacings
    static constexpr int spacing_small() { return 12; }
    static constexpr int spacing() { return 18; }
    static constexpr int spacing_large() { return 28; }
    // Kept free on both sides of the design size, it leaves 1800 of 1920 px across and 960 of 1080
    // px down.
    static constexpr int margin() { return 60; }
    // Button sizes
    static constexpr int button_width() { return 300; }
    // Two buttons of the 300 px width with spacing_large between them take 300 + 28 + 300 = 628
    // px, which fits the 720 of account_form_width.
    static constexpr int button_height() { return 96; }
};
